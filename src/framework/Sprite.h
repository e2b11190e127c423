// Sprites: overlay images drawn straight onto a window's device context in XOR, so that drawing
// one a second time takes it off again and restores the chart beneath without a repaint. A
// TSpriteStack keeps its sprites in z-order (head = bottom, tail = top) and erases and redraws
// them in the right order when one changes, when the frame beneath is replaced (EraseAll, copy
// of the frame, DrawAll) or when one is hidden.
//
// Flags of a sprite: drawn follows the screen (set only when the image really went onto the
// device context, cleared only when it really came off); changed says new geometry waits for
// Update; shown says the sprite is in a stack and meant to be visible. A sprite's Update moves
// its new geometry to its drawn geometry, so the stack updates only sprites that are not drawn:
// a sprite whose erase found no device context keeps both its image and the geometry of that
// image, and a later erase takes it off.
#pragma once

#include "engine/core/DList.h"
#include "platform/owl/Geometry.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>

template <class T> class TGMDList;
class TSpriteStack;

class TSprite : public TGDLink<TSprite> {
public:
    static constexpr std::uint32_t kDrawn = 0x10000;
    static constexpr std::uint32_t kChanged = 0x20000;
    static constexpr std::uint32_t kShown = 0x40000;
    static constexpr std::uint32_t kOpaque = 0x80000000u;

    TSprite() = default;
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    // Takes the sprite off its stack (erasing it) and deletes it.
    virtual void Release();
    virtual void Draw() { Flags |= kDrawn; }
    virtual void Erase() { Flags &= ~kDrawn; }
    virtual void Update() { Flags &= ~kChanged; }
    // Erase, Update, Draw; a sprite that could not be erased keeps its drawn geometry.
    virtual void Redraw();
    // The rectangles the image covers, in the stack's device coordinates; false when unknown.
    virtual bool GetFirstRect(TRect&) { return false; }
    virtual bool GetNextRect(TRect&) { return false; }
    // A sprite deleted while in a stack leaves it (without drawing: its image stays where it is).
    virtual ~TSprite();

    bool IsDrawn() const { return (Flags & kDrawn) != 0; }
    bool IsShown() const { return (Flags & kShown) != 0; }
    bool IsChanged() const { return (Flags & kChanged) != 0; }
    bool IsOpaque() const { return (Flags & kOpaque) != 0; }

    // True when a rectangle of a meets one of b, edges included; a sprite without known
    // rectangles overlaps everything.
    static bool Overlaps(TSprite* a, TSprite* b);

    std::uint32_t Flags = 0;
    TSpriteStack* Stack = nullptr;

protected:
    // The device context of the sprite's stack, or null (no stack, or none to be had).
    HDC StackDC() const;
    // The start of a Draw: the stack's device context, with the drawn flag set; null (flag left as
    // it is) when the sprite is drawn already or no context can be had.
    HDC BeginDraw();
    // Erase of a sprite drawn in XOR: its Draw once more. The drawn flag is cleared only when that
    // second Draw reached the screen; without a device context the image stays and so does the flag.
    void EraseByDrawingAgain();
};

class TSpriteStack : public TGDList<TSprite, 0> {
public:
    class TCanvas;

    TSpriteStack();
    TSpriteStack(const TSpriteStack&) = delete;
    TSpriteStack& operator=(const TSpriteStack&) = delete;
    // The sprites stay where they are on the screen and leave the stack (their stack pointer is
    // cleared, so that deleting one later is safe). A subclass gives its cached device context back in its
    // own destructor (ReleaseCanvasDC), while its ReleaseDC can still run.
    virtual ~TSpriteStack();

    // The canvas's device context, obtained through CreateDC when it holds none; null when none
    // can be had.
    virtual HDC GetDC();
    // Gives the canvas a device context obtained elsewhere (null gives the old one back).
    virtual void SetDC(HDC dc);
    virtual HDC CreateDC() = 0;
    virtual void ReleaseDC(HDC dc) = 0;
    // Gives the cached device context back through ReleaseDC; the next drawing obtains a new one.
    void ReleaseCanvasDC();
    bool HoldsDC() const;

    // -1 for a null sprite or one already in a stack; else put on top, shown and drawn at once: 0.
    int Add(TSprite* sprite);
    // Add of every listed sprite that is in no stack.
    void AddList(const TGMDList<TSprite>& sprites);
    // -1 for a null sprite or an empty stack; 0 without change for a sprite of another stack;
    // else erased, unlinked, no longer shown: 0. The sprite is not deleted.
    int Remove(TSprite* sprite);
    // Removes every listed sprite of this stack in one pass from the top; -1 for an empty stack.
    int RemoveList(const TGMDList<TSprite>& sprites);
    // Brings a shown, changed sprite to the screen at its new geometry. -1 for a null sprite, one
    // of another stack or an empty stack; 0 otherwise.
    int UpdateSprite(TSprite* sprite);
    int EraseSprite(TSprite* sprite);
    int DrawSprite(TSprite* sprite);
    int Show(TSprite* sprite);
    int Hide(TSprite* sprite);
    void RefreshAll();
    void EraseAll();
    void DrawAll();
    void ShowAll();
    void HideAll();
    // Set or clear every drawn flag without drawing: after the window's pixels were replaced.
    void MarkAllDrawn();
    void MarkAllErased();

    int OpaqueCount() const { return m_opaqueCount; }

    // Gives back every device context the cache holds (at the program's exit).
    static void ReleaseAllCachedDCs();
    // How many canvases hold a device context now, over all stacks (at most 4).
    static int CachedDCCount();

private:
    friend class TSprite;

    int CheckArgument(const TSprite* sprite) const;
    // Erase, then Update only when the image came off.
    static void EraseAndUpdate(TSprite* sprite);
    // Unlinks a sprite of this stack and clears its stack and shown flag.
    void Unlink(TSprite* sprite);
    // Puts the sprite on top of the stack.
    void MoveToTop(TSprite* sprite);
    // Takes the sprites above `sprite` off, erasing those that overlap it when opaque sprites are
    // listed; returns the lowest of them (null when none).
    TSprite* EraseAbove(TSprite* sprite);
    // Draws the shown sprites from `from` up to the top.
    void DrawFrom(TSprite* from);

    int m_opaqueCount = 0;
    TCanvas* m_canvas;
};

// True when the context's y axis points up (the map window's sprite context, origin at the
// client centre): bitmaps and pixel runs must then be placed the other way round to land upright.
bool YAxisPointsUp(HDC dc);

// The screen's device context, for a stack drawing on the whole screen, and its release (stock
// pen, brush and font selected back first).
HDC GetScreenDC();
void ReleaseScreenDC(HDC dc);
