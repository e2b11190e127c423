// The tree view's messages, its items, and the notifications about them.
#include "platform/win32/controls/TreeView.h"

#include "platform/win32/controls/CommonControls.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/controls/ControlText.h"
#include "platform/win32/controls/TreeViewControl.h"
#include "platform/win32/window/Cursors.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/DialogConstants.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>

// Keeps a tree of nodes and answers the messages that read or change it. m_nodes owns the nodes by
// handle, while parents, children, the selection and the drop target are raw pointers into it,
// with m_root as the unowned top. Handle takes the window messages and passes the others to
// HandleTreeMessage, whose cases call the item operations. Notifications are sent synchronously
// and run the parent's code in the middle of an operation, so what follows one asks Alive and
// looks its nodes up again by handle. Operations that change which rows show call Changed.
TreeViewControl::TreeViewControl(HWND hwnd) : m_hwnd(hwnd) {
    // Depth is the parent's plus one, so -1 here gives top-level items depth 0.
    m_root.depth = -1;
    MeasureFont();
}

// Read from the window at each call, so a style changed after creation takes effect without being
// tracked.
DWORD TreeViewControl::Style() const { return static_cast<DWORD>(GetWindowLongPtrA(m_hwnd, GWL_STYLE)); }

// The window's extra bytes at offset 0 hold the object's pointer, so this tells whether the window
// still exists and still belongs to this object. It is asked after a notification, because the
// parent may have destroyed the window there.
bool TreeViewControl::Alive() const {
    return IsWindow(m_hwnd) && reinterpret_cast<TreeViewControl*>(GetWindowLongPtrA(m_hwnd, 0)) == this;
}

// The handle serves only as a map key and is never dereferenced, so a stale or made-up one simply
// gives null. A node under deletion is still found until DeleteItem erases it, which is why
// callers that change items also test deleting.
TreeViewControl::Node* TreeViewControl::Find(HTREEITEM handle) const {
    auto it = m_nodes.find(reinterpret_cast<ULONG_PTR>(handle));
    return it == m_nodes.end() ? nullptr : it->second.get();
}

// Null and TVI_ROOT both mean the hidden root. For an item under deletion the pointer comes back
// non-null with ok false, so callers must test ok, not just the pointer.
TreeViewControl::Node* TreeViewControl::ParentOf(HTREEITEM parentHandle, bool& ok) const {
    ok = true;
    if (!parentHandle || parentHandle == TVI_ROOT)
        return const_cast<Node*>(&m_root);
    Node* node = Find(parentHandle);
    ok = node && !node->deleting;
    return node;
}

// Returns the parent's answer. Without a parent it returns 0, which the callers of the "changing"
// and "expanding" notifications read as consent.
LRESULT TreeViewControl::Notify(NMHDR& header, UINT code) const {
    header.hwndFrom = m_hwnd;
    header.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrA(m_hwnd, GWLP_ID));
    header.code = code;
    HWND parent = GetParent(m_hwnd);
    return parent ? SendMessageA(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

// A null node leaves the item zeroed, as when nothing was selected before. Text is left out of the
// mask, so a parent that needs it has to ask with TVM_GETITEM.
void TreeViewControl::Describe(const Node* node, TVITEMA& item) const {
    item = {};
    if (!node)
        return;
    item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    item.hItem = node->handle;
    item.lParam = node->param;
    item.state = node->state;
    item.stateMask = 0xFFFFFFFFu;
}

// For TVN_SELCHANGING and TVN_ITEMEXPANDING a nonzero result is a veto, and Select and Expand stop
// on it.
LRESULT TreeViewControl::NotifyTree(UINT code, UINT action, const Node* oldItem, const Node* newItem, POINT drag) const {
    NMTREEVIEWA nm{};
    nm.action = action;
    Describe(oldItem, nm.itemOld);
    Describe(newItem, nm.itemNew);
    nm.ptDrag = drag;
    return Notify(nm.hdr, code);
}

// Stored text is returned directly; for a callback item the parent is asked at each call, until it
// lets the control keep the answer.
std::string TreeViewControl::TextOf(const Node& node) const {
    if (!node.textCallback)
        return node.text;
    // Zeroed first, so a parent that leaves the request unanswered yields an empty string.
    char buffer[kDispInfoChars] = {};
    NMTVDISPINFOA info{};
    info.item.mask = TVIF_TEXT;
    info.item.hItem = node.handle;
    info.item.state = node.state;
    info.item.lParam = node.param;
    info.item.pszText = buffer;
    info.item.cchTextMax = kDispInfoChars;
    Notify(info.hdr, TVN_GETDISPINFOA);
    // The parent may fill the buffer or point pszText at a string of its own. Null, or the
    // callback marker handed back, counts as no text.
    if (!info.item.pszText || IsTextCallback(info.item.pszText))
        return {};
    std::string text = DispInfoText(info.item.pszText, buffer);
    // TVIF_DI_SETITEM: the parent wants the text kept from now on.
    if (info.item.mask & TVIF_DI_SETITEM) {
        // The method is const because it reads a text, yet the answer is stored here; clearing
        // textCallback ends the questions for this item.
        Node& keep = const_cast<Node&>(node);
        keep.textCallback = false;
        keep.text = text;
    }
    return text;
}

// Real children decide first, then the count given by the program, and only I_CHILDRENCALLBACK
// costs a notification. This lets an item count as having children before any are inserted, so
// that Expand accepts it and the parent can fill it in TVN_ITEMEXPANDING.
bool TreeViewControl::HasChildren(const Node& node) const {
    if (!node.children.empty())
        return true;
    if (!node.childrenSet)
        return false;
    if (node.childrenFlag != I_CHILDRENCALLBACK)
        return node.childrenFlag > 0;
    NMTVDISPINFOA info{};
    info.item.mask = TVIF_CHILDREN;
    info.item.hItem = node.handle;
    info.item.lParam = node.param;
    Notify(info.hdr, TVN_GETDISPINFOA);
    return info.item.cChildren > 0;
}

// Images supplied by callback are asked for at each call and are not stored in the node.
int TreeViewControl::ImageOf(const Node& node, bool selected) const {
    int image = selected ? node.selectedImage : node.image;
    if (image != I_IMAGECALLBACK)
        return image;
    NMTVDISPINFOA info{};
    info.item.mask = selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE;
    info.item.hItem = node.handle;
    info.item.lParam = node.param;
    Notify(info.hdr, TVN_GETDISPINFOA);
    return selected ? info.item.iSelectedImage : info.item.iImage;
}

// The cached row list is marked stale before anything else, so the steps after it cannot work from
// rows that no longer exist.
void TreeViewControl::Changed() {
    m_visibleValid = false;
    SetTop(m_top);
    UpdateScrollBars();
    InvalidateAll();
}

// The node is held by a local unique_ptr until its place is known, so a refused insertion frees it
// and leaves the tree untouched. Null comes back for an unknown or dying parent, a full tree, or
// an hInsertAfter that is not a child of that parent.
HTREEITEM TreeViewControl::InsertItem(const TVINSERTSTRUCTA& insert) {
    bool ok = false;
    Node* parent = ParentOf(insert.hParent, ok);
    // 1 << 24 caps the tree at 16,777,216 items.
    if (!ok || m_nodes.size() >= (1u << 24))
        return nullptr;
    const TVITEMA& in = insert.item;
    auto owned = std::make_unique<Node>();
    Node* node = owned.get();
    if (in.mask & TVIF_TEXT) {
        // A null pszText leaves the text empty.
        node->textCallback = IsTextCallback(in.pszText);
        if (!node->textCallback && in.pszText)
            node->text = in.pszText;
    }
    if (in.mask & TVIF_IMAGE)
        node->image = in.iImage;
    if (in.mask & TVIF_SELECTEDIMAGE)
        node->selectedImage = in.iSelectedImage;
    if (in.mask & TVIF_PARAM)
        node->param = in.lParam;
    // Selection belongs to m_selected and Select, so those bits are stripped. With state and
    // stateMask both 0x22 (expanded and selected), 0x20 is stored.
    if (in.mask & TVIF_STATE)
        node->state = in.state & in.stateMask & ~(TVIS_SELECTED | TVIS_FOCUSED);
    if (in.mask & TVIF_CHILDREN) {
        node->childrenFlag = in.cChildren;
        node->childrenSet = true;
    }

    std::vector<Node*>& siblings = parent->children;
    // Starting at the end makes null, TVI_LAST and TVI_ROOT all append.
    std::size_t at = siblings.size();
    HTREEITEM after = insert.hInsertAfter;
    if (after == TVI_FIRST) {
        at = 0;
    } else if (after == TVI_SORT) {
        // Relies on the siblings being in order already, as it stops at the first greater one.
        // Equal texts are passed over, so inserting "B" among "a", "b", "c" gives index 2, after
        // "b". Callback items compare as empty text, which spares the parent a question in the
        // middle of an insertion.
        std::string key = node->textCallback ? std::string() : node->text;
        at = 0;
        while (at < siblings.size() && CompareNoCase(siblings[at]->textCallback ? std::string() : siblings[at]->text, key) <= 0)
            ++at;
    } else if (after && after != TVI_LAST && after != TVI_ROOT) {
        // The search runs over this parent's children only; a valid handle from another branch is
        // refused.
        Node* sibling = Find(after);
        auto it = sibling ? std::find(siblings.begin(), siblings.end(), sibling) : siblings.end();
        if (it == siblings.end())
            return nullptr;
        at = static_cast<std::size_t>(it - siblings.begin()) + 1;
    }
    node->parent = parent;
    node->depth = parent->depth + 1;
    // Handles come from a counter, not from the node's address, so a new node that reuses freed
    // memory does not inherit the old item's handle.
    node->handle = reinterpret_cast<HTREEITEM>(m_nextHandle++);
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), node);
    // Ownership passes to the map here; the node itself does not move, so the raw pointer in
    // siblings and the local one stay valid.
    m_nodes.emplace(reinterpret_cast<ULONG_PTR>(node->handle), std::move(owned));
    Changed();
    return node->handle;
}

// Works in a fixed order: unlink the branch, mark it, drop the pointers into it, notify, free,
// then choose a new selection. Null and TVI_ROOT both empty the whole tree.
bool TreeViewControl::DeleteItem(HTREEITEM handle) {
    if (!handle || handle == TVI_ROOT) {
        DeleteAll();
        return true;
    }
    Node* node = Find(handle);
    // The deleting test stops a TVN_DELETEITEM handler from starting the same deletion a second
    // time.
    if (!node || node->deleting)
        return false;
    // Unlink the branch first, so that the parent sees a consistent tree from inside the
    // notifications; each item then goes with TVN_DELETEITEM, children before their parent.
    Node* parent = node->parent;
    auto& siblings = parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), node);
    // Remembered before the erase, as the selection later goes to whatever has moved into this
    // slot.
    std::size_t position = static_cast<std::size_t>(it - siblings.begin());
    siblings.erase(it);
    std::vector<Node*> order;
    // Marks on the way down and lists on the way up: an item A with children B and C gives the
    // order B, C, A.
    std::function<void(Node*)> collect = [&](Node* n) {
        n->deleting = true;
        for (Node* child : n->children)
            collect(child);
        order.push_back(n);
    };
    collect(node);
    // Works only after collect has set the marks. It covers a selection anywhere in the branch,
    // not just on the deleted item itself.
    bool selectionGone = m_selected && m_selected->deleting;
    if (selectionGone)
        m_selected = nullptr;
    if (m_dropHighlight && m_dropHighlight->deleting)
        m_dropHighlight = nullptr;
    // The pointers into the branch are cleared by now, so neither the new layout nor the parent's
    // handlers can reach a dying item as the selection or drop target.
    Changed();
    // Handles are kept instead of pointers because each one can be checked again after the
    // parent's code has run.
    std::vector<HTREEITEM> handles;
    for (Node* n : order)
        handles.push_back(n->handle);
    for (HTREEITEM h : handles) {
        if (!Alive())
            return true;
        // The dying item travels as itemOld, with its lParam, so the parent can release what it
        // attached to it.
        if (Node* n = Find(h))
            NotifyTree(TVN_DELETEITEMA, 0, n, nullptr);
    }
    if (!Alive())
        return true;
    // Erasing the entries frees the nodes. It waits until the last notification is over, so a
    // handler can still read any item of the branch.
    for (HTREEITEM h : handles)
        m_nodes.erase(reinterpret_cast<ULONG_PTR>(h));
    // The selection passes to the next item beside the deleted one, else the one before,
    // else its parent.
    if (selectionGone && !m_selected) {
        Node* next = nullptr;
        if (Find(parent->handle) || parent == &m_root) {
            // With children A, B, C, deleting B (position 1) finds C now at 1. Deleting C
            // (position 2) leaves two, so position 1 gives B. Deleting an only child falls back to
            // the parent, or to no selection at the top level.
            if (position < parent->children.size())
                next = parent->children[position];
            else if (position > 0 && position - 1 < parent->children.size())
                next = parent->children[position - 1];
            else if (parent != &m_root)
                next = parent;
        }
        if (next)
            Select(next->handle, TVC_UNKNOWN);
    }
    return true;
}

void TreeViewControl::DeleteAll() {
    // A copy, because DeleteItem takes each item out of m_root.children while the loop runs.
    std::vector<Node*> top = m_root.children;
    for (Node* node : top) {
        if (!Alive())
            return;
        if (Find(node->handle) == node && !node->deleting)
            DeleteItem(node->handle);
    }
    if (Alive()) {
        m_selected = nullptr;
        m_top = 0;
        m_scrollX = 0;
        Changed();
    }
}

// Only the fields named in the mask change. The item is redrawn alone unless its expanded bit
// flips, which alters the rows below it as well.
bool TreeViewControl::SetItem(const TVITEMA& in) {
    Node* node = Find(in.hItem);
    if (!node || node->deleting)
        return false;
    if (in.mask & TVIF_TEXT) {
        node->textCallback = IsTextCallback(in.pszText);
        node->text = node->textCallback || !in.pszText ? std::string() : std::string(in.pszText);
    }
    if (in.mask & TVIF_IMAGE)
        node->image = in.iImage;
    if (in.mask & TVIF_SELECTEDIMAGE)
        node->selectedImage = in.iSelectedImage;
    if (in.mask & TVIF_PARAM)
        node->param = in.lParam;
    if (in.mask & TVIF_CHILDREN) {
        node->childrenFlag = in.cChildren;
        node->childrenSet = true;
    }
    if (in.mask & TVIF_STATE) {
        // Selection goes through TVM_SELECTITEM; the other bits are set as given.
        UINT mask = in.stateMask & ~(TVIS_SELECTED | TVIS_FOCUSED);
        UINT before = node->state;
        // Bits outside the mask keep their value. State 0x60 with stateMask 0x30 and new state
        // 0x10 gives 0x40 | 0x10 = 0x50: bold goes on, expanded goes off, expanded-once stays.
        node->state = (node->state & ~mask) | (in.state & mask);
        // The exclusive-or is nonzero only where a bit changed. Setting the bit this way relays
        // the rows but sends no expand notifications.
        if ((before ^ node->state) & TVIS_EXPANDED) {
            Changed();
            return true;
        }
    }
    InvalidateNode(node);
    return true;
}

// Does not test deleting, so a parent can still read an item from inside its TVN_DELETEITEM.
bool TreeViewControl::GetItem(TVITEMA& out) const {
    Node* node = Find(out.hItem);
    if (!node)
        return false;
    if (out.mask & TVIF_TEXT) {
        std::string text = TextOf(*node);
        if (out.pszText && out.cchTextMax > 0) {
            // One place is reserved for the terminator: "Documents" with cchTextMax 5 is returned
            // as "Docu". The text is always terminated when there is room for at least one
            // character.
            std::size_t n = std::min(text.size(), static_cast<std::size_t>(out.cchTextMax - 1));
            std::memcpy(out.pszText, text.data(), n);
            out.pszText[n] = '\0';
        }
    }
    // Given back as stored, so a callback image returns I_IMAGECALLBACK and the parent is not
    // asked. ImageOf is the one that asks.
    if (out.mask & TVIF_IMAGE)
        out.iImage = node->image;
    if (out.mask & TVIF_SELECTEDIMAGE)
        out.iSelectedImage = node->selectedImage;
    if (out.mask & TVIF_PARAM)
        out.lParam = node->param;
    if (out.mask & TVIF_STATE)
        out.state = node->state & out.stateMask;
    // A count set by the program is returned unchanged, even I_CHILDRENCALLBACK; otherwise the
    // answer is 1 or 0 from the real children.
    if (out.mask & TVIF_CHILDREN)
        out.cChildren = node->childrenSet ? node->childrenFlag : (node->children.empty() ? 0 : 1);
    return true;
}

// Checks the request, asks the parent, changes the state, then tells the parent. Where the item
// may have gone in between, it is looked up again by its handle.
bool TreeViewControl::Expand(HTREEITEM handle, UINT action, By by) {
    Node* node = Find(handle);
    if (!node || node->deleting)
        return false;
    // The low two bits hold the action and the high ones are flags: 0x8001 is TVE_COLLAPSE with
    // TVE_COLLAPSERESET.
    UINT kind = action & 0x3;
    bool expanded = (node->state & TVIS_EXPANDED) != 0;
    bool expand = kind == TVE_EXPAND || (kind == TVE_TOGGLE && !expanded);
    if (kind != TVE_EXPAND && kind != TVE_COLLAPSE && kind != TVE_TOGGLE)
        return false;
    // True for an item already expanded and false for one already collapsed. A collapse with reset
    // goes on even when collapsed, since the children still have to be removed.
    if (expand == expanded && !(action & TVE_COLLAPSERESET))
        return expand; // already so; nothing to tell
    if (expand && !HasChildren(*node))
        return false;
    // User actions are always announced. Those made by message are announced only until the item
    // has been expanded once.
    bool notify = by == By::User || !(node->state & TVIS_EXPANDEDONCE);
    UINT reported = expand ? TVE_EXPAND : TVE_COLLAPSE;
    if (notify) {
        if (NotifyTree(TVN_ITEMEXPANDINGA, reported, nullptr, node))
            return false;
        if (!Alive())
            return false;
        // The handler may have inserted children, which is the usual way to fill a branch on
        // demand, or deleted this very item.
        node = Find(handle);
        if (!node || node->deleting)
            return false;
    }
    if (expand)
        node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else
        node->state &= ~TVIS_EXPANDED;
    if (!expand && (action & TVE_COLLAPSERESET)) {
        // Forgetting the first expansion makes the next one notify again, so the parent can refill
        // the branch.
        node->state &= ~TVIS_EXPANDEDONCE;
        // A copy, since DeleteItem shortens node->children during the loop.
        std::vector<Node*> children = node->children;
        for (Node* child : children)
            if (Alive() && Find(child->handle) == child)
                DeleteItem(child->handle);
        if (!Alive())
            return true;
        node = Find(handle);
        if (!node)
            return true;
    }
    Changed();
    // Collapsing over the selection moves the selection up to the collapsed item.
    if (!expand && m_selected && m_selected != node) {
        // Only a selection inside this branch moves. Selecting the collapsed item does not open it
        // again, because EnsureVisible expands ancestors and not the item itself.
        for (Node* up = m_selected->parent; up; up = up->parent)
            if (up == node) {
                Select(node->handle, TVC_UNKNOWN);
                break;
            }
    }
    if (notify && Alive()) {
        node = Find(handle);
        if (node)
            NotifyTree(TVN_ITEMEXPANDEDA, reported, nullptr, node);
    }
    return true;
}

// A null handle clears the selection. Selecting the current item again only brings it into view
// and sends nothing.
bool TreeViewControl::Select(HTREEITEM handle, UINT cause) {
    Node* node = handle ? Find(handle) : nullptr;
    if (handle && (!node || node->deleting))
        return false;
    if (node == m_selected) {
        if (node)
            EnsureVisible(handle);
        return true;
    }
    // Kept as a handle because the old item may be deleted while the parent handles
    // TVN_SELCHANGING.
    HTREEITEM oldHandle = m_selected ? m_selected->handle : nullptr;
    if (NotifyTree(TVN_SELCHANGINGA, cause, m_selected, node))
        return false;
    if (!Alive())
        return false;
    Node* old = oldHandle ? Find(oldHandle) : nullptr;
    node = handle ? Find(handle) : nullptr;
    if (handle && !node)
        return false;
    if (old) {
        old->state &= ~TVIS_SELECTED;
        InvalidateNode(old);
    }
    // Set before EnsureVisible, whose expand notifications may lead the parent to ask for the
    // selection.
    m_selected = node;
    if (node) {
        node->state |= TVIS_SELECTED;
        EnsureVisible(handle);
        if (!Alive())
            return false;
        InvalidateNode(Find(handle));
    }
    // EnsureVisible may have run the parent's code, so both nodes are looked up once more before
    // they are described.
    old = oldHandle ? Find(oldHandle) : nullptr;
    node = handle ? Find(handle) : nullptr;
    NotifyTree(TVN_SELCHANGEDA, cause, old, node);
    return true;
}

// The relations handled before the Find call ignore the handle; the remaining ones need a known
// item.
HTREEITEM TreeViewControl::NextItem(HTREEITEM handle, UINT relation) const {
    auto handleOf = [](const Node* n) { return n ? n->handle : nullptr; };
    if (relation == TVGN_ROOT)
        return m_root.children.empty() ? nullptr : m_root.children.front()->handle;
    if (relation == TVGN_CARET)
        return handleOf(m_selected);
    if (relation == TVGN_DROPHILITE)
        return handleOf(m_dropHighlight);
    const std::vector<Node*>& visible = Visible();
    if (relation == TVGN_FIRSTVISIBLE)
        return m_top < static_cast<int>(visible.size()) ? visible[static_cast<std::size_t>(m_top)]->handle : nullptr;
    // The last row of the whole expanded tree, even when it is scrolled out of the window.
    if (relation == TVGN_LASTVISIBLE)
        return visible.empty() ? nullptr : visible.back()->handle;
    // Only TVGN_CHILD accepts null or TVI_ROOT, and then gives the first top-level item.
    Node* node = (relation == TVGN_CHILD && (!handle || handle == TVI_ROOT)) ? const_cast<Node*>(&m_root) : Find(handle);
    if (!node)
        return nullptr;
    switch (relation) {
    case TVGN_CHILD: return node->children.empty() ? nullptr : node->children.front()->handle;
    // The hidden root has no handle to give out, so a top-level item reports no parent.
    case TVGN_PARENT: return node->parent == &m_root ? nullptr : handleOf(node->parent);
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
        const auto& siblings = node->parent->children;
        auto it = std::find(siblings.begin(), siblings.end(), node);
        // The top item of a branch under deletion is already out of its parent's list and so has
        // no neighbours.
        if (it == siblings.end())
            return nullptr;
        if (relation == TVGN_NEXT)
            return it + 1 == siblings.end() ? nullptr : (*(it + 1))->handle;
        return it == siblings.begin() ? nullptr : (*(it - 1))->handle;
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        int row = RowOf(node);
        if (row < 0)
            return nullptr;
        int next = row + (relation == TVGN_NEXTVISIBLE ? 1 : -1);
        // Stepping back from row 0 gives -1 and stepping on from the last row gives the size; both
        // return null.
        return next >= 0 && next < static_cast<int>(visible.size()) ? visible[static_cast<std::size_t>(next)]->handle : nullptr;
    }
    default: return nullptr;
    }
}

// Collapsed ancestors are gathered from the inside out and expanded from the outermost in. If one
// refuses to open, the rest are left alone, but the scroll is still tried.
bool TreeViewControl::EnsureVisible(HTREEITEM handle) {
    Node* node = Find(handle);
    if (!node)
        return false;
    std::vector<HTREEITEM> ancestors;
    for (Node* up = node->parent; up && up != &m_root; up = up->parent)
        if (!(up->state & TVIS_EXPANDED))
            ancestors.push_back(up->handle);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        if (!Alive() || !Expand(*it, TVE_EXPAND, By::Message))
            break;
    if (!Alive())
        return false;
    node = Find(handle);
    if (!node)
        return false;
    ScrollIntoView(node);
    return true;
}

// The stable sort keeps equal items in their present order. The caller's function receives the
// items' lParam values, not their handles. Sorting by text may ask the parent for a callback
// item's text at each comparison.
void TreeViewControl::SortChildren(Node& parent, bool recurse, PFNTVCOMPARE compare, LPARAM lParam) {
    auto& children = parent.children;
    if (compare)
        std::stable_sort(children.begin(), children.end(), [&](const Node* a, const Node* b) { return compare(a->param, b->param, lParam) < 0; });
    else
        std::stable_sort(children.begin(), children.end(), [&](const Node* a, const Node* b) { return CompareNoCase(TextOf(*a), TextOf(*b)) < 0; });
    if (recurse)
        for (Node* child : children)
            SortChildren(*child, true, compare, lParam);
}

LRESULT TreeViewControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    // Reports the background as erased, which leaves it to Paint to cover the whole update area.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        MeasureFont();
        Changed();
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    case WM_SETREDRAW:
        m_redraw = wParam != 0;
        // Turning drawing back on invalidates everything, covering the changes made in between.
        if (m_redraw)
            InvalidateAll();
        return 0;
    case WM_SIZE: Changed(); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: OnFocus(message == WM_SETFOCUS); return 0;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE: InvalidateAll(); return 0;
    // Without this a dialog would use the arrow keys and characters for its own navigation.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: OnButtonDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, message == WM_RBUTTONDOWN); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: OnButtonUp({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, message == WM_RBUTTONUP); return 0;
    case WM_LBUTTONDBLCLK: OnDoubleClick({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_MOUSEMOVE: OnMouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture; losing it to another one abandons the press in
        // progress.
        if (reinterpret_cast<HWND>(lParam) != m_hwnd)
            m_press = Press::None;
        return 0;
    case WM_KEYDOWN: OnKeyDown(wParam); return 0;
    case WM_MOUSEWHEEL: {
        constexpr int kWheelRows = 3;
        // The delta is signed, and the division comes before the product, so only whole notches
        // count: 120 moves three rows up, -240 six rows down, and 60 none.
        SetTop(m_top - static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA * kWheelRows);
        return 0;
    }
    case WM_VSCROLL: OnVScroll(LOWORD(wParam)); return 0;
    case WM_HSCROLL: OnHScroll(LOWORD(wParam)); return 0;
    default: return HandleTreeMessage(message, wParam, lParam);
    }
}

void TreeViewControl::OnFocus(bool focused) {
    m_focused = focused;
    InvalidateAll();
    NMHDR header{};
    // Sent last, so nothing here touches the object after the parent's handler has run.
    Notify(header, m_focused ? NM_SETFOCUS : NM_KILLFOCUS);
}

// The TVM_* messages.
LRESULT TreeViewControl::HandleTreeMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    auto handle = reinterpret_cast<HTREEITEM>(lParam);
    switch (message) {
    case TVM_INSERTITEMA: return lParam ? reinterpret_cast<LRESULT>(InsertItem(*reinterpret_cast<TVINSERTSTRUCTA*>(lParam))) : 0;
    case TVM_DELETEITEM: return DeleteItem(handle);
    case TVM_EXPAND: return Expand(handle, static_cast<UINT>(wParam), By::Message);
    case TVM_GETITEMRECT: return ItemRectMessage(wParam != 0, reinterpret_cast<RECT*>(lParam));
    // The hidden root is not in m_nodes, while items under deletion count until they are erased.
    case TVM_GETCOUNT: return static_cast<LRESULT>(m_nodes.size());
    case TVM_GETINDENT: return m_indent;
    case TVM_SETINDENT:
        // Never narrower than an image plus 3 pixels: with 16-pixel images a request for 5 gives
        // 19.
        m_indent = std::max(static_cast<int>(wParam), ImageWidth() + 3);
        Changed();
        return 0;
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? m_stateImages : m_normalImages);
    case TVM_SETIMAGELIST: return reinterpret_cast<LRESULT>(SetImageList(wParam, reinterpret_cast<HIMAGELIST>(lParam)));
    case TVM_GETNEXTITEM: return reinterpret_cast<LRESULT>(NextItem(handle, static_cast<UINT>(wParam)));
    case TVM_SELECTITEM: return SelectItemMessage(static_cast<UINT>(wParam), handle);
    case TVM_GETITEMA: return lParam && GetItem(*reinterpret_cast<TVITEMA*>(lParam));
    case TVM_SETITEMA: return lParam && SetItem(*reinterpret_cast<TVITEMA*>(lParam));
    case TVM_GETVISIBLECOUNT: return CountPerPage();
    case TVM_HITTEST: return lParam ? reinterpret_cast<LRESULT>(HitTest(*reinterpret_cast<TVHITTESTINFO*>(lParam))) : 0;
    case TVM_ENSUREVISIBLE: return EnsureVisible(handle);
    case TVM_SORTCHILDREN:
    case TVM_SORTCHILDRENCB: return SortChildrenMessage(message, wParam != 0, lParam);
    case TVM_SETITEMHEIGHT: {
        int previous = RowHeight();
        // Only the low word counts, and it is signed: 0xFFFF reads as -1 and is stored as 0, like
        // any height below 1.
        m_itemHeight = static_cast<int>(static_cast<SHORT>(LOWORD(wParam)));
        if (m_itemHeight < 1)
            m_itemHeight = 0;
        Changed();
        return previous;
    }
    case TVM_GETITEMHEIGHT: return RowHeight();
    case TVM_SETBKCOLOR: return static_cast<LRESULT>(SetColour(m_background, static_cast<COLORREF>(lParam)));
    case TVM_SETTEXTCOLOR: return static_cast<LRESULT>(SetColour(m_text, static_cast<COLORREF>(lParam)));
    // CLR_DEFAULT is the stored form only; callers see 0xFFFFFFFF in its place.
    case TVM_GETBKCOLOR: return m_background == CLR_DEFAULT ? static_cast<LRESULT>(static_cast<COLORREF>(-1)) : m_background;
    case TVM_GETTEXTCOLOR: return m_text == CLR_DEFAULT ? static_cast<LRESULT>(static_cast<COLORREF>(-1)) : m_text;
    default: break;
    }
    return DefWindowProcA(m_hwnd, message, wParam, lParam);
}

// TVM_GETITEMRECT: the item's handle comes in the rectangle.
LRESULT TreeViewControl::ItemRectMessage(bool textOnly, RECT* rect) const {
    if (!rect)
        return FALSE;
    HTREEITEM item;
    // Copied bytewise because a RECT is neither a handle nor, on 64-bit, aligned like one. It must
    // be read before the result overwrites it.
    std::memcpy(&item, rect, sizeof item);
    std::optional<RECT> r = ItemRect(item, textOnly);
    if (!r)
        return FALSE;
    *rect = *r;
    return TRUE;
}

// TVM_SETIMAGELIST: the previous list of the slot, or null for an unknown slot.
HIMAGELIST TreeViewControl::SetImageList(WPARAM which, HIMAGELIST list) {
    HIMAGELIST* slot = which == TVSIL_STATE ? &m_stateImages : which == TVSIL_NORMAL ? &m_normalImages : nullptr;
    if (!slot)
        return nullptr;
    // The replaced list is returned, not destroyed, so it stays the caller's to free.
    HIMAGELIST previous = *slot;
    *slot = list;
    MeasureFont();
    Changed();
    return previous;
}

// TVM_SELECTITEM: the caret, the first visible item or the drop target.
LRESULT TreeViewControl::SelectItemMessage(UINT which, HTREEITEM handle) {
    switch (which) {
    case TVGN_CARET: return Select(handle, TVC_UNKNOWN);
    case TVGN_FIRSTVISIBLE: {
        Node* node = Find(handle);
        if (!node || !EnsureVisible(handle))
            return FALSE;
        // Looked up again, because EnsureVisible may have expanded ancestors and so run the
        // parent's code.
        SetTop(RowOf(Find(handle)));
        return TRUE;
    }
    case TVGN_DROPHILITE: {
        // Null or an unknown handle gives no node, which just removes the present highlight.
        Node* node = Find(handle);
        if (m_dropHighlight) {
            m_dropHighlight->state &= ~TVIS_DROPHILITED;
            InvalidateNode(m_dropHighlight);
        }
        m_dropHighlight = node;
        if (node) {
            node->state |= TVIS_DROPHILITED;
            InvalidateNode(node);
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

// TVM_SORTCHILDREN (by text, of the item in lParam) and TVM_SORTCHILDRENCB (by the caller's
// comparison, of the TVSORTCB's parent).
LRESULT TreeViewControl::SortChildrenMessage(UINT message, bool recurse, LPARAM lParam) {
    Node* parent = nullptr;
    PFNTVCOMPARE compare = nullptr;
    LPARAM sortParam = 0;
    bool ok = false;
    if (message == TVM_SORTCHILDREN) {
        parent = ParentOf(reinterpret_cast<HTREEITEM>(lParam), ok);
        if (!ok)
            return FALSE;
    } else {
        auto* sort = reinterpret_cast<TVSORTCB*>(lParam);
        parent = sort ? ParentOf(sort->hParent, ok) : nullptr;
        // A null TVSORTCB leaves ok false and ends here too.
        if (!ok || !parent)
            return FALSE;
        compare = sort->lpfnCompare;
        sortParam = sort->lParam;
    }
    SortChildren(*parent, recurse, compare, sortParam);
    // Called once for the whole sort, as SortChildren reorders without refreshing the rows.
    Changed();
    return TRUE;
}

// TVM_SETBKCOLOR and TVM_SETTEXTCOLOR: -1 is the default colour, in and out.
COLORREF TreeViewControl::SetColour(COLORREF& slot, COLORREF colour) {
    COLORREF previous = slot == CLR_DEFAULT ? static_cast<COLORREF>(-1) : slot;
    slot = colour == static_cast<COLORREF>(-1) ? CLR_DEFAULT : colour;
    InvalidateAll();
    return previous;
}

void RegisterTreeViewClass() {
    // The extra window bytes hold one object pointer, the slot that Alive compares with.
    RegisterControlClass(WC_TREEVIEW, ControlObjectProc<TreeViewControl>, 0, sizeof(TreeViewControl*));
}

// Every item goes with TVN_DELETEITEM while the parent can still hear of it.
void TreeViewControl::OnDestroy() { Handle(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)); }
