// The S-57 import from the features on: any list of features as the GDAL reader hands them to the
// cell builder (attribute values of every type, in and out of range, empty and huge lists;
// geometries of no, one and a million points, coordinates that are NaN or off the earth, rings
// that do not close; master and slave links that lead anywhere) becomes a cell that the writer
// refuses with an error, or one that the chart database opens, draws and searches. A cell the
// importer writes and the program then refuses would leave the chart without it.
//
// Input: a few bytes of the data set's fields, then features until the bytes end (S57Grammar.h).
#include "engine/chart/CellFile.h"
#include "tests/fuzz/ChartCells.h"
#include "tests/fuzz/ChartFrameChecks.h"
#include "tests/fuzz/S57Grammar.h"
#include "tools/chart-import/CellBuilder.h"

#include <cstdio>
#include <cstdlib>

namespace {

ZEV_FUZZ_SEEDS(S57Grammar::Seeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ChartFrameChecks::Prepare();
    const TS57Cell source = S57Grammar::Decode(data, size);
    TImportReport report;
    TCellBuilder builder(ChartCells::Dictionary(), report);
    for (const TS57Feature& feature : source.Features)
        builder.Add(feature);
    const TCellData cell = builder.Finish(source);
    auto bytes = TCellWriter::Serialize(cell);
    if (!bytes)
        return 0; // reported by name, and the cell skipped: the others are still imported
    const std::string& written = bytes.Value();
    const auto* writtenBytes = reinterpret_cast<const std::uint8_t*>(written.data());
    if (auto checked = TCellFile::FromBytes(writtenBytes, written.size(), "imported"); !checked) {
        std::fprintf(stderr, "the importer wrote a cell the chart database refuses: %s\n",
                     checked.ErrorMessage().c_str());
        std::abort();
    }
    const ChartCells::TOpenedCell opened = ChartCells::OpenCell(writtenBytes, written.size());
    if (opened.db)
        ChartFrameChecks::DrawAndSearch(opened);
    return 0;
}
