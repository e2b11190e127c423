// Chart object descriptions: building the document of the largest lighthouse or beacon
// structure of US4MD81M and of a wreck (a generic text), each streamed into a rich edit, and
// the viewer replaced by a new one for the next object, as a click on the panel does.
#include "bench/ChartBenchRoot.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GdbQuery.h"
#include "platform/owl/RichEdit.h"
#include "platform/owl/Window.h"
#include "src/zev/ObjectInfoDocument.h"
#include "src/zev/ObjectInfoStream.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The object of the classes with the longest document in US4MD81M, kept as a copy.
std::unique_ptr<TGdbObject> LongestDescribed(std::vector<uint32_t> classes) {
    TPv50Db* db = BenchChartDb();
    if (!db)
        return nullptr;
    TChartQueryFormula formula;
    formula.ClassCount = static_cast<int32_t>(classes.size());
    formula.Classes = classes.data();
    TGdbQuery query(*db);
    query.open(std::vector<std::string>{"US4MD81M"}, &formula);
    std::unique_ptr<TGdbObject> longest;
    size_t length = 0;
    while (TGdbObject* object = query.next()) {
        const size_t size = BuildObjectInfoDocument(*object).size();
        if (size > length) {
            length = size;
            longest.reset(object->clone());
        }
    }
    query.close();
    return longest;
}

struct Viewer {
    TestWindowSystem system{640, 200};
    TWindow parent{nullptr, "panel"};
    Viewer() {
        parent.Attr.Style = WS_POPUP | WS_VISIBLE;
        parent.Attr.W = 640;
        parent.Attr.H = 200;
        parent.Create();
    }
    std::unique_ptr<TRichEdit> NewEdit() {
        auto edit = std::make_unique<TRichEdit>(&parent, -1, nullptr, 4, 4, 632, 192);
        edit->Attr.Style |= WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOHSCROLL | ES_READONLY;
        edit->Create();
        edit->SetBkgndColor(GetSysColor(COLOR_3DFACE));
        return edit;
    }
};

void Describe(benchmark::State& state, std::vector<uint32_t> classes) {
    std::unique_ptr<TGdbObject> object = LongestDescribed(std::move(classes));
    if (!object) {
        state.SkipWithError("the NOAA cells are not in ../shared/data/s57");
        return;
    }
    Viewer viewer;
    std::unique_ptr<TRichEdit> edit = viewer.NewEdit();
    for (auto _ : state) {
        FillObjectRichEdit(object.get(), *edit);
        viewer.system.PumpUntilIdle();
    }
    state.counters["bytes"] = static_cast<double>(BuildObjectInfoDocument(*object).size());
    state.SetItemsProcessed(state.iterations());
}

void BM_LargestStructureDocument(benchmark::State& state) { Describe(state, {185, 188}); }
void BM_GenericDocument(benchmark::State& state) { Describe(state, {176}); }

// A click: the viewer of the current object goes, a new one is made and filled and painted.
void BM_PanelReplacedByTheNextObject(benchmark::State& state) {
    std::unique_ptr<TGdbObject> structure = LongestDescribed({185, 188});
    std::unique_ptr<TGdbObject> wreck = LongestDescribed({176});
    if (!structure || !wreck) {
        state.SkipWithError("the NOAA cells are not in ../shared/data/s57");
        return;
    }
    Viewer viewer;
    std::unique_ptr<TRichEdit> edit;
    bool odd = false;
    for (auto _ : state) {
        edit.reset();
        edit = viewer.NewEdit();
        FillObjectRichEdit(odd ? structure.get() : wreck.get(), *edit);
        viewer.system.PumpUntilIdle();
        odd = !odd;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_LargestStructureDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenericDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelReplacedByTheNextObject)->Unit(benchmark::kMicrosecond);

}  // namespace
