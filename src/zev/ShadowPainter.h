// The background painter of a map window: a thread that draws the chart picture into the
// window's back buffer, so that the GUI thread never waits for the chart engine.
//
// It is a view core of its own, made as a copy of its window's. The window's view setters
// change it through ChangeView; a 1 x 1 child window gathers the changes of one pass of the
// message loop into one frame start (its paint calls StartFrame); Flags and Event hand the
// frame to the thread, and the window adopts a finished frame by taking the painter's core
// back (CopyFrom, under the painter's view lock) and swapping its buffers.
//
// States: idle (no flag, the thread waits on Event); view changed (ChangeView, ends in
// StartFrame); drawing (from the wake-up until the view lock is given back, the lock held all
// along); ready (frame ready set with the painter's map present, until adopted, aborted or a
// new frame starts). The view is only written with the view lock held, and the wake-up is
// consumed under that lock before the frame is drawn, so a StartFrame that waited for a frame
// in progress always gets its own frame.
//
// Other threads never read the painter's map: whether a frame is pending is published apart
// (FramePending), because the view lock is held for as long as a frame is drawn.
#pragma once

#include "platform/classlib/TSyncObjects.h"
#include "platform/classlib/TThread.h"
#include "platform/owl/Window.h"
#include "platform/win32/windows.h"
#include "src/zev/MapDrawingContexts.h"
#include "src/zev/MapFrame.h"

#include <atomic>
#include <functional>
#include <memory>

class TMapWindow__TShadowPainter : public TMapWindowCore, public TThread, public TWindow {
public:
    // Called by the map window once its buffers exist; creates the child window and starts the
    // thread. chartDb and layers default to the process's chart database and overlays.
    explicit TMapWindow__TShadowPainter(TMapWindow* window, TGeoDb* chartDb = nullptr,
                                        TMapFrameLayers* layers = nullptr);
    ~TMapWindow__TShadowPainter() override;

    // Starts a frame of the changed view into target (the window's back buffer when 0); the
    // client rectangle, resolution and map size default to the window's and the screen's.
    // False, changing nothing, when the view has not changed.
    bool StartFrame(const TRect* clientRect, const POINT* pixelsPerMetre, const POINT* sizeMM,
                    HBITMAP target);
    // Stops the frame in progress (or, for a frame into another bitmap, waits for it) and drops
    // a finished frame the window has not adopted. Always true.
    bool Abort();
    // A view setter's change: stops the frame, writes the view under the view lock and asks
    // for a frame by invalidating the child window.
    void ChangeView(const std::function<void(TMapWindowCore&)>& change);
    // A frame is started, being drawn or waiting to be shown: from StartFrame until the window
    // takes the frame's map, the frame is dropped or the painter gives it up without a map. Any
    // thread may ask, without the view lock.
    bool FramePending() const { return m_framePending.load(); }
    // Under the view lock: the finished frame's map and view move into window. False, window
    // left as it is, when the painter holds no map.
    bool HandOverFrame(TMapWindowCore& window);

    // Called on the painter thread after a frame gave up the view lock and before the thread
    // waits again: lets a test force a frame start into that gap.
    static std::function<void()> s_afterFrameHook;

    std::atomic<std::uint32_t> Flags{0};
    TMapWindow* Window;
    std::unique_ptr<::TMemoryDC> MemDC;
    HBITMAP Bitmap = nullptr;
    POINT HalfSize{};
    TRect ClientRect;
    POINT PixelsPerMetre{};
    POINT SizeMM{};
    TEventSemaphore Event{TEventSemaphore::ManualReset, false};

protected:
    const char* GetClassName() override;
    void GetWindowClass(WNDCLASS& windowClass) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    void CleanupWindow() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int Run() override;

private:
    // Posted by the painter thread when a frame into the back buffer is ready.
    static constexpr UINT kFrameReadyMessage = WM_USER + 1;

    bool DrawingIntoBackBuffer() const;
    void DropFrame();
    // Ends the thread before the window goes, so that it never posts to a window being destroyed.
    void StopThread();

    TGeoDb* m_chartDb;
    TMapFrameLayers m_defaultLayers;
    TMapFrameLayers* m_layers;
    TMapFrame m_frame;
    // The window's display mode as the frame was started (course up draws the compass).
    std::uint32_t m_windowMode = 0;
    std::atomic<bool> m_framePending{false};
};
