// The "Object's additional info" dialog: the text files and pictures PICTURES.INF lists in an
// object's section, one entry at a time; "&Next" goes on to the next entry, after the last to
// the first, and is hidden when the section holds one entry.
//
// An entry shown with both parts uses the template's places of the picture and the text; with
// one part, that part takes the whole area of both. A text file that starts as rich text is
// read as rich text, any other as plain text. A picture is drawn in the nearest colours of the
// application palette, which stays as it is.
#pragma once

#include "platform/owl/Dialog.h"
#include "platform/owl/Geometry.h"
#include "platform/win32/resources/DialogTemplate.h"
#include "src/zev/PicturesInf.h"

#include <memory>
#include <string>
#include <vector>

class TButton;
class TPicDib;
class TRichEdit;
class TStatic;

class TObjectPictDialog : public TDialog {
public:
    static constexpr int kResourceId = 401;
    static constexpr int kPictureId = 101;
    static constexpr int kTextId = 102;
    static constexpr int kNextId = 103;

    // What ShowCurrent showed: bit 1 the text, bit 2 the picture.
    enum EShown : int { kShownNothing = 0, kShownText = 1, kShownPicture = 2, kShownBoth = 3 };

    TObjectPictDialog(TWindow* parent, TPictureDirectories directories, std::string section,
                      std::vector<std::string> keys);
    ~TObjectPictDialog() override;

    static DialogSpec Template();

    void SetupWindow() override;
    void CleanupWindow() override;
    HBRUSH EvCtlColor(HDC dc, HWND child, UINT controlType);
    void OnNext();

    // Shows the current entry; what it showed.
    int ShowCurrent();
    std::size_t GetCurrentIndex() const { return m_current; }

    DECLARE_RESPONSE_TABLE(TObjectPictDialog);

private:
    bool ShowText(const std::string& name);
    bool ShowPicture(const std::string& name);
    void SetPicture(std::unique_ptr<TPicDib> picture, HBITMAP bitmap);
    TRect ClientRectOf(const TWindow& control) const;

    TPictureDirectories m_directories;
    std::string m_section;
    std::vector<std::string> m_keys;
    std::size_t m_current = 0;
    TStatic* m_picture;
    TRichEdit* m_text;
    TButton* m_next;
    TRect m_pictureArea;
    TRect m_textArea;
    std::unique_ptr<TPicDib> m_dib;
    HBITMAP m_bitmap = nullptr;
};
