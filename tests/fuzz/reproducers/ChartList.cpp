// Catalogues whose header announces more charts than the file holds: every level at 65,535 with no
// record (the catalogue allocated about 14 MB and scanned zero-filled entries), and a file cut
// inside its second record.
#include "engine/chart/ChartList.h"
#include "tests/fuzz/FuzzInputs.h"

#include <cstdlib>

namespace {

std::vector<TFuzzInput> Reproducers() {
    auto empty = ChartList::Serialize({});
    TChartListEntry entry;
    entry.Level = 6;
    entry.Bounds = {CellPlane::FromDegrees(10, 50).x, CellPlane::FromDegrees(10, 50).y,
                    CellPlane::FromDegrees(11, 51).x, CellPlane::FromDegrees(11, 51).y};
    entry.Scale = 12000;
    entry.Name = "FUZZHARB";
    auto two = ChartList::Serialize({entry, entry});
    if (!empty || !two)
        std::abort();
    std::string full = empty.Value();
    for (std::size_t i = 0; i < 12; ++i)
        full[i] = '\xFF';
    std::string cut = two.Value();
    cut.resize(cut.size() - 10);
    return {{"counts-without-records", full}, {"cut-record", cut}};
}
ZEV_FUZZ_REPRODUCERS(Reproducers);

} // namespace
