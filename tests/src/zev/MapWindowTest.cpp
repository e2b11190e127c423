// The map window's life: set-up with its buffers, painter and first frame, the list of map
// windows, and a clean-up that leaves nothing of the window behind.
#include "src/zev/MapWindow.h"

#include "src/zev/MapWindowList.h"
#include "tests/src/zev/MapWindowFixture.h"

namespace {

using MapWindowTest = MapWindowFixture;

TEST_F(MapWindowTest, SetsUpWithScreenBuffersAndAdoptsItsFirstFrame) {
    TMapWindow& window = Make();
    EXPECT_EQ(window.Mode, 0x211u);
    EXPECT_EQ(window.Options, 0x22u);
    EXPECT_EQ(window.Contents, 3u);
    // The level is the one the database gives for the opening scale; the caller passes no level.
    EXPECT_EQ(window.Level, m_db.getLevel(50000));
    // The constructor already puts the window on the list, so it can be found before Create() has
    // made its buffers and painter.
    EXPECT_EQ(TMapWindow::TMWList::Main(), &window);
    window.Create();
    ASSERT_TRUE(window.Painter);
    for (HBITMAP buffer : window.Buffers) {
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(TBitmap(buffer).Width(), kScreenWidth);
        EXPECT_EQ(TBitmap(buffer).Height(), kScreenHeight);
    }
    EXPECT_TRUE(window.HasChartMap()) << "the window's own map before any frame";
    // The first finished frame goes to buffer 1 and the next to buffer 0, so the index tells which
    // frame has been adopted.
    ASSERT_TRUE(PumpUntil([&] { return window.FrontIndex == 1; }));
    EXPECT_TRUE(window.Map);
    EXPECT_FALSE(window.Painter->Map) << "the map moved into the window";
    EXPECT_EQ(window.Map->scale(), 50000);

    // Destroy() releases the painter, map and buffers but keeps the object listed; only its
    // deletion takes it off the list. After the reset below, the reference is dead and just the
    // static list may be read.
    window.Destroy();
    EXPECT_FALSE(window.Painter);
    EXPECT_FALSE(window.Map);
    EXPECT_EQ(window.Buffers[0], nullptr);
    EXPECT_EQ(window.Buffers[1], nullptr);
    EXPECT_EQ(TMapWindow::TMWList::Main(), &window) << "listed until deleted";
    m_window.reset();
    EXPECT_EQ(TMapWindow::TMWList::Main(), nullptr);
}

TEST_F(MapWindowTest, TheListKeepsItsOrderAndTheIteratorWalksIt) {
    const GeoPoint centre{0, 0};
    TMapWindow first(nullptr, 50000ul, &centre, &m_db);
    auto second = std::make_unique<TMapWindow>(nullptr, 25000ul, &centre, &m_db);
    TMapWindow third(nullptr, 10000ul, &centre, &m_db);
    // Deleting the middle window must join its neighbours: the walk goes from first straight to
    // third, and first stays the main window.
    second.reset();
    std::vector<TMapWindow*> walked;
    for (TMapWindow::TMWListI it; it; it.Next())
        walked.push_back(it.Current());
    EXPECT_EQ(walked, (std::vector<TMapWindow*>{&first, &third}));
    EXPECT_EQ(TMapWindow::TMWList::Main(), &first);
}

} // namespace
