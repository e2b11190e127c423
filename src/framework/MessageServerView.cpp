/*
 * Shows the messages of a chosen class and its subclasses as a tree and keeps it current while the
 * program is idle. The combo box lists the classes; its choice, m_selectedClass, is the class from
 * which the tree is built. FillTree builds from nothing, UpdateTree only adjusts the messages
 * under the class items already there, and FullRefresh rebuilds both controls. References have two
 * holders: m_comboClasses for the combo entries, and one descriptor per tree item, released in
 * ItemDeleted.
 */
#include "src/framework/MessageServerView.h"

#include "engine/core/TinyObjectAllocator.h"
#include "platform/classlib/TTime.h"
#include "platform/owl/CheckBox.h"
#include "platform/owl/ComboBox.h"
#include "platform/owl/EventEntries.h"
#include "platform/owl/TreeWindow.h"
#include "platform/win32/windows.h"
#include "src/FontLoader.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/framework/MessageClasses.h"
#include "src/framework/MessageLine.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>

namespace {
constexpr int kComboId = 101;
constexpr int kTreeId = 102;
constexpr int kRefreshId = 103;
constexpr int kLockId = 104;
// UpdateTree neither adds nor removes class items, so classes registered or unregistered meanwhile
// show up only after a full refresh.
constexpr std::uint32_t kFullRefreshSeconds = 61;
constinit TNamedTinyAllocator s_nodePool(2 * sizeof(void*), 255);

std::uint32_t Now() {
    return TTime().Seconds();
}
} // namespace

DEFINE_RESPONSE_TABLE1(TMessageServer::TView, TDialogCorrectFont)
EV_CBN_SELCHANGE(kComboId, SelectionChanged), EV_COMMAND(kRefreshId, CmRefresh),
    EV_TVN_DELETEITEM(kTreeId, ItemDeleted), EV_WM_SIZE, END_RESPONSE_TABLE;

DialogSpec TMessageServer::TView::Template() {
    DialogSpec dialog = TemplateDialog(WS_CHILD | WS_VISIBLE, 389, 60);
    dialog.items = {
        TemplateItem("STATIC", "Class:", -1, SS_LEFT, 2, 2, 23, 10),
        TemplateItem("COMBOBOX", "SelectClass", kComboId,
                     CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 26, 1, 96, 54),
        TemplateItem("SysTreeView32", "MsgView", kTreeId,
                     TVS_HASBUTTONS | TVS_HASLINES | WS_BORDER | WS_TABSTOP, 1, 13, 383, 46),
        TemplateItem("BUTTON", "Refresh", kRefreshId, BS_PUSHBUTTON | WS_TABSTOP, 124, 2, 33, 10),
        TemplateItem("BUTTON", "Lock", kLockId, BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_CENTER | WS_TABSTOP, 160,
                     2, 33, 10),
        TemplateItem("BUTTON", "Done", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 196, 2, 33, 10),
    };
    return dialog;
}

TMessageServer::TView::TView(TWindow* parent, TMessageServer* server)
    : TDialogCorrectFont(parent, kTemplateName, GetSmallFont()), m_server(server),
      m_combo(new TComboBox(this, kComboId)), m_tree(new TTreeWindow(this, kTreeId)),
      m_lock(new TCheckBox(this, kLockId)) {}

TMessageServer::TView::~TView() = default;

void TMessageServer::TView::SetupWindow() {
    TDialogCorrectFont::SetupWindow();
    // The rescale sizes the dialog before it places the controls, so the size handler saw the
    // tree where the template's units put it; the rescale then shrank what it had made.
    FitTree(GetClientRect().Size());
    m_lastRefresh = Now();
    // Has to run before FillTree, because it settles m_selectedClass.
    FillCombo();
    FillTree(m_selectedClass, TVI_ROOT, true);
}

void TMessageServer::TView::CleanupWindow() {
    m_tree->DeleteAllItems();
    EmptyCombo();
    TDialogCorrectFont::CleanupWindow();
}

bool TMessageServer::TView::Locked() const {
    return m_lock->GetCheck() == BST_CHECKED;
}

// Lists each class before its children, with one leading space per level, so a class at depth 2
// gets two. The indentation reads as a tree only because the combo box is created without sorting.
void TMessageServer::TView::FillCombo() {
    struct TWalk {
        TComboBox* combo;
        std::vector<TClass*>& listed;
        void Add(TClass* cls, int depth) { // takes the caller's reference
            listed.push_back(cls);
            const std::string text = std::string(static_cast<std::size_t>(depth), ' ') +
                                     (cls->Text() != nullptr ? cls->Text() : "<unnamed>");
            combo->SetItemData(combo->AddString(text.c_str()), reinterpret_cast<LPARAM>(cls));
            for (TClass* child : cls->ChildrenRef())
                Add(child, depth + 1);
        }
    } walk{m_combo, m_comboClasses};
    m_server->GetRoot()->AddRef();
    walk.Add(m_server->GetRoot(), 0);
    const int count = m_combo->GetCount();
    // Keeps the selection only if the same class is still at the same index; if it moved from
    // index 3 to 2, the root is selected instead. The old pointer is compared but not
    // dereferenced, since EmptyCombo may have dropped the last reference to it.
    if (!(m_selectedIndex >= 1 && m_selectedIndex < count &&
          reinterpret_cast<TClass*>(m_combo->GetItemData(m_selectedIndex)) == m_selectedClass)) {
        m_selectedIndex = 0;
        m_selectedClass = m_server->GetRoot();
    }
    m_combo->SetSelIndex(m_selectedIndex);
}

void TMessageServer::TView::EmptyCombo() {
    // The entries go first, so none is left pointing to a class released below.
    m_combo->ClearList();
    for (TClass* cls : std::exchange(m_comboClasses, {}))
        cls->Release();
}

// The item takes its own reference on the message, and the caller keeps its own. The line is
// formatted once, at insertion, and not updated afterwards.
void* TMessageServer::TView::AppendMessage(void* parentItem, TMessage* message) {
    void* memory = newTinyObject(s_nodePool);
    if (memory == nullptr)
        throw std::bad_alloc();
    message->AddRef();
    auto* descriptor = new (memory) TNodeDescriptor{1, message};
    char line[kMessageLineSize];
    if (MessageLineIsOnlyTime(*message))
        std::snprintf(line, sizeof line, "%s", "<unnamed>");
    else
        FormatMessageLine(*message, line, sizeof line);
    return m_tree->InsertItem(static_cast<HTREEITEM>(parentItem), TVI_LAST,
                              TTreeItem(line, reinterpret_cast<LPARAM>(descriptor)));
}

// Adds the subclasses first, each with its contents, then the messages of cls itself. Only the
// outermost call scrolls to its last message: making an item visible expands its parents, so
// scrolling in nested calls would open branches.
void TMessageServer::TView::FillTree(TClass* cls, void* parentItem, bool top) {
    if (cls == nullptr)
        return;
    for (TClass* child : cls->ChildrenRef()) {
        void* memory = newTinyObject(s_nodePool);
        if (memory == nullptr)
            throw std::bad_alloc();
        auto* descriptor = new (memory) TNodeDescriptor{0, child}; // keeps the walk's reference
        HTREEITEM item = m_tree->InsertItem(static_cast<HTREEITEM>(parentItem), TVI_LAST,
                                            TTreeItem(child->Text() != nullptr ? child->Text() : "<unnamed>",
                                                      reinterpret_cast<LPARAM>(descriptor)));
        FillTree(child, item, false);
    }
    std::vector<TMessage*> messages;
    cls->GetMessages(messages, false, false);
    void* last = nullptr;
    for (TMessage* message : messages) {
        last = AppendMessage(parentItem, message);
        // GetMessages returned the message with a reference; the tree item has its own by now.
        message->Release();
    }
    if (top && last != nullptr)
        m_tree->EnsureVisible(static_cast<HTREEITEM>(last));
}

// Compares the items under parentItem with the messages now in cls. If A and B are shown, A is no
// longer linked and C is new, A is deleted, B goes into shown and keeps its item, and only C is
// appended. Kept items retain their place, and the class items their expansion.
void TMessageServer::TView::UpdateTree(TClass* cls, void* parentItem, bool top) {
    if (cls == nullptr)
        return;
    auto parent = static_cast<HTREEITEM>(parentItem);
    // TVI_ROOT is a marker and not a real item, so the first top-level item has to be fetched
    // differently from a first child.
    HTREEITEM item = parent == TVI_ROOT ? m_tree->GetRoot() : m_tree->GetChildItem(parent);
    std::vector<TMessage*> shown;
    while (item != nullptr) {
        // Fetched before the item may be deleted, as a deleted item can no longer be asked for its
        // sibling.
        HTREEITEM next = m_tree->GetNextSiblingItem(item);
        if (auto* descriptor = reinterpret_cast<TNodeDescriptor*>(m_tree->GetItemData(item))) {
            if (descriptor->kind == 0)
                UpdateTree(static_cast<TClass*>(descriptor->object), item, false);
            else if (static_cast<TMessage*>(descriptor->object)->Linked())
                shown.push_back(static_cast<TMessage*>(descriptor->object));
            else
                m_tree->DeleteItem(item);
        }
        item = next;
    }
    std::vector<TMessage*> messages;
    cls->GetMessages(messages, false, false);
    void* last = nullptr;
    for (TMessage* message : messages) {
        // Comparing addresses is enough: the tree's reference keeps each shown message alive, so a
        // new message cannot have the same address.
        if (std::find(shown.begin(), shown.end(), message) == shown.end())
            last = AppendMessage(parentItem, message);
        message->Release();
    }
    if (top && last != nullptr)
        m_tree->EnsureVisible(static_cast<HTREEITEM>(last));
}

// The order matters: FillCombo may fall back to the root, and FillTree must see that result. All
// items are created anew, so expanded branches close.
void TMessageServer::TView::FullRefresh() {
    m_lastRefresh = Now();
    m_tree->DeleteAllItems();
    EmptyCombo();
    FillCombo();
    FillTree(m_selectedClass, TVI_ROOT, true);
}

void TMessageServer::TView::CmRefresh() {
    // An explicit refresh also ends the lock, so idle updates resume.
    m_lock->SetCheck(BST_UNCHECKED);
    FullRefresh();
}

void TMessageServer::TView::SelectionChanged() {
    int index = m_combo->GetSelIndex();
    // Without a selection the index is negative; entry 0, the root, stands in.
    if (index < 0)
        index = 0;
    auto* cls = reinterpret_cast<TClass*>(m_combo->GetItemData(index));
    // Choosing the same entry again leaves the tree and its expanded branches untouched.
    if (index == m_selectedIndex && cls == m_selectedClass)
        return;
    m_tree->DeleteAllItems();
    m_selectedIndex = index;
    // Borrowed: the reference held in m_comboClasses keeps the class alive until EmptyCombo.
    m_selectedClass = cls;
    FillTree(cls, TVI_ROOT, true);
}

bool TMessageServer::TView::SelectClass(TClass* cls) {
    for (int i = 0, count = m_combo->GetCount(); i < count; ++i)
        if (reinterpret_cast<TClass*>(m_combo->GetItemData(i)) == cls) {
            m_combo->SetSelIndex(i);
            // Setting the index from code sends no selection notification, so the handler is
            // called directly. A class that is not in the list, such as one registered since the
            // last fill, yields false.
            SelectionChanged();
            return true;
        }
    return false;
}

bool TMessageServer::TView::IdleAction(long idleCount) {
    // Works only on the first call of an idle period, and not at all while locked. At 60 seconds
    // since the last full refresh the tree is still only updated; at 61 it is rebuilt.
    if (idleCount == 0 && !Locked()) {
        if (Now() - m_lastRefresh < kFullRefreshSeconds)
            UpdateTree(m_selectedClass, TVI_ROOT, true);
        else
            FullRefresh();
    }
    return TDialogCorrectFont::IdleAction(idleCount);
}

// The release point for every item, whether deleted singly by UpdateTree or with the whole tree.
// The kind decides the type to which the untyped object pointer is cast back.
void TMessageServer::TView::ItemDeleted(NMTREEVIEW& change) {
    auto* descriptor = reinterpret_cast<TNodeDescriptor*>(change.itemOld.lParam);
    if (descriptor == nullptr)
        return;
    if (descriptor->kind == 0)
        static_cast<TClass*>(descriptor->object)->Release();
    else
        static_cast<TMessage*>(descriptor->object)->Release();
    delTinyObject(s_nodePool, descriptor);
}

void TMessageServer::TView::EvSize(UINT sizeType, const TSize& size) {
    TDialogCorrectFont::EvSize(sizeType, size);
    FitTree(size);
}

void TMessageServer::TView::FitTree(const TSize& size) {
    // A size message can arrive before the tree's window exists.
    if (m_tree->GetHandle() == nullptr)
        return;
    RECT rect = m_tree->GetWindowRect();
    POINT origin{rect.left, rect.top};
    ::ScreenToClient(GetHandle(), &origin);
    // The tree keeps its top left corner, and its left margin is repeated at the right and the
    // bottom. With the origin at (2, 20) in a 400 by 100 client area it becomes 396 wide and 78
    // high.
    m_tree->SetWindowPos(nullptr, origin.x, origin.y, size.cx - 2 * origin.x, size.cy - origin.y - origin.x,
                         SWP_NOZORDER | SWP_NOACTIVATE);
}
