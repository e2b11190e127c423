/*
 * Fills a tree with the class hierarchy and its kinds, and lets two check boxes edit the off flags
 * of the selected entry. Fill builds the tree through AddClass and Insert, giving each item a
 * pooled descriptor that owns one reference to its class or kind. ItemDeleted is the counterpart
 * that gives back the reference and the descriptor, so items must be deleted while the dialog
 * still receives notifications. SelectionChanged stores the selection and shows the state in
 * effect, including what ancestors switch off; Toggle then writes to the stored entry alone.
 */
#include "src/framework/MessageServerPropDlg.h"

#include "engine/core/TinyObjectAllocator.h"
#include "platform/owl/CheckBox.h"
#include "platform/owl/EventEntries.h"
#include "platform/owl/TreeWindow.h"
#include "platform/win32/windows.h"
#include "src/FontLoader.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/framework/MessageClasses.h"

#include <cstdio>
#include <new>

namespace {
constexpr int kTreeId = 101;
constexpr int kRefreshId = 102;
constexpr int kMessageOnId = 103;
constexpr int kSoundOnId = 104;
// Blocks are two pointers wide, which a TNodeDescriptor just fits: a 32-bit kind padded to pointer
// size, then the object pointer. A further member would need larger blocks.
constinit TNamedTinyAllocator s_descriptorPool(2 * sizeof(void*), 31);

// The tree supplies the buffer. snprintf cuts a longer text at cchTextMax and still terminates it.
void CopyText(NMTVDISPINFO& info, const char* text) {
    if (info.item.pszText == nullptr || info.item.cchTextMax <= 0)
        return;
    std::snprintf(info.item.pszText, static_cast<std::size_t>(info.item.cchTextMax), "%s", text);
}
} // namespace

DEFINE_RESPONSE_TABLE1(TMessageServerPropDlg, TDialogCorrectFont)
EV_COMMAND(kRefreshId, CmRefresh), EV_COMMAND(kMessageOnId, CmMessageOn), EV_COMMAND(kSoundOnId, CmSoundOn),
    EV_TVN_GETDISPINFO(kTreeId, DisplayText), EV_TVN_SELCHANGED(kTreeId, SelectionChanged),
    EV_TVN_DELETEITEM(kTreeId, ItemDeleted), END_RESPONSE_TABLE;

DialogSpec TMessageServerPropDlg::Template() {
    DialogSpec dialog = TemplateDialog(WS_CHILD | WS_VISIBLE, 389, 60);
    dialog.items = {
        TemplateItem("BUTTON", "Done", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 8, 44, 33, 10),
        TemplateItem("BUTTON", "Refresh", kRefreshId, BS_PUSHBUTTON | WS_DISABLED, 9, 31, 33, 10),
        TemplateItem("BUTTON", "Message on", kMessageOnId, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 6, 50, 7),
        TemplateItem("BUTTON", "Sound on", kSoundOnId, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 15, 50, 6),
        TemplateItem("SysTreeView32", "MsgView", kTreeId,
                     TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
                         TVS_DISABLEDRAGDROP | WS_BORDER | WS_TABSTOP,
                     56, 2, 328, 56),
    };
    // Hides the Refresh button, addressed by its position in the list above, so an item inserted
    // before it would shift the index.
    dialog.items[1].style &= ~static_cast<DWORD>(WS_VISIBLE);
    return dialog;
}

TMessageServerPropDlg::TMessageServerPropDlg(TWindow* parent, TMessageServer* server)
    : TDialogCorrectFont(parent, kTemplateName, GetSmallFont()), m_server(server),
      m_tree(new TTreeWindow(this, kTreeId)), m_messageOn(new TCheckBox(this, kMessageOnId)),
      m_soundOn(new TCheckBox(this, kSoundOnId)) {}

TMessageServerPropDlg::~TMessageServerPropDlg() = default;

void TMessageServerPropDlg::SetupWindow() {
    TDialogCorrectFont::SetupWindow();
    Fill();
}

void TMessageServerPropDlg::CleanupWindow() {
    // Deleting the items runs ItemDeleted for each of them, which releases the references; this
    // has to come before the base class cleans up the window.
    m_tree->DeleteAllItems();
    m_class = nullptr;
    m_kind = nullptr;
    TDialogCorrectFont::CleanupWindow();
}

// Takes over a reference the caller already holds on object; ItemDeleted releases it later. The
// item stores no text: the tree asks DisplayText whenever it needs the label.
void* TMessageServerPropDlg::Insert(void* parentItem, std::uint32_t kind, void* object) {
    void* memory = newTinyObject(s_descriptorPool);
    if (memory == nullptr)
        throw std::bad_alloc();
    auto* descriptor = new (memory) TNodeDescriptor{kind, object};
    TTreeItem item(LPSTR_TEXTCALLBACK, reinterpret_cast<LPARAM>(descriptor));
    return m_tree->InsertItem(static_cast<HTREEITEM>(parentItem), TVI_LAST, item);
}

// Adds the class, then its subclasses recursively, then its own kinds, so kinds stand below the
// subclasses. The children from ChildrenRef arrive referenced, and each reference passes on to
// that child's item.
void TMessageServerPropDlg::AddClass(TMessageServer::TClass* cls, void* parentItem,
                                     const std::vector<TMessageServer::TMessageRegInfo*>& kinds) {
    void* item = Insert(parentItem, 0, cls); // takes the caller's reference
    for (TMessageServer::TClass* child : cls->ChildrenRef())
        AddClass(child, item, kinds);
    for (TMessageServer::TMessageRegInfo* kind : kinds)
        if (kind->Class() == cls) {
            // The item needs a reference of its own, because Fill releases those that came with
            // the list.
            kind->AddRef();
            Insert(item, 1, kind);
        }
}

void TMessageServerPropDlg::Fill() {
    if (m_server == nullptr || m_server->GetRoot() == nullptr)
        return;
    std::vector<TMessageServer::TMessageRegInfo*> kinds = m_server->GetKinds();
    // AddClass consumes one reference per class, so the root needs an extra one here.
    m_server->GetRoot()->AddRef();
    AddClass(m_server->GetRoot(), TVI_ROOT, kinds);
    for (TMessageServer::TMessageRegInfo* kind : kinds)
        kind->Release();
    HTREEITEM root = m_tree->GetRoot();
    m_tree->ExpandItem(root);
    m_tree->EnsureVisible(root);
    // Selecting the root makes the tree report a selection change, which sets both check boxes to
    // their first state.
    m_tree->SelectItem(root);
}

void TMessageServerPropDlg::CmRefresh() {
    m_tree->DeleteAllItems();
    Fill();
}

void TMessageServerPropDlg::DisplayText(NMTVDISPINFO& info) {
    const auto* descriptor = reinterpret_cast<const TNodeDescriptor*>(info.item.lParam);
    if (descriptor == nullptr || (info.item.mask & TVIF_TEXT) == 0)
        return;
    if (descriptor->kind == 0) {
        const char* text = static_cast<TMessageServer::TClass*>(descriptor->object)->Text();
        CopyText(info, text != nullptr ? text : "<unnamed>");
        return;
    }
    const auto* kind = static_cast<TMessageServer::TMessageRegInfo*>(descriptor->object);
    std::string text;
    // A kind named "A1" with the text "Low oil" reads " (A1) Low oil"; if both are null the string
    // stays empty and the placeholder is shown.
    if (kind->Name() != nullptr)
        text += std::string(" (") + kind->Name() + ")";
    if (kind->Text() != nullptr)
        text += std::string(" ") + kind->Text();
    CopyText(info, text.empty() ? "<unnamed>" : text.c_str());
}

// Computes what the boxes show. An entry's own off flag only clears its box; an off flag on an
// ancestor also disables the box, since changing the entry alone would have no effect. Example: a
// kind with flags 0x100 below a class with 0x400 gives 0x500, so "Sound on" is unchecked and
// disabled while "Message on" stays checked and enabled.
void TMessageServerPropDlg::SelectionChanged(NMTREEVIEW& change) {
    const auto* descriptor = reinterpret_cast<const TNodeDescriptor*>(change.itemNew.lParam);
    if (descriptor == nullptr)
        return;
    std::uint32_t flags;
    TMessageServer::TClass* walk;
    bool soundEnabled = true;
    bool messageEnabled = true;
    if (descriptor->kind == 0) {
        m_class = static_cast<TMessageServer::TClass*>(descriptor->object);
        m_kind = nullptr;
        flags = m_class->Flags();
        // The walk starts above the entry: at the parent for a class, at the owning class for a
        // kind. Starting at the class itself would disable the very box that can switch it on
        // again.
        walk = m_class->Parent();
    } else {
        m_kind = static_cast<TMessageServer::TMessageRegInfo*>(descriptor->object);
        m_class = m_kind->Class();
        flags = m_kind->Flags();
        walk = m_class;
        // A kind with neither sound flag has nothing to switch, so its sound box is disabled
        // whatever the ancestors say.
        soundEnabled = (flags & (TMessageServer::kBeep | TMessageServer::kWaveSound)) != 0;
    }
    for (; walk != nullptr; walk = walk->Parent()) {
        if ((walk->Flags() & TMessageServer::kMessageOff) != 0) {
            messageEnabled = false;
            // Changes only the local copy used for display; the entry's own flags stay as they
            // are.
            flags |= TMessageServer::kMessageOff;
        }
        if ((walk->Flags() & TMessageServer::kSoundOff) != 0) {
            soundEnabled = false;
            flags |= TMessageServer::kSoundOff;
        }
    }
    m_messageOn->SetCheck((flags & TMessageServer::kMessageOff) == 0 ? BST_CHECKED : BST_UNCHECKED);
    m_messageOn->EnableWindow(messageEnabled);
    m_soundOn->SetCheck((flags & TMessageServer::kSoundOff) == 0 ? BST_CHECKED : BST_UNCHECKED);
    m_soundOn->EnableWindow(soundEnabled);
}

void TMessageServerPropDlg::ItemDeleted(NMTREEVIEW& change) {
    auto* descriptor = reinterpret_cast<TNodeDescriptor*>(change.itemOld.lParam);
    if (descriptor == nullptr)
        return;
    if (descriptor->kind == 0) {
        auto* cls = static_cast<TMessageServer::TClass*>(descriptor->object);
        // m_class and m_kind hold no reference of their own, so they are cleared before the
        // release that may destroy the object.
        if (cls == m_class)
            m_class = nullptr;
        cls->Release();
    } else {
        auto* kind = static_cast<TMessageServer::TMessageRegInfo*>(descriptor->object);
        if (kind == m_kind)
            m_kind = nullptr;
        kind->Release();
    }
    delTinyObject(s_descriptorPool, descriptor);
}

// The boxes are automatic, so the check state read here is already the new one. The flags mean
// "off", hence the inversion: checked clears the bit, unchecked sets it. The kind is tested first
// because selecting a kind also sets m_class to its class; the other order would switch the whole
// class.
void TMessageServerPropDlg::Toggle(TCheckBox* box, std::uint32_t flag) {
    const bool on = box->GetCheck() == BST_CHECKED;
    if (m_kind != nullptr)
        m_kind->SetFlag(flag, !on);
    else if (m_class != nullptr)
        m_class->SetFlag(flag, !on);
}

void TMessageServerPropDlg::CmMessageOn() {
    Toggle(m_messageOn, TMessageServer::kMessageOff);
}

void TMessageServerPropDlg::CmSoundOn() {
    Toggle(m_soundOn, TMessageServer::kSoundOff);
}
