// The mariner layer of a 1280 x 1024 painter frame over an empty chart: 1,000 area objects of
// 50 points (danger highlights, features and notes, filled and outlined) at 1:20,000, drawn by
// one painter alone and by two painters at once, which take turns at the shared draw lock.
#include "engine/geo/Angles.h"
#include "engine/pres/GdText.h"
#include "src/AppGlobals.h"
#include "src/mob/GeoDataSet.h"
#include "src/mob/MarinerDatabase.h"
#include "src/mob/MarinerPresentation.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/src/zev/PainterFrame.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kObjects = 1000;
constexpr int kPoints = 50;

GeoPoint Deg(double latDeg, double lonDeg) {
    return GeoPoint{deg2nrm(lonDeg), deg2nrm(latDeg)};
}

const GeoPoint kCentre = Deg(38.96, -76.46);

// The palette, the database with its presentation and one set of rings, made once for the run.
struct MarinerScene {
    MarinerScene() : screen(1280, 1024) {
        GD_InstallSymbolFont(ZEV_SOURCE_DIR "/data");
        db = static_cast<TMarinerDatabase*>(TMarinerDatabase::Create("MarinersDb", dir.Path().c_str()));
        TGeoPresentation* presentation = TMarinerPresentation::Create("MarinersObjects", "");
        db->SetPresentation(presentation);
        presentation->Release();
        db->CreateDataSet("rings");
        TGeoDataSet* dataSet = db->GetDataSet("rings");
        {
            TGeoDataSet::TEditBracket edit(*dataSet);
            // A 40 x 25 grid of rings over the frame, each a 49-gon closed on its first point.
            for (int i = 0; i < kObjects; ++i) {
                const double lat = 38.96 - 0.024 + (i / 40) * 0.002;
                const double lon = -76.46 - 0.05 + (i % 40) * 0.0025;
                TGeoObject* object = TGeoObject::Create(dataSet, i % 3, 1);
                for (int k = 0; k < kPoints - 1; ++k) {
                    const double a = 2 * M_PI * k / (kPoints - 1);
                    object->AppendPoint(Deg(lat + 0.0008 * std::sin(a), lon + 0.001 * std::cos(a)));
                }
                object->AppendPoint(Deg(lat, lon + 0.001));
                dataSet->AddObject(object);
            }
        }
        db->ReleaseDataSet(dataSet);
        g_marinerDb = db;
    }
    ~MarinerScene() {
        g_marinerDb = nullptr;
        db->SetPresentation(nullptr);
        db->Release();
    }

    TPaletteScreen screen;
    TempDirectory dir;
    TMarinerDatabase* db = nullptr;
    HeldChartDb chart;
};

MarinerScene& Scene() {
    static MarinerScene scene;
    return scene;
}

void MarinerLayer(benchmark::State& state) {
    MarinerScene& scene = Scene();
    TPainterFrame frame(1280, 1024);
    const TPainterView view{kCentre, 20000, 5};
    for (auto _ : state)
        frame.Draw(scene.chart, view);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(MarinerLayer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MarinerLayer)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(2);
