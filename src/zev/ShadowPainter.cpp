#include "src/zev/ShadowPainter.h"

#include "engine/chart/Pv50Db.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/zev/MapScreen.h"

#include <cmath>

namespace {

TGeoDb* ProcessChartDb() {
    return g_pv50Db;
}

} // namespace

std::function<void()> TMapWindow__TShadowPainter::s_afterFrameHook;

TMapWindow__TShadowPainter::TMapWindow__TShadowPainter(TMapWindow* window, TGeoDb* chartDb,
                                                       TMapFrameLayers* layers)
    : TMapWindowCore(*window), TThread("map painter"),
      TWindow(window, (std::string(window->GetCaption()) + "::TShadowPainter").c_str()), Window(window),
      m_chartDb(chartDb ? chartDb : ProcessChartDb()),
      m_layers(layers ? layers : &m_defaultLayers), m_frame(*m_chartDb, *m_layers) {
    Attr.Style = WS_CHILD | WS_VISIBLE;
    Attr.ExStyle = WS_EX_TRANSPARENT;
    Attr.X = Attr.Y = 0;
    Attr.W = Attr.H = 1;
    Create();
    Start();
    SetPriority(AboveNormal);
}

TMapWindow__TShadowPainter::~TMapWindow__TShadowPainter() {
    StopThread();
    Destroy();
    MemDC.reset();
    Map = nullptr;
    m_framePending = false;
}

void TMapWindow__TShadowPainter::StopThread() {
    Flags.fetch_or(MapFrameFlags::Abort);
    SetPriority(Highest);
    Terminate();
    Event.Set();
    WaitForExit();
}

void TMapWindow__TShadowPainter::CleanupWindow() {
    // The window may go with its parent's: the thread ends while the handle it posts to lives.
    StopThread();
    TWindow::CleanupWindow();
}

const char* TMapWindow__TShadowPainter::GetClassName() {
    return "TMapWindow::TShadowPainter";
}

void TMapWindow__TShadowPainter::GetWindowClass(WNDCLASS& windowClass) {
    TWindow::GetWindowClass(windowClass);
    windowClass.hIcon = nullptr;
    windowClass.hCursor = nullptr;
    windowClass.hbrBackground = nullptr;
    windowClass.style |= CS_PARENTDC;
}

LRESULT TMapWindow__TShadowPainter::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kFrameReadyMessage) {
        ::InvalidateRect(Window->GetHandle(), nullptr, TRUE);
        return 0;
    }
    return TWindow::WindowProc(msg, wParam, lParam);
}

void TMapWindow__TShadowPainter::Paint(TDC&, bool, TRect&) {
    if (Flags.load() & MapFrameFlags::ViewChanged)
        StartFrame(nullptr, nullptr, nullptr, nullptr);
}

bool TMapWindow__TShadowPainter::DrawingIntoBackBuffer() const {
    return Bitmap == Window->BackBuffer();
}

void TMapWindow__TShadowPainter::DropFrame() {
    Flags.fetch_and(~(MapFrameFlags::Abort | MapFrameFlags::FrameReady));
    Map = nullptr;
    m_framePending = false;
}

bool TMapWindow__TShadowPainter::HandOverFrame(TMapWindowCore& window) {
    TCriticalSection::Lock lock(*this);
    if (!Map)
        return false;
    window.CopyFrom(*this);
    m_framePending = false;
    return true;
}

bool TMapWindow__TShadowPainter::StartFrame(const TRect* clientRect, const POINT* pixelsPerMetre,
                                            const POINT* sizeMM, HBITMAP target) {
    if (!(Flags.load() & MapFrameFlags::ViewChanged))
        return false;
    Flags.fetch_or(MapFrameFlags::Abort);
    SetPriority(Highest);
    TCriticalSection::Lock lock(*this);
    if (m_chartDb)
        NativeScale = static_cast<double>(m_chartDb->getScale(Level));
    const TMapScreen screen = MapScreen();
    PixelsPerMetre = pixelsPerMetre ? *pixelsPerMetre : screen.pixelsPerMetre;
    if (sizeMM) {
        SizeMM = *sizeMM;
    } else {
        SizeMM = MapFrameSizeMM(screen.pixels.cx, screen.pixels.cy, PixelsPerMetre);
    }
    Map = nullptr;
    MemDC.reset();
    ClientRect = clientRect ? *clientRect : Window->GetClientRect();
    // The window's mode changes on the GUI thread at any time: the frame takes it here.
    m_windowMode = Window->Mode;
    Bitmap = target ? target : Window->BackBuffer();
    MemDC = std::make_unique<::TMemoryDC>(Bitmap);
    const TBitmap bitmap(Bitmap);
    HalfSize = {(bitmap.Width() + 1) / 2, (bitmap.Height() + 1) / 2};
    SetCentreMapping(*MemDC, HalfSize);
    // Pending before the view change is cleared, so that no reader finds the painter idle between.
    m_framePending = true;
    Flags.fetch_and(~(MapFrameFlags::Abort | MapFrameFlags::FrameReady | MapFrameFlags::ViewChanged));
    Event.Set();
    return true;
}

bool TMapWindow__TShadowPainter::Abort() {
    if (!Bitmap || DrawingIntoBackBuffer()) {
        Flags.fetch_or(MapFrameFlags::Abort);
        SetPriority(Highest);
        TCriticalSection::Lock lock(*this);
        // A frame started but not yet begun is cancelled with the one in progress.
        Event.Reset();
        DropFrame();
    } else {
        SetPriority(Highest);
        TCriticalSection::Lock lock(*this);
    }
    return true;
}

void TMapWindow__TShadowPainter::ChangeView(const std::function<void(TMapWindowCore&)>& change) {
    Abort();
    {
        TCriticalSection::Lock lock(*this);
        change(*this);
        Flags.fetch_or(MapFrameFlags::ViewChanged);
    }
    Invalidate(false);
}

int TMapWindow__TShadowPainter::Run() {
    while (!ShouldTerminate()) {
        WaitForSingleObject(Event.GetHandle(), INFINITE);
        if (ShouldTerminate())
            break;
        bool drawn = false;
        bool backBuffer = false;
        {
            TCriticalSection::Lock lock(*this);
            // Consumed under the lock: a StartFrame waiting for it sets the event again after us.
            Event.Reset();
            // A frame without a map (aborted before it, or a view no map can show) is given up;
            // one with its map stays pending until it is shown or dropped.
            if (!Bitmap || !MemDC) {
                m_framePending = static_cast<bool>(Map);
                continue;
            }
            backBuffer = DrawingIntoBackBuffer();
            const bool following = (m_windowMode & (MapMode::Follow | MapMode::RelativeMotion)) ==
                                   (MapMode::Follow | MapMode::RelativeMotion);
            SetPriority(backBuffer && following ? Normal : AboveNormal);
            Flags.fetch_and(~MapFrameFlags::FrameReady);
            if (Flags.load() & MapFrameFlags::Abort) {
                m_framePending = static_cast<bool>(Map);
                continue;
            }
            // The routes as the window shows them now; the GUI thread may change them meanwhile.
            m_layers->RouteContexts = Window->RouteContexts.Snapshot();
            if (!Map)
                Map = NewMapFrameMap(*this, SizeMM, PixelsPerMetre);
            drawn = m_frame.Draw(*this, *MemDC, TMapFrameTarget{ClientRect, HalfSize, m_windowMode}, Flags) &&
                    !(Flags.load() & MapFrameFlags::Abort);
            MemDC->RestoreObjects();
            // Set before the lock goes, so that an Abort after it always clears it.
            if (drawn)
                Flags.fetch_or(MapFrameFlags::FrameReady);
            m_framePending = static_cast<bool>(Map);
        }
        if (s_afterFrameHook)
            s_afterFrameHook();
        // The window is invalidated on its own thread: the child window passes it on.
        if (drawn && backBuffer)
            PostMessage(kFrameReadyMessage);
    }
    return 0;
}
