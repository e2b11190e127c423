// The background painter's frame protocol with a chart database whose query can be held at
// will: one frame per pass of the message loop, aborts, frames into other bitmaps, the wake-up
// that comes while a frame ends, and view changes hammering running frames.
#include "src/zev/ShadowPainter.h"

#include "engine/geo/Angles.h"
#include "platform/win32/windows.h"
#include "tests/src/zev/BareMapWindow.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/support/WindowTest.h"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

class ShadowPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window.Attr.Style = WS_POPUP | WS_VISIBLE;
        m_window.Attr.W = 200;
        m_window.Attr.H = 160;
        m_window.Create();
        HDC screen = GetDC(nullptr);
        for (HBITMAP& buffer : m_window.Buffers)
            buffer = CreateCompatibleBitmap(screen, 200, 160);
        m_other = CreateCompatibleBitmap(screen, 100, 80);
        ReleaseDC(nullptr, screen);
        m_painter = std::make_unique<TMapWindow__TShadowPainter>(&m_window, &m_db);
    }
    void TearDown() override {
        m_db.Open();
        m_painter.reset();
        for (HBITMAP buffer : m_window.Buffers)
            DeleteObject(buffer);
        DeleteObject(m_other);
        TMapWindow__TShadowPainter::s_afterFrameHook = nullptr;
    }

    std::uint32_t Flags() const { return m_painter->Flags.load(); }
    // Pumps the loop until the painter has a frame ready (its post wakes the loop).
    bool PumpUntilFrameReady() {
        return m_system.PumpUntil([this] { return (Flags() & MapFrameFlags::FrameReady) != 0; });
    }
    void ChangeScale(double scale) {
        m_painter->ChangeView([scale](TMapWindowCore& core) { core.Scale = scale; });
    }

    TestWindowSystem m_system{640, 480};
    HeldChartDb m_db;
    TBareMapWindow m_window{nullptr, 50000.0, GeoPoint{deg2nrm(-76.4), deg2nrm(38.9)}, 5, &m_db};
    HBITMAP m_other = nullptr;
    std::unique_ptr<TMapWindow__TShadowPainter> m_painter;
};

TEST_F(ShadowPainterTest, ChangesOfOnePassGiveOneFrameThatIsReadyWithItsMap) {
    EXPECT_FALSE(m_painter->StartFrame(nullptr, nullptr, nullptr, nullptr)) << "no view change yet";
    ChangeScale(40000);
    ChangeScale(30000);
    ChangeScale(25000);
    ASSERT_TRUE(PumpUntilFrameReady());
    m_system.PumpUntilIdle();
    EXPECT_EQ(m_db.Queries(), 1);
    EXPECT_TRUE(m_painter->Map);
    EXPECT_EQ(m_painter->Map->scale(), 25000);
    EXPECT_EQ(m_painter->Bitmap, m_window.BackBuffer());
    EXPECT_EQ(m_painter->HalfSize.x, 100);
    EXPECT_EQ(m_painter->HalfSize.y, 80);
    EXPECT_FALSE(m_painter->StartFrame(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(ShadowPainterTest, AnAbortedFrameLeavesFrameReadyClearAndNoMap) {
    m_db.Hold();
    ChangeScale(20000);
    m_system.PumpUntilIdle();
    ASSERT_TRUE(m_db.WaitUntilHeld());
    std::thread aborter([this] { m_painter->Abort(); });
    m_db.Open();
    aborter.join();
    EXPECT_EQ(Flags() & (MapFrameFlags::FrameReady | MapFrameFlags::Abort), 0u);
    EXPECT_FALSE(m_painter->Map);
}

TEST_F(ShadowPainterTest, AbortWaitsForAFrameIntoAnotherBitmapWithoutStoppingIt) {
    ChangeScale(20000);
    m_db.Hold();
    ASSERT_TRUE(m_painter->StartFrame(nullptr, nullptr, nullptr, m_other));
    ASSERT_TRUE(m_db.WaitUntilHeld());
    std::thread waiter([this] { m_painter->Abort(); });
    m_db.Open();
    waiter.join();
    EXPECT_NE(Flags() & MapFrameFlags::FrameReady, 0u);
    EXPECT_TRUE(m_painter->Map);
    EXPECT_EQ(m_painter->HalfSize.x, 50);
}

TEST_F(ShadowPainterTest, AFrameStartedWhileTheLastOneEndsIsStillDrawn) {
    // The painter thread stops between giving up the view lock and its next wait until the
    // GUI thread has started the next frame in that gap.
    std::mutex mutex;
    std::condition_variable changed;
    bool inGap = false, started = false;
    TMapWindow__TShadowPainter::s_afterFrameHook = [&] {
        std::unique_lock lock(mutex);
        if (started)
            return;
        inGap = true;
        changed.notify_all();
        changed.wait(lock, [&] { return started; });
    };
    ChangeScale(20000);
    m_system.PumpUntilIdle();
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return inGap; });
    }
    ChangeScale(12000);
    EXPECT_TRUE(m_painter->StartFrame(nullptr, nullptr, nullptr, nullptr));
    {
        std::lock_guard lock(mutex);
        started = true;
        changed.notify_all();
    }
    EXPECT_TRUE(m_db.WaitForQueries(2));
    ASSERT_TRUE(PumpUntilFrameReady());
    EXPECT_EQ(m_painter->Map->scale(), 12000);
}

// Other threads ask whether a frame is pending without the view lock, which a frame holds while
// it is drawn: from its start (before the thread has woken) until the window takes it or it is
// dropped.
TEST_F(ShadowPainterTest, AFrameIsPendingFromItsStartUntilTheWindowTakesItOrItIsDropped) {
    EXPECT_FALSE(m_painter->FramePending());
    m_db.Hold();
    ChangeScale(20000);
    m_system.PumpUntilIdle();
    EXPECT_TRUE(m_painter->FramePending()) << "started";
    ASSERT_TRUE(m_db.WaitUntilHeld());
    EXPECT_TRUE(m_painter->FramePending()) << "being drawn";
    m_db.Open();
    ASSERT_TRUE(PumpUntilFrameReady());
    EXPECT_TRUE(m_painter->FramePending()) << "ready, not yet shown";
    ASSERT_TRUE(m_painter->HandOverFrame(m_window));
    EXPECT_FALSE(m_painter->FramePending()) << "shown";
    EXPECT_EQ(m_window.Map->scale(), 20000);
    EXPECT_FALSE(m_painter->HandOverFrame(m_window)) << "a frame is handed over once";

    ChangeScale(30000);
    m_system.PumpUntilIdle();
    EXPECT_TRUE(m_painter->FramePending()) << "the next one started";
    m_painter->Abort();
    EXPECT_FALSE(m_painter->FramePending()) << "dropped";
}

// The thread posts each finished frame to the painter's window: it ends before that window is
// destroyed, so that no post meets a window half gone.
TEST_F(ShadowPainterTest, DestroyingThePainterEndsItsThreadWhileItsWindowLives) {
    TMapWindow__TShadowPainter* painter = m_painter.get();
    const HWND painterWindow = painter->GetHandle();
    std::atomic<bool> inGap{false};
    std::atomic<int> windowAtEnd{-1};
    TMapWindow__TShadowPainter::s_afterFrameHook = [&] {
        inGap = true;
        inGap.notify_all();
        // The frame's post waits until the painter is being destroyed (which aborts the frames).
        while (!(painter->Flags.load() & MapFrameFlags::Abort) && ::IsWindow(painterWindow))
            std::this_thread::yield();
        windowAtEnd = ::IsWindow(painterWindow) ? 1 : 0;
    };
    ChangeScale(20000);
    m_system.PumpUntilIdle();
    inGap.wait(false);
    m_painter.reset();
    EXPECT_EQ(windowAtEnd.load(), 1) << "the thread was told to end while the window lived";
    EXPECT_FALSE(::IsWindow(painterWindow));
}

TEST_F(ShadowPainterTest, ViewChangesHammeringRunningFramesEndInTheLastView) {
    for (int i = 0; i < 200; ++i) {
        ChangeScale(10000 + 100 * i);
        if (i % 3 == 0)
            m_system.PumpUntilIdle();
    }
    ASSERT_TRUE(PumpUntilFrameReady());
    EXPECT_EQ(m_painter->Map->scale(), 10000 + 100 * 199);
}

} // namespace
