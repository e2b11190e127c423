// TDialogCorrectFont: the base of the system's dialogs. Templates are laid out in dialog units
// of the system font; the bridge display runs with fonts of its own, so each dialog owns a font
// and, when its window is set up, resizes itself and every control from the template's units to
// that font's metrics and gives every control the font. Derived dialogs call this SetupWindow
// from their own, before they use their controls.
//
// Units: the vertical unit is the font's tmHeight; the horizontal unit is twice tmMaxCharWidth
// for a fixed-pitch font (average equal to maximum width), else tmHeight. One template unit is
// an eighth of a unit, so a template 100 wide in a font 16 high is 200 pixels wide. Controls are
// scaled by the ratio of the new client size to the one the dialog manager gave from the
// template in the system font, so they keep their relative places. Where a label (static text,
// button, check box, radio button, group box, or an item a drop list holds when the dialog is
// set up) would not fit its control at the font, the horizontal unit grows until every label
// fits: the templates were drawn for the classic faces, and their substitutes measure wider.
#pragma once

#include "platform/owl/Dialog.h"
#include "platform/owl/GdiObject.h"

#include <memory>
#include <vector>

class TDialogCorrectFont : public TDialog {
public:
    // The stock SYSTEM_FONT.
    TDialogCorrectFont(TWindow* parent, TResId resId, TModule* module = nullptr);
    // A copy of the font, the dialog's own.
    TDialogCorrectFont(TWindow* parent, TResId resId, const TFont& font, TModule* module = nullptr);
    // A font made from the description, the dialog's own.
    TDialogCorrectFont(TWindow* parent, TResId resId, const LOGFONT* logFont, TModule* module = nullptr);
    // The handle is wrapped, never deleted by the dialog (the application's fonts); null is
    // SYSTEM_FONT.
    TDialogCorrectFont(TWindow* parent, TResId resId, HFONT font, TModule* module = nullptr);
    ~TDialogCorrectFont() override;

    // Each replaces the dialog's font and, once the window exists, sends it WM_SETFONT (redraw).
    // The controls are not laid out again: rescaling happens only in SetupWindow.
    void SetFont(const TFont* font); // copied; null is SYSTEM_FONT
    void SetFont(const LOGFONT* logFont);
    void SetFont(HFONT font); // wrapped; null is SYSTEM_FONT
    HFONT GetFontHandle() const { return *Font; }

    // Rescales the dialog and its controls to Font, then TDialog::SetupWindow. A template that
    // cannot be found or loaded leaves the dialog manager's layout.
    void SetupWindow() override;

    // Default handling of WM_SIZE and WM_SETFONT, for derived dialogs' own handlers.
    void EvSize(UINT sizeType, const TSize& size);
    void EvSetFont(HFONT font, bool redraw);

    DECLARE_RESPONSE_TABLE(TDialogCorrectFont);

protected:
    std::unique_ptr<TFont> Font; // never null

private:
    void Replace(std::unique_ptr<TFont> font);
    void Rescale();
    // The new client width, widened where a control's label would not fit its control at Font
    // (the substitutes of the template's faces measure wider than the faces themselves).
    int FittedClientWidth(const std::vector<HWND>& children, int newCW, int oldCW, int newCH, int oldCH,
                          int lineHeight) const;
    // The new client height, raised where a one-line label would be lower than its font's line
    // (its descenders cut off).
    int FittedClientHeight(const std::vector<HWND>& children, int newCH, int oldCH, int lineHeight) const;

    std::vector<std::unique_ptr<TFont>> m_retiredFonts; // replaced while the controls used them
};
