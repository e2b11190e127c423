// A chart frame drawn without a window: the zoom values handed to the drawing contexts, and
// the layers that still come when the mariner layer throws.
#include "src/zev/MapFrame.h"

#include "engine/geo/Angles.h"
#include "platform/win32/windows.h"
#include "src/zev/MapDrawingContexts.h"
#include "tests/src/zev/HeldChartDb.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

// The expected zoom is the base 2 logarithm of numerator over scale, rounded down and not towards
// zero. 50000 / 10000 is 5, whose logarithm of about 2.3 gives 2, while 50000 / 50001 lies just
// below 1 and already gives -1.
TEST(MapFrame, ZoomOfTheChartAndOfTheRoutes) {
    struct Case {
        double numerator, scale;
        int zoom;
    } cases[] = {
        {50000, 50000, 0},   {50000, 25000, 1}, {50000, 12500, 2},   {50000, 30000, 0},
        {50000, 100000, -1}, {50000, 10000, 2}, {50000, 200000, -2}, {50000, 50001, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapZoom(c.numerator, c.scale), c.zoom) << c.numerator << " / " << c.scale;
}

// Records the layers it is asked for; its mariner layer throws.
class RecordingLayers final : public TMapFrameLayers {
public:
    void DrawMarinerObjects(TMapContext&, const GeoRect&, std::int32_t, const std::atomic<std::uint32_t>&) override {
        // Logged before the throw, so the log proves that the layer was reached and not merely
        // left out.
        log += "mariner ";
        throw std::runtime_error("a broken mariner object");
    }
    void DrawLogbookTrack(TMapContext&) override { log += "track "; }
    void DrawPlaybackMarker(TMapContext&) override { log += "marker "; }
    void DrawTideStations(TMapContext&) override { log += "tides "; }
    void DrawRoutes(TMapContext&, const GeoRect&, int, const std::atomic<std::uint32_t>&) override {
        log += "routes";
    }
    std::string log;
};

TEST(MapFrame, AThrowingMarinerLayerDoesNotStopTheLaterLayers) {
    HeldChartDb db;
    RecordingLayers layers;
    TMapFrame frame(db, layers);
    TMapWindowCore core(50000, GeoPoint{deg2nrm(-76.4), deg2nrm(38.9)}, 5, 0.0f, GeoPoint{}, &db);
    // These bits ask for the track, the marker and the tide stations. The mariner objects and the
    // routes are drawn here without a bit of their own.
    core.Options = MapOptions::LogbookTrack | MapOptions::PlaybackMarker | MapOptions::TideStations;
    core.Map = Geo::newMap(Geo::TMap::RegisterProjection("TPv50Map", nullptr), 50000, core.Centre, 40, 30,
                           3780, 3780, &core);
    ASSERT_TRUE(core.Map);
    // An 8-bit bitmap takes the place of a window; the target's point 60, 45 below is the middle
    // of its 120 x 90 pixels.
    HBITMAP bitmap = CreateBitmap(120, 90, 1, 8, nullptr);
    std::atomic<std::uint32_t> flags{0};
    {
        TMapWindow::TMemoryDC dc(TScreenDC(), bitmap);
        // The exception must not leave Draw, and the frame still counts as drawn.
        EXPECT_TRUE(frame.Draw(core, dc, TMapFrameTarget{TRect(0, 0, 120, 90), POINT{60, 45}}, flags));
    }
    // The whole string is compared, so a layer that is missing, repeated or out of order fails.
    EXPECT_EQ(layers.log, "mariner track marker tides routes");
    EXPECT_EQ(db.Queries(), 1);

    // An abort set before the frame leaves every layer out.
    layers.log.clear();
    flags = MapFrameFlags::Abort;
    {
        TMapWindow::TMemoryDC dc(TScreenDC(), bitmap);
        // The false result tells an aborted frame from the one above, which returned true in spite
        // of its broken layer.
        EXPECT_FALSE(frame.Draw(core, dc, TMapFrameTarget{TRect(0, 0, 120, 90), POINT{60, 45}}, flags));
    }
    EXPECT_EQ(layers.log, "");
    DeleteObject(bitmap);
}

} // namespace
