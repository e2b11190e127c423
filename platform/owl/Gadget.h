// A gadget: a rectangle of a TGadgetWindow that draws itself and may take the mouse. Its
// bounds are in the window's client coordinates; its size is the borders plus the margins plus
// what the derived gadget needs (GetDesiredSize). The window tiles its gadgets and hands each
// its bounds (SetBounds). Gadgets with the same border style side by side may share a border
// (the window's shared borders), so that a row of them shows single lines between them.
#pragma once

#include "platform/owl/DC.h"
#include "platform/owl/Geometry.h"

class TGadgetWindow;

class TGadget {
public:
    enum TBorderStyle { None, Plain, Raised, Recessed, Embossed };
    struct TBorders {
        unsigned Left = 0, Top = 0, Right = 0, Bottom = 0;
    };
    struct TMargins {
        int Left = 0, Right = 0, Top = 0, Bottom = 0;
    };

    explicit TGadget(int id = 0, TBorderStyle borderStyle = None);
    virtual ~TGadget();
    TGadget(const TGadget&) = delete;
    TGadget& operator=(const TGadget&) = delete;

    int GetId() const { return m_id; }
    TGadgetWindow* GetGadgetWindow() const { return m_window; }
    const TRect& GetBounds() const { return m_bounds; }
    virtual void SetBounds(const TRect& bounds);

    void SetBorders(const TBorders& borders);
    const TBorders& GetBorders() const { return m_borders; }
    void SetMargins(const TMargins& margins);
    const TMargins& GetMargins() const { return m_margins; }
    void SetBorderStyle(TBorderStyle style);
    TBorderStyle GetBorderStyle() const { return m_borderStyle; }
    void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_enabled; }
    // A gadget that takes whatever room is left along the tiling direction.
    bool WideAsPossible = false;

    virtual void GetDesiredSize(TSize& size);
    // The bounds without borders and margins, in the window's client coordinates.
    virtual void GetInnerRect(TRect& rect);
    virtual void Paint(TDC& dc);
    virtual void PaintBorder(TDC& dc);
    void Invalidate(bool erase = true);
    void InvalidateRect(const TRect& rect, bool erase = true);
    // Called by the window when idle: gadgets that show a changing state refresh it here.
    virtual void CommandEnable() {}

    // Mouse input in the window's client coordinates; a gadget that wants the moves and the
    // button release outside its bounds takes the capture through its window.
    virtual void LButtonDown(UINT modKeys, const TPoint& point);
    virtual void LButtonUp(UINT modKeys, const TPoint& point);
    virtual void MouseMove(UINT modKeys, const TPoint& point);
    virtual bool PtIn(const TPoint& point) const { return m_bounds.Contains(point); }

protected:
    // The window tells its gadgets when they join or leave it.
    virtual void Inserted() {}
    virtual void Removed() {}

private:
    friend class TGadgetWindow;
    int m_id;
    TBorderStyle m_borderStyle;
    TBorders m_borders;
    TMargins m_margins;
    TRect m_bounds;
    bool m_enabled = true;
    TGadgetWindow* m_window = nullptr;
};

// Empty room between gadgets: `size` pixels along the tiling direction.
class TSeparatorGadget : public TGadget {
public:
    explicit TSeparatorGadget(int size = 6);
    void GetDesiredSize(TSize& size) override;
    void Paint(TDC&) override {}

private:
    int m_size;
};
