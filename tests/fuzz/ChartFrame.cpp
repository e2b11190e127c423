// Chart cells drawn and searched: any file is refused at open, or it is drawn and searched as
// ChartFrameChecks.h tells.
#include "tests/fuzz/ChartCells.h"
#include "tests/fuzz/ChartFrameChecks.h"

namespace {

ZEV_FUZZ_SEEDS(ChartCells::Seeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ChartFrameChecks::Prepare();
    const ChartCells::TOpenedCell cell = ChartCells::OpenCell(data, size);
    if (cell.db)
        ChartFrameChecks::DrawAndSearch(cell);
    return 0;
}
