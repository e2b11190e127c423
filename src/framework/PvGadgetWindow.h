// A gadget window that is at the same time a UI object (named "Gadget window", with the window's
// popup menu and itself as handler): a right click shows its menu and the commands reach its
// response table. It may give all its gadgets the extent of the widest (vertical tiling) or
// tallest (horizontal) one, centred, and a dialog frame. Its height follows its gadgets; its
// width is its owner's choice, but never less than shows the widest gadget whole.
#pragma once

#include "platform/owl/GadgetWindow.h"
#include "src/framework/PvUIObj.h"

class TPvGadgetWindow : public TGadgetWindow, public TPvUIObj {
public:
    // Frame style 1: no frame; any other value: a dialog frame.
    static constexpr int kNoFrame = 1;
    enum class TEqualWidth { Off, On };

    // `margins` in pixels (left, top, right, bottom); menuId 0 for none; `spare` is not read.
    TPvGadgetWindow(TWindow* parent, TTileDirection direction, const TRect& margins, int menuId, int spare,
                    int frameStyle, TEqualWidth equalWidth, TModule* module = nullptr);

    void SetEqualWidth(TEqualWidth equalWidth);
    int GetFrameStyle() const { return m_frameStyle; }

    void LayoutSession() override;
    void GetDesiredSize(TSize& size) override;
    void GetInnerRect(TRect& rect) override;
    TRect TileGadgets() override;
    // Gadgets are not pulled together over shared borders.
    void PositionGadget(TGadget*, TGadget*, TPoint&) override {}
    const char* GetClassName() override { return "TPvGadgetWindow"; }

    void EvWindowPosChanging(WINDOWPOS& windowPos);

    DECLARE_RESPONSE_TABLE(TPvGadgetWindow);

protected:
    void Inserted(TGadget& gadget) override;
    void Removed(TGadget& gadget) override;

private:
    // Twice the fixed frame in each direction, none without a frame.
    TSize FrameAllowance() const;
    // The extent of the widest (tallest) gadget across the tiling direction.
    int LargestExtentAcross();
    // Resizes the window to its attributes, in place.
    void KeepAttributeSize();

    int m_frameStyle;
    TEqualWidth m_equalWidth;
};
