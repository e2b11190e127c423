/*
 * Shows a tree of object nodes beside a text field and leads on to their pictures. The dialog owns
 * the nodes, and the tree items carry plain pointers to them. A change of selection turns the
 * item's pointer into the current node, which then decides the text, the visibility of the "+"
 * button and what that button opens. The nodes must therefore stay in place while the dialog
 * lives.
 */
#include "src/zev/ObjectInfoDialog.h"

#include "platform/owl/Button.h"
#include "platform/owl/EventEntries.h"
#include "platform/owl/RichEdit.h"
#include "platform/win32/windows.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/zev/ObjectPictDialog.h"
#include "src/zev/PicturesInf.h"

#include <algorithm>

// The root is only borrowed, so its owner must keep it alive as long as the tree window.
TObjView::TObjView(TWindow* parent, int resourceId, const TObjInfo* root)
    : TTreeWindow(parent, resourceId), m_root(root) {}

void TObjView::SetupWindow() {
    TTreeWindow::SetupWindow();
    if (m_root == nullptr)
        return;
    // The node's address travels as item data, which SelectionChanged reads back. A node without a
    // name gets an empty label.
    TTreeItem item(m_root->Name() ? m_root->Name()->c_str() : "", reinterpret_cast<LPARAM>(m_root));
    HTREEITEM rootItem = InsertItem(TVI_ROOT, TVI_FIRST, item);
    if (rootItem == nullptr)
        return;
    InsertChildren(rootItem, *m_root);
    SetIndent(0);
    ExpandItem(rootItem);
}

// Goes depth first, and TVI_LAST keeps siblings in the order they were added. If an item cannot be
// inserted, its whole branch is left out.
void TObjView::InsertChildren(HTREEITEM parentItem, const TObjInfo& node) {
    for (const auto& child : node.Children()) {
        TTreeItem item(child->Name() ? child->Name()->c_str() : "", reinterpret_cast<LPARAM>(child.get()));
        if (HTREEITEM childItem = InsertItem(parentItem, TVI_LAST, item))
            InsertChildren(childItem, *child);
    }
}

DEFINE_RESPONSE_TABLE1(TObjectInfoDialog, TDialog)
EV_TVN_SELCHANGED(TObjectInfoDialog::kTreeId, SelectionChanged), EV_COMMAND(TObjectInfoDialog::kMoreId, OnMore),
    END_RESPONSE_TABLE;

DialogSpec TObjectInfoDialog::Template() {
    DialogSpec dialog = TemplateDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 224, 129);
    dialog.caption = "Object information";
    dialog.items = {
        TemplateItem("SysTreeView32", "", kTreeId,
                     TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | WS_BORDER | WS_TABSTOP, 4, 4, 100, 121),
        TemplateItem(RICHEDIT_CLASS, "", kTextId,
                     ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 108, 4, 112,
                     104),
        TemplateItem("BUTTON", "+", kMoreId, BS_PUSHBUTTON | WS_TABSTOP, 108, 112, 16, 13),
    };
    // Hides the "+" button until a node with a picture key is selected. It is found as the last
    // item, so a control added after it would be hidden in its place.
    dialog.items.back().style &= ~static_cast<DWORD>(WS_VISIBLE);
    return dialog;
}

// m_root is declared before m_tree and so is initialised first; the tree would otherwise be handed
// a pointer from a member not yet set.
TObjectInfoDialog::TObjectInfoDialog(TWindow* parent, POINT click, std::unique_ptr<TObjInfo> root)
    : TDialog(parent, kResourceId), m_root(std::move(root)), m_click(click),
      m_tree(new TObjView(this, kTreeId, m_root.get())), m_text(new TRichEdit(this, kTextId)),
      m_more(new TButton(this, kMoreId)) {
    m_text->SetTextLimit(kTextLimit);
}

TObjectInfoDialog::~TObjectInfoDialog() = default;

void TObjectInfoDialog::SetupWindow() {
    // The base class goes first, because the placing below measures the real window.
    TDialog::SetupWindow();
    PlaceBesideTheClick();
}

void TObjectInfoDialog::PlaceBesideTheClick() {
    const TRect own = GetWindowRect();
    const int width = own.Width();
    const int height = own.Height();
    // The middle of the screen serves when there is no parent window to measure.
    POINT centre{::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2};
    if (TWindow* parent = GetParent(); parent != nullptr && parent->GetHandle() != nullptr) {
        const TRect client = parent->GetClientRect();
        // The client centre is converted to screen coordinates, since the click it is compared
        // with uses them.
        centre = {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
        ::ClientToScreen(parent->GetHandle(), &centre);
    }
    // Works for either axis with a gap of 10 pixels. For size 300 on a screen of 1024 with middle
    // 512, a click at 700 gives 390 and one at 100 gives 110; a click at 900 with middle 950 gives
    // 724, pulled back from 910. A click exactly on the middle goes right or below.
    const auto beside = [](int at, int middle, int size, int screen) {
        if (at > middle)
            return std::max(at - size - 10, 0);
        return std::min(at + 10, screen - size);
    };
    const int left = beside(m_click.x, centre.x, width, ::GetSystemMetrics(SM_CXSCREEN));
    const int top = beside(m_click.y, centre.y, height, ::GetSystemMetrics(SM_CYSCREEN));
    SetWindowPos(nullptr, left, top, width, height, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOREDRAW);
}

void TObjectInfoDialog::SelectionChanged(NMTREEVIEW& change) {
    // Points into the tree held by m_root, so it is never deleted through this member.
    m_current = reinterpret_cast<const TObjInfo*>(m_tree->GetItemData(change.itemNew.hItem));
    const bool hasText = m_current != nullptr && m_current->Text() && !m_current->Text()->empty();
    // An absent text and an empty one both show the placeholder.
    m_text->SetText(hasText ? m_current->Text()->c_str() : kNoAttributesText);
    const bool hasPictures = m_current != nullptr && m_current->PictureKey();
    m_more->Show(hasPictures ? SW_SHOW : SW_HIDE);
}

void TObjectInfoDialog::OnMore() {
    // The lookups come before the dialog is hidden, so a missing directory or an empty key list
    // leaves it on the screen unchanged.
    if (m_current == nullptr || !m_current->PictureKey())
        return;
    const TPictureDirectories directories = ReadPictureDirectories();
    if (directories.pictures.empty() || directories.texts.empty())
        return;
    const std::string& section = *m_current->PictureKey();
    std::vector<std::string> keys = ReadPictureKeys(section);
    if (keys.empty())
        return;
    Show(SW_HIDE);
    // Opened under this dialog's parent, as this dialog is hidden meanwhile. Execute returns when
    // the pictures are closed, and only then does this dialog reappear.
    TObjectPictDialog pictures(GetParent(), directories, section, std::move(keys));
    pictures.Execute();
    Show(SW_SHOW);
}
