// The map window's paint: adoption of the painter's finished frame, the front buffer copied to
// the screen with the sprites drawn over it in XOR, the rubber objects that follow the cursor,
// and the blinking sprites of the 200 ms timer.
//
// Adoption happens under the painter's view lock and only while the painter still holds the
// engine map of its frame: the map moves into the window with the frame's view, so a second
// paint finds none and only shows the front buffer again. The painter draws into the buffer that
// is not at FrontIndex; the window reads only the one at FrontIndex.
#include "platform/win32/windows.h"
#include "src/PaletteManager.h"
#include "src/framework/RubberBand.h"
#include "src/navigation/Vessel.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapDrawingContexts.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowSpriteStack.h"
#include "src/zev/ShadowPainter.h"

#include <cmath>
#include <optional>

namespace {

// The range ring of the range and bearing line is drawn only at scales larger than this.
constexpr double kErblRingScale = 50000;
// The blink cycle: a dark tick every fifth, and the counter's wrap.
constexpr std::uint32_t kBlinkDarkEvery = 5;
constexpr std::uint32_t kBlinkTickWrap = 1000;

} // namespace

void TMapWindow::EvPaint() {
    TPaintDC dc(GetHandle());
    if (IsIconic(GetHandle()))
        return;
    // A resize marks the view changed without waking the painter: its frame starts here, with
    // the new client rectangle.
    if (Painter && (Painter->Flags.load() & MapFrameFlags::ViewChanged))
        Painter->StartFrame(nullptr, nullptr, nullptr, nullptr);
    const TRect client = GetClientRect();
    const POINT centre = ClientAreaCentre(client);
    TRect rect(client.left - centre.x, centre.y - client.bottom, client.right - centre.x,
               centre.y - client.top);
    const int saved = SaveDC(dc);
    if (HPALETTE palette = GetApplicationPalette()) {
        ::SelectPalette(dc, palette, FALSE);
        ::RealizePalette(dc);
    }
    SetCentreMapping(dc, centre);
    Paint(dc, dc.Ps.fErase != FALSE, rect);
    RestoreDC(dc, saved);
}

void TMapWindow::Paint(TDC& dc, bool erase, TRect& rect) {
    HPALETTE old = nullptr;
    if (HPALETTE palette = GetApplicationPalette()) {
        old = ::SelectPalette(dc, palette, FALSE);
        ::RealizePalette(dc);
    }
    PaintMap(dc, erase, rect);
    if (old)
        ::SelectPalette(dc, old, FALSE);
}

void TMapWindow::PaintMap(TDC& dc, bool, TRect& rect) {
    if (Painter && (Painter->Flags.load() & MapFrameFlags::FrameReady))
        AdoptFrame();
    std::optional<TMapWindow::TMemoryDC> front;
    if (FrontBuffer())
        front.emplace(*this, dc, true);
    ChooseErblOptions();
    if (Vessel) {
        Vessel->UpdateFromOwnVessel();
        ReanchorToVessel(false);
    }
    SpriteStack->SetDC(nullptr);
    SpriteStack->EraseAll();
    if (front)
        BitBlt(dc, rect.left, rect.top, rect.Width(), rect.Height(), *front, rect.left, rect.top, SRCCOPY);
    SpriteStack->DrawAll();
}

void TMapWindow::AdoptFrame() {
    TCriticalSection::Lock lock(*Painter);
    if (!Painter->HandOverFrame(*this))
        return;
    MoveRubberEndsToCursor();
    if (GeoPoint cursor; CursorIndicators && CursorToGeo(cursor))
        UpdateCursorReadouts(cursor);
    FrontIndex ^= 1;
    if (Caption) {
        Caption->SetScaleText(static_cast<std::uint32_t>(std::lround(Scale)));
        Caption->SetModeLamp(Mode & MapMode::Follow ? TMapCaption::LampGreen : TMapCaption::LampYellow);
    }
}

bool TMapWindow::CursorToGeo(GeoPoint& geo) const {
    POINT cursor{};
    if (!GetCursorPos(&cursor) || !ScreenToClient(GetHandle(), &cursor))
        return false;
    return ClientToGeo(cursor, geo);
}

void TMapWindow::MoveRubberEndTo(TRubberObject& object, const GeoPoint& geo) {
    if (geo != object.DrawnPoint())
        object.SetPoint(geo);
}

void TMapWindow::MoveRubberEndsToCursor() {
    GeoPoint geo;
    if (RubberObjects.IsEmpty() || !CursorToGeo(geo))
        return;
    for (auto* link = RubberObjects.Head(); link; link = link->next)
        MoveRubberEndTo(*link->item, geo);
}

void TMapWindow::ChooseErblOptions() {
    if (!Erbl)
        return;
    const bool ring = Scale < kErblRingScale && MapContains(Erbl->Origin());
    const int options = TRubberBand::kLine | TRubberBand::kBearingLine | TRubberBand::kCircle |
                        (ring ? TRubberBand::kRangeRing : 0);
    if (options != Erbl->NewOptions())
        Erbl->SetOptions(options);
}

int TMapWindow::AddRubberObject(TRubberObject* object) {
    if (!Map || !object || RubberObjects.Contains(object))
        return -1;
    RubberObjects.Append(object);
    GeoPoint geo;
    if (CursorToGeo(geo))
        MoveRubberEndTo(*object, geo);
    SpriteStack->Add(object);
    return 0;
}

int TMapWindow::RemoveRubberObject(TRubberObject* object) {
    if (!object || RubberObjects.Detach(object) != 0)
        return -1;
    SpriteStack->Remove(object);
    return 0;
}

int TMapWindow::AddBlinkingSprite(TSprite* sprite) {
    if (sprite && BlinkSprites.Contains(sprite))
        return -1;
    if (sprite)
        BlinkSprites.Append(sprite);
    return 0;
}

int TMapWindow::RemoveBlinkingSprite(TSprite* sprite) {
    if (!sprite || BlinkSprites.Detach(sprite) != 0)
        return -1;
    // Shown again at once, also when it was off for the dark phase.
    SpriteStack->Add(sprite);
    return 0;
}

void TMapWindow::EvTimer(UINT) {
    if (++BlinkTick > kBlinkTickWrap)
        BlinkTick = 0;
    if (BlinkTick % kBlinkDarkEvery == 0) {
        if (BlinkShown) {
            SpriteStack->RemoveList(BlinkSprites);
            BlinkShown = 0;
        }
    } else if (!BlinkShown) {
        SpriteStack->AddList(BlinkSprites);
        BlinkShown = 1;
    }
}

void TMapWindow::EvPaletteChanged(HWND) {
    DefaultProcessing();
}

bool TMapWindow::EvQueryNewPalette() {
    return DefaultProcessing() != 0;
}
