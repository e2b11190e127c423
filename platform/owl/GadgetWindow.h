// A window of gadgets tiled in a row (Horizontal) or a column (Vertical) inside the client area
// less the window's margins. Along the tiling direction each gadget gets its desired size
// (gadgets marked WideAsPossible share what is left); across it every gadget gets the whole
// inner extent, so a row of gadgets has one height. With shared borders, neighbours overlap by
// the thinner of their touching borders.
//
// A shrink-wrapped window takes its desired size in that direction when the gadgets are laid
// out (LayoutSession: after Insert, Remove, a gadget's change of size, and on creation). The
// window owns its gadgets: it deletes those still inserted when it goes. Mouse input goes to
// the gadget under the cursor, or to the gadget that took the capture.
#pragma once

#include "platform/owl/Gadget.h"
#include "platform/owl/Window.h"

#include <vector>

class TGadgetWindow : public TWindow {
public:
    enum TTileDirection { Horizontal, Vertical, Rectangular };
    enum TPlacement { Before, After };

    explicit TGadgetWindow(TWindow* parent = nullptr, TTileDirection direction = Horizontal, HFONT font = nullptr,
                           TModule* module = nullptr);
    ~TGadgetWindow() override;

    TTileDirection GetDirection() const { return m_direction; }
    virtual void SetDirection(TTileDirection direction);

    // Inserts before or after `sibling` (at the end or the front without one).
    virtual void Insert(TGadget& gadget, TPlacement placement = After, TGadget* sibling = nullptr);
    // Takes the gadget out; the caller owns it again.
    virtual TGadget* Remove(TGadget& gadget);
    const std::vector<TGadget*>& Gadgets() const { return m_gadgets; }
    unsigned NumGadgets() const { return static_cast<unsigned>(m_gadgets.size()); }
    TGadget* GadgetWithId(int id) const;
    TGadget* GadgetFromPoint(const TPoint& point) const;

    void SetMargins(const TGadget::TMargins& margins);
    const TGadget::TMargins& GetMargins() const { return m_margins; }
    void SetShrinkWrap(bool shrinkWrapWidth, bool shrinkWrapHeight);
    void SetSharedBorders(bool shared) { m_sharedBorders = shared; }
    void SetFont(HFONT font);
    HFONT GetFont() const { return m_font; }
    // The font's line height and average character width, pixels.
    int GetFontHeight() const;
    int GetFontAverageWidth() const;

    virtual void LayoutSession();
    virtual void GetDesiredSize(TSize& size);
    // The client area less the margins.
    virtual void GetInnerRect(TRect& rect);
    // Resizes the window to its desired size in the shrink-wrapped directions.
    void UseDesiredSize();
    // Gives every gadget its bounds; the union of the old and new bounds of those that moved.
    virtual TRect TileGadgets();
    // Where the next gadget starts after `previous` (shared borders pull it back).
    virtual void PositionGadget(TGadget* previous, TGadget* next, TPoint& point);
    void GadgetChangedSize(TGadget& gadget);

    bool GadgetSetCapture(TGadget& gadget);
    void GadgetReleaseCapture(TGadget& gadget);

    void SetupWindow() override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    bool IdleAction(long idleCount) override;

    void EvSize(UINT sizeType, const TSize& size);
    void EvLButtonDown(UINT modKeys, const TPoint& point);
    void EvLButtonUp(UINT modKeys, const TPoint& point);
    void EvMouseMove(UINT modKeys, const TPoint& point);

    DECLARE_RESPONSE_TABLE(TGadgetWindow);

protected:
    virtual void Inserted(TGadget& gadget);
    virtual void Removed(TGadget& gadget);

private:
    TSize NonClientSize() const;

    TTileDirection m_direction;
    HFONT m_font;
    std::vector<TGadget*> m_gadgets;
    TGadget::TMargins m_margins;
    bool m_shrinkWrapWidth = false;
    bool m_shrinkWrapHeight = true;
    bool m_sharedBorders = false;
    TGadget* m_capture = nullptr;
};
