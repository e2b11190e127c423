// The map window's object, list entry, window class, set-up and clean-up. The view setters and
// modes are in MapWindowView.cpp, painting, rubber objects and blinking in MapWindowPaint.cpp.
#include "src/zev/MapWindow.h"

#include "engine/chart/Pv50Db.h"
#include "engine/pres/ColorsMap.h"
#include "platform/owl/Application.h"
#include "platform/owl/FrameWindow.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/PaletteManager.h"
#include "src/ZevResources.h"
#include "src/framework/RubberBand.h"
#include "src/navigation/NaviClientWindows.h"
#include "src/navigation/Vessel.h"
#include "src/navigation/VesselManuThread.h"
#include "src/zev/CursorIndicators.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapCursors.h"
#include "src/zev/MapScreen.h"
#include "src/zev/MapWindowList.h"
#include "src/zev/MapWindowSpriteStack.h"
#include "src/zev/ShadowPainter.h"
#include "src/zev/VesselZoneCalculator.h"

#include <cmath>

namespace {

// The chart background: engine colour 16.
constexpr int kBackgroundColour = 16;
constexpr std::uint32_t kInitialOptions = 0x22; // grid and logbook track
constexpr std::uint32_t kInitialMode = MapMode::Follow | MapMode::BestScale | MapMode::TargetsShown;

// A window given no database of its own shares the one of the process, which may itself be null.
TGeoDb* ProcessChartDb(TGeoDb* chartDb) {
    return chartDb ? chartDb : static_cast<TGeoDb*>(g_pv50Db);
}

int InitialLevel(unsigned long scale, TGeoDb* chartDb) {
    const TGeoDb* db = ProcessChartDb(chartDb);
    return db ? db->getLevel(static_cast<long>(scale)) : 0;
}

// The manual ship's keys act where F4 and F5 zoom a map: while the focus is on a map window or
// one of its children, or on no window that reads keys itself (none, the main frame or its
// client window). A dialog's control with the focus keeps its arrow keys.
bool ManualShipKeysApply() {
    const HWND focus = GetFocus();
    if (focus == nullptr)
        return true;
    // Climbs from the focused control through its parents, so a child at any depth inside a map
    // window counts.
    for (HWND hwnd = focus; hwnd; hwnd = GetParent(hwnd))
        if (dynamic_cast<TMapWindow*>(TWindow::GetWindowPtr(hwnd)))
            return true;
    const TApplication* application = TApplication::Current();
    const TFrameWindow* frame = application ? application->GetMainWindow() : nullptr;
    if (frame == nullptr)
        return false;
    const TWindow* client = frame->GetClientWindow();
    return focus == frame->GetHandle() || (client != nullptr && focus == client->GetHandle());
}

// Start-up of the module, before the application runs, and its exit.
struct TMapWindowModule {
    // The first two calls are made for their side effects: the projection is registered and the
    // list built before the first window needs them. As the list is complete before this
    // constructor ends, it is also destroyed after s_module.
    TMapWindowModule() {
        TMapWindow::Projection();
        TMapWindow::TMWList::Instance();
        NVS::TVesselManuThread::SetFocusPredicate(&ManualShipKeysApply);
    }
    ~TMapWindowModule() { NVS::TVesselManuThread::SetFocusPredicate(nullptr); }
} s_module;

} // namespace

TMapWindow::TMWList& TMapWindow::TMWList::Instance() {
    static TMWList list;
    return list;
}

// The static registers the projection once, and later calls return the same value.
Geo::EProjection TMapWindow::Projection() {
    static const Geo::EProjection projection = Geo::TMap::RegisterProjection("TPv50Map", nullptr);
    return projection;
}

UINT TMapWindow::NavigationServerMessage() {
    // Windows gives the same number to whoever registers the same text, so this text must match
    // the entry in the response table below.
    static const UINT message = RegisterWindowMessage("NAVIGATION SERVER MESSAGE");
    return message;
}

// Derives the level from the scale and takes 0, 0 for a missing centre. Without any database the
// level is 0.
TMapWindow::TMapWindow(TWindow* parent, unsigned long scale, const GeoPoint* centre, TGeoDb* chartDb)
    : TMapWindow(parent, static_cast<double>(scale), centre ? *centre : GeoPoint{0, 0},
                 InitialLevel(scale, chartDb), chartDb) {}

TMapWindow::TMapWindow(TWindow* parent, double scale, const GeoPoint& centre, int level, TGeoDb* chartDb)
    : TMapWindowCore(scale, centre, level, 0.0f, GeoPoint{0, 0}, ProcessChartDb(chartDb)),
      TWindow(parent, "Map Window"), SpriteStack(std::make_unique<TSpriteStack>(*this)),
      m_chartDb(ProcessChartDb(chartDb)) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    Attr.X = Attr.Y = 0;
    // A nominal size until the window is laid out.
    Attr.W = Attr.H = 100;
    Options = kInitialOptions;
    // The category that the properties dialog shows as Stand.
    Contents = 3;
    Mode = kInitialMode;
    TMWList& list = TMWList::Instance();
    // The list is shared, so it is changed under its lock. The window joins it before it has a
    // handle, and whoever walks the list must allow for that.
    TCriticalSection::Lock lock(list.Lock);
    list.Windows.addTail(this);
}

TMapWindow::~TMapWindow() {
    // CleanupWindow runs while the window is still this class.
    if (GetHandle())
        Destroy();
    {
        // The block releases the lock before the sprites are dealt with.
        TMWList& list = TMWList::Instance();
        TCriticalSection::Lock lock(list.Lock);
        if (list.Windows.isMember(this))
            list.Windows.remove(this);
    }
    Targets.Flush();
    BlinkSprites.Flush();
    RubberObjects.Flush();
    // The stack goes last, so that it still exists while the lists above are emptied.
    SpriteStack.reset();
}

const char* TMapWindow::GetClassName() {
    return "TMapWindow";
}

void TMapWindow::GetWindowClass(WNDCLASS& windowClass) {
    TWindow::GetWindowClass(windowClass);
    // If the cursor cannot be loaded, the base class's one remains.
    if (HCURSOR cursor = LoadCursor(ModuleInstance(GetModule()), MAKEINTRESOURCE(kMapMoveCursor)))
        windowClass.hCursor = cursor;
    // Without a brush Windows does not erase the window before painting, which would flicker.
    windowClass.hbrBackground = nullptr;
    // Device coordinates start at the middle of the window, so a change of size moves the whole
    // picture and not just its edge.
    windowClass.style |= CS_HREDRAW | CS_VREDRAW;
}

void TMapWindow::CreateBuffers() {
    const TMapScreen screen = MapScreen();
    TScreenDC screenDc;
    // Buffers that exist are kept, so another call creates just those that are missing or failed
    // before.
    for (HBITMAP& buffer : Buffers) {
        if (buffer)
            continue;
        // Taking the size of the screen, not of the window, spares new bitmaps when the window is
        // resized.
        buffer = CreateCompatibleBitmap(screenDc, screen.pixels.cx, screen.pixels.cy);
        if (!buffer)
            continue;
        ::TMemoryDC dc(buffer, &screenDc);
        // On a palette display the palette must be in the DC before the fill, or the colour would
        // be matched against the default one.
        if (HPALETTE palette = GetApplicationPalette()) {
            dc.SelectPalette(palette);
            dc.RealizePalette();
        }
        // A new bitmap has no defined content, hence the fill.
        HBRUSH brush = CreateSolidBrush(Sp57Color(kBackgroundColour));
        const RECT all{0, 0, screen.pixels.cx, screen.pixels.cy};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
}

void TMapWindow::SetupWindow() {
    TWindow::SetupWindow();
    // A caption set beforehand is used as it is. m_ownCaption marks one made here, which
    // CleanupWindow has to delete.
    if (!Caption) {
        m_ownCaption = std::make_unique<TMapCaption>(this, GetModule());
        m_ownCaption->Create();
        Caption = m_ownCaption.get();
        PlaceCaption();
    }
    // The message is registered for the whole process; no window posts or handles it.
    static const UINT nmeaMessage = RegisterWindowMessage("NMEA Message");
    (void)nmeaMessage;
    CreateBuffers();
    if (m_chartDb) {
        Painter = std::make_unique<TMapWindow__TShadowPainter>(this, m_chartDb);
        Caption->SetScaleLevel(nullptr, 0.0, -1);
        // The painter's values replace the level that the constructor was given.
        Level = Painter->Level;
        NativeScale = Painter->NativeScale;
    }
    const TMapScreen screen = MapScreen();
    Map = nullptr;
    // The sizes passed are half the screen's in whole millimetres, whatever the window's size:
    // 1920 pixels at 3780 per metre are 508 mm, passed as 254.
    Map = Geo::newMap(Projection(), std::lround(Scale), Centre, screen.WidthMm(screen.pixels.cx) / 2,
                      screen.HeightMm(screen.pixels.cy) / 2, screen.pixelsPerMetre.x, screen.pixelsPerMetre.y,
                      this);
    if (Painter) {
        // The first frame is started once the map exists; fetch_or leaves the painter's other
        // flags as they are.
        Painter->Flags.fetch_or(MapFrameFlags::ViewChanged);
        Painter->StartFrame(nullptr, nullptr, nullptr, nullptr);
    }
    if (!CursorIndicators)
        CursorIndicators = new TCursorIndicators(this, this, GetModule());
    Invalidate(true);
    UpdateWindow();
    // From here on navigation data can reach this handle, so the registrations and the blink timer
    // come after the rest of the set-up. CleanupWindow undoes them first.
    TOVClientsList::Register(GetHandle());
    TTGClientsList::Register(GetHandle());
    SetTimer(kBlinkTimer, kBlinkPeriodMs);
}

bool TMapWindow::OwnsSprite(const TSprite* sprite) const {
    // The null test must come first: Erbl, Vessel and the fix points may be null themselves, and a
    // null sprite would match them.
    if (!sprite)
        return false;
    if (sprite == Erbl || sprite == Vessel)
        return true;
    for (const TRubberBand* fixPoint : FixPoints)
        if (sprite == fixPoint)
            return true;
    return false;
}

void TMapWindow::CleanupWindow() {
    // Timer and navigation clients are stopped first, so that nothing new comes in for a window
    // half taken down.
    KillTimer(kBlinkTimer);
    TTGClientsList::Unregister(GetHandle());
    TOVClientsList::Unregister(GetHandle());
    ReleaseNavigationSprites();
    // Rubber objects and blinking sprites of other owners (editing tools, dialogs) only leave
    // the window: their owners delete them and find the window gone from the list.
    while (TRubberObject* object = RubberObjects.DetachHead())
        if (!OwnsSprite(object))
            SpriteStack->Remove(object);
    BlinkSprites.Flush();
    // Released after the loop above, because OwnsSprite recognises these sprites by the pointers
    // cleared here.
    if (Erbl) {
        Erbl->Release();
        Erbl = nullptr;
    }
    for (TRubberBand*& fixPoint : FixPoints) {
        if (fixPoint)
            fixPoint->Release();
        fixPoint = nullptr;
    }
    // exchange clears the member before the delete runs, so code reached from the destructor finds
    // null and not a dying object.
    delete std::exchange(ZoneCalculator, nullptr);
    delete std::exchange(CursorIndicators, nullptr);
    // A caption that came from outside is left alone.
    if (m_ownCaption) {
        Caption = nullptr;
        m_ownCaption.reset();
    }
    // Takes the head until the stack is empty. A Remove that fails would leave the same head in
    // place, so the loop ends there instead of running for ever.
    while (TSprite* sprite = SpriteStack->head())
        if (SpriteStack->Remove(sprite) != 0)
            break;
    // The painter was given a pointer to this window, so it goes while the map and the buffers
    // still exist.
    Painter.reset();
    Map = nullptr;
    for (HBITMAP& buffer : Buffers) {
        if (buffer)
            DeleteObject(buffer);
        // Cleared so that CreateBuffers makes new bitmaps if the window is set up again.
        buffer = nullptr;
    }
    SpriteStack->SetDC(nullptr);
    TWindow::CleanupWindow();
}

bool TMapWindow::HasChartMap() const {
    return static_cast<bool>(Map);
}

bool TMapWindow::MapContains(const GeoPoint& point) const {
    return Map && (point & Map->extent());
}

// The result is in the map's device coordinates, with the origin at the window's centre and y
// upwards, as ClientToCentre produces them. Without a map it is 0, 0, which looks the same as the
// centre itself, so callers that care check HasChartMap first.
POINT TMapWindow::GeoToWindow(const GeoPoint& point) const {
    POINT device{0, 0};
    if (Map)
        Map->geoToDevice(&point, &device, 1);
    return device;
}

void TMapWindow::ProjectLine(const GeoPoint& from, const GeoPoint& to, std::vector<POINT>& points,
                             std::vector<int>& partSizes) const {
    // Emptied before the checks, so that a line that cannot be projected leaves no old points with
    // the caller.
    points.clear();
    partSizes.clear();
    if (!Map)
        return;
    m_lineScratch.clear();
    if (!Map->projectLine(from, to, &m_lineScratch))
        return;
    // The points of all parts follow one another, and partSizes tells them apart: sizes 3 and 2
    // mean that the first three of five points form one piece. The scratch member is reused
    // between calls, so two threads must not call this on one window at once.
    points.assign(m_lineScratch.allPoints().begin(), m_lineScratch.allPoints().end());
    partSizes.assign(m_lineScratch.partCounts().begin(), m_lineScratch.partCounts().end());
}

POINT TMapWindow::ClientToCentre(const POINT& client) const {
    const TRect rect = GetClientRect();
    // Adding 1 before the shift rounds an odd size up: a width of 101 has its centre at 51, one of
    // 100 at 50. In a window of 100 by 100, client point 70, 20 becomes 20, 30, since y changes
    // direction.
    const POINT centre{(rect.left + rect.right + 1) >> 1, (rect.top + rect.bottom + 1) >> 1};
    return {client.x - centre.x, centre.y - client.y};
}

// Goes the opposite way to GeoToWindow. Without a map it returns false and leaves geo untouched.
bool TMapWindow::ClientToGeo(const POINT& client, GeoPoint& geo) const {
    if (!Map)
        return false;
    const POINT device = ClientToCentre(client);
    return Map->deviceToGeo(&device, &geo, 1);
}

DEFINE_RESPONSE_TABLE1(TMapWindow, TWindow)
EV_WM_PAINT, EV_WM_SIZE, EV_WM_TIMER, EV_WM_PALETTECHANGED, EV_WM_QUERYNEWPALETTE,
    EV_WM_MOUSEMOVE, EV_WM_LBUTTONDOWN, EV_WM_MBUTTONDOWN, EV_WM_RBUTTONDOWN,
    EV_COMMAND(TMapWindow::kZoomInCommand, OnZoomIn),
    EV_COMMAND(TMapWindow::kZoomOutCommand, OnZoomOut),
    EV_REGISTERED("NAVIGATION SERVER MESSAGE", EvNavigationServerMessage),
END_RESPONSE_TABLE;
