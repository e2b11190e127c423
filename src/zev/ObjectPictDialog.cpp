/*
 * Shows the picture and text files listed under a set of keys, one entry at a time, with Next
 * going round the list. ShowCurrent reads the entry, loads what it names and arranges the two
 * controls by what could be loaded. The control rectangles are recorded once at setup, and each
 * layout is computed from them and not from the current positions. SetPicture is the one place
 * where the bitmap and its DIB are replaced, so the two stay in step.
 */
#include "src/zev/ObjectPictDialog.h"

#include "platform/owl/Button.h"
#include "platform/owl/EventEntries.h"
#include "platform/owl/RichEdit.h"
#include "platform/owl/Static.h"
#include "platform/win32/kernel/PathMap.h"
#include "platform/win32/windows.h"
#include "src/PaletteManager.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/zev/PicDib.h"

#include <array>
#include <fstream>

namespace {

// Whether a file's first bytes open a rich text document.
bool StartsAsRichText(const std::string& path) {
    std::ifstream in(HostPath(path), std::ios::binary);
    std::array<char, 5> start{};
    // A file that is missing or shorter than five bytes fails the read and counts as plain text.
    return in.read(start.data(), start.size()) && std::string_view(start.data(), start.size()) == "{\\rtf";
}

} // namespace

DEFINE_RESPONSE_TABLE1(TObjectPictDialog, TDialog)
EV_COMMAND(TObjectPictDialog::kNextId, OnNext), EV_WM_CTLCOLOR, END_RESPONSE_TABLE;

DialogSpec TObjectPictDialog::Template() {
    DialogSpec dialog = TemplateDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 240, 259);
    dialog.caption = "Object's additional info";
    dialog.items = {
        TemplateItem("STATIC", "", kPictureId, SS_BITMAP | SS_CENTERIMAGE | SS_SUNKEN, 4, 4, 232, 120),
        TemplateItem(RICHEDIT_CLASS, "", kTextId,
                     ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 4, 128, 232,
                     106),
        TemplateItem("BUTTON", "&Next", kNextId, BS_DEFPUSHBUTTON | WS_TABSTOP, 130, 240, 50, 14),
        TemplateItem("BUTTON", "&Close", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 186, 240, 50, 14),
    };
    return dialog;
}

// The controls are bound by the same ids that Template gives its items, so the two must change
// together.
TObjectPictDialog::TObjectPictDialog(TWindow* parent, TPictureDirectories directories, std::string section,
                                     std::vector<std::string> keys)
    : TDialog(parent, kResourceId), m_directories(std::move(directories)), m_section(std::move(section)),
      m_keys(std::move(keys)), m_picture(new TStatic(this, kPictureId)), m_text(new TRichEdit(this, kTextId)),
      m_next(new TButton(this, kNextId)) {}

TObjectPictDialog::~TObjectPictDialog() {
    // Covers a bitmap still held at this point; after CleanupWindow the handle is null and nothing
    // is deleted twice.
    if (m_bitmap != nullptr)
        ::DeleteObject(m_bitmap);
}

void TObjectPictDialog::SetupWindow() {
    TDialog::SetupWindow();
    // With a single key Next would just show the same entry again.
    if (m_keys.size() == 1)
        m_next->Show(SW_HIDE);
    // Must be taken before ShowCurrent, which moves the controls; later readings could give a
    // stretched rectangle.
    m_pictureArea = ClientRectOf(*m_picture);
    m_textArea = ClientRectOf(*m_text);
    m_current = 0;
    ShowCurrent();
}

void TObjectPictDialog::CleanupWindow() {
    // Done before the base cleanup, so that a control that still has its window can be told to
    // drop the bitmap.
    SetPicture(nullptr, nullptr);
    TDialog::CleanupWindow();
}

TRect TObjectPictDialog::ClientRectOf(const TWindow& control) const {
    TRect area = control.GetWindowRect();
    ::MapWindowPoints(nullptr, GetHandle(), reinterpret_cast<POINT*>(&area), 2);
    // The rectangle is passed as two points, which turns screen coordinates into those of the
    // dialog, as MoveWindow expects for a child.
    return area;
}

HBRUSH TObjectPictDialog::EvCtlColor(HDC dc, HWND child, UINT) {
    HPALETTE palette = GetApplicationPalette();
    // The palette is selected into the picture's device context before it paints, so that on a
    // palette display the bitmap's colours are matched to it. The default handling still supplies
    // the brush.
    if (child == m_picture->GetHandle() && m_dib != nullptr && palette != nullptr) {
        ::SelectPalette(dc, palette, TRUE);
        ::RealizePalette(dc);
    }
    return reinterpret_cast<HBRUSH>(DefaultProcessing());
}

void TObjectPictDialog::OnNext() {
    // Also keeps the modulo below from dividing by zero. With three keys the index runs 0, 1, 2
    // and back to 0.
    if (m_keys.empty())
        return;
    m_current = (m_current + 1) % m_keys.size();
    ShowCurrent();
}

int TObjectPictDialog::ShowCurrent() {
    const std::string value = m_current < m_keys.size() ? ReadPictureValue(m_section, m_keys[m_current]) : "";
    const TPictureEntry entry = SplitPictureEntry(value);
    int shown = kShownNothing;
    if (!entry.textFile.empty() && ShowText(entry.textFile))
        shown |= kShownText;
    if (!entry.pictureFile.empty() && ShowPicture(entry.pictureFile))
        shown |= kShownPicture;
    // ShowPicture clears the old picture when it fails, but it is not called for an entry without
    // a picture file; this covers that case.
    if ((shown & kShownPicture) == 0)
        SetPicture(nullptr, nullptr);
    switch (shown) {
    case kShownBoth:
        // Both are moved back to their recorded places, since an entry with one part may have
        // stretched a control over the whole area.
        m_picture->MoveWindow(m_pictureArea, true);
        m_text->MoveWindow(m_textArea, true);
        m_picture->Show(SW_SHOW);
        m_text->Show(SW_SHOW);
        break;
    case kShownText:
        m_picture->Show(SW_HIDE);
        // The text takes the picture's space as well, from the picture's top edge to the text's
        // bottom edge; the picture alone gets the same rectangle.
        m_text->MoveWindow(TRect(m_textArea.left, m_pictureArea.top, m_textArea.right, m_textArea.bottom), true);
        m_text->Show(SW_SHOW);
        break;
    case kShownPicture:
        m_text->Show(SW_HIDE);
        m_picture->MoveWindow(TRect(m_textArea.left, m_pictureArea.top, m_textArea.right, m_textArea.bottom), true);
        m_picture->Show(SW_SHOW);
        break;
    default:
        // Nothing of this entry: nothing of the previous one stays either.
        m_text->Clear();
        break;
    }
    return shown;
}

bool TObjectPictDialog::ShowText(const std::string& name) {
    const std::string path = m_directories.texts + name;
    return m_text->ReadFromFile(path.c_str(), StartsAsRichText(path) ? SF_RTF : SF_TEXT);
}

bool TObjectPictDialog::ShowPicture(const std::string& name) {
    auto picture = TPicDib::Read(m_directories.pictures + name);
    // A picture without a colour table is refused like one that cannot be read.
    if (!picture || picture.Value()->ColourCount() == 0) {
        SetPicture(nullptr, nullptr);
        return false;
    }
    auto bitmap = picture.Value()->MakeBitmap(GetApplicationPalette());
    if (!bitmap) {
        SetPicture(nullptr, nullptr);
        return false;
    }
    // Hands over both the DIB and the bitmap; this object deletes the bitmap when the next one
    // replaces it.
    SetPicture(std::move(picture.Value()), bitmap.Value());
    return true;
}

// Takes ownership of both arguments; two nulls clear the picture. The DIB is kept with its bitmap
// because EvCtlColor uses it to tell whether a picture is shown.
void TObjectPictDialog::SetPicture(std::unique_ptr<TPicDib> picture, HBITMAP bitmap) {
    // The control lets go of the old bitmap before it is deleted.
    if (m_picture->GetHandle() != nullptr)
        m_picture->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    if (m_bitmap != nullptr)
        ::DeleteObject(m_bitmap);
    m_bitmap = bitmap;
    m_dib = std::move(picture);
}
