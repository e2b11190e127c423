// A text gadget with a font of its own, an optional row of state bitmaps (one per state, the
// current one drawn beside the text) and a state that colours the value gadgets' text. The value
// gadgets derive from it: each works out its extra size (CalcExtraSize) from a sample text.
#pragma once

#include "platform/owl/GdiObject.h"
#include "platform/owl/TextGadget.h"

#include <cstdint>
#include <memory>
#include <span>

class TPvGadget : public TTextGadget {
public:
    enum : std::uint32_t {
        RecalcSize = 1,      // CalcExtraSize before every size query
        HasStateBitmaps = 2, // the state bitmaps are drawn and colour the text
        BitmapRight = 4,     // the bitmap at the right instead of the left
        Clickable = 8,
    };

    // The bitmaps are not owned and must outlive the gadget; each state indexes one.
    TPvGadget(const TFont& font, int id, TBorderStyle borderStyle, std::uint32_t flags,
              std::span<const HBITMAP> stateBitmaps = {}, TAlign align = Left, unsigned numChars = 10,
              const char* text = nullptr);
    ~TPvGadget() override;

    // Only a gadget with state bitmaps has states; a change repaints it.
    virtual void SetState(unsigned state);
    virtual unsigned GetState() const { return State; }
    // A copy of the font is kept; null is ignored.
    virtual void SetFont(const TFont* font);
    virtual TFont* GetFont() const { return Font.get(); }
    virtual void CalcExtraSize();
    virtual void PaintStateBitmap(TDC& dc);
    // Repaints the inner rectangle, without erasing.
    virtual void Invalidate();

    void GetDesiredSize(TSize& size) override;
    TSize GetExtraSize() const { return {m_extraWidth, m_extraHeight}; }

protected:
    bool DrawsStateBitmaps() const { return (Flags & HasStateBitmaps) != 0 && m_stateBitmapCount > 0; }
    TSize BitmapSize() const { return {m_bitmapWidth, m_bitmapHeight}; }
    // Grows the extra width by `width` and raises the extra height to `height`.
    void AddExtraSize(int width, int height);

    std::unique_ptr<TFont> Font;
    std::uint32_t Flags;
    unsigned State = 0;

private:
    int m_extraWidth = 0;
    int m_extraHeight = 0;
    int m_bitmapWidth = 0;
    int m_bitmapHeight = 0;
    const HBITMAP* m_stateBitmaps = nullptr;
    std::size_t m_stateBitmapCount = 0;
};
