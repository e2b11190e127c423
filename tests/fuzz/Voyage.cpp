// Voyage files: any bytes are refused or read to a plan whose stored fields, written again, read
// back the same.
#include "src/rps/RouteFiles.h"
#include "src/rps/VoyagePlan.h"
#include "tests/fuzz/FuzzInputs.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <cstdlib>

namespace {

// One folder is made at first use and shared by the seeds and every run, so each input overwrites
// the files of the one before.
const TempDirectory& Scratch() {
    static TempDirectory dir;
    return dir;
}

// The round trip is judged by this text alone: a field left out here could change between the two
// reads unnoticed.
std::string Fields(const TVoyagePlan& plan) {
    return plan.m_routeName + "|" + std::to_string(plan.m_endIndex) + "|" + std::to_string(plan.m_startTime.Seconds()) +
           "|" + std::to_string(plan.m_eta.Seconds()) + "|" + std::to_string(plan.m_reversed) + "|" + plan.m_remark;
}

std::vector<TFuzzInput> Seeds() {
    std::vector<TFuzzInput> seeds;
    struct Stored {
        const char* route;
        std::int32_t endIndex;
        TTime::ClockTy start, eta;
        std::uint32_t reversed;
        const char* remark;
    };
    // These cover an end index of -1 with empty texts and zero times, a passed arrival, and an
    // arrival 100,000 s (27 h 46 min 40 s) after the start.
    const Stored plans[] = {{"Kiel", 2, 1767225600, TTime::Passed, 1, "night passage"},
                            {"", -1, 0, 0, 0, ""},
                            {"Cape Town to Durban", 40, 1893456000, 1893556000, 0, "keep 5 nm off"}};
    int n = 0;
    for (const Stored& s : plans) {
        TVoyagePlan plan;
        plan.m_routeName = s.route;
        plan.m_endIndex = s.endIndex;
        plan.m_startTime = TTime(s.start);
        plan.m_eta = TTime(s.eta);
        plan.m_reversed = s.reversed;
        plan.m_remark = s.remark;
        if (RouteFiles::WriteVoyage(Scratch() / "seed", plan).IsError())
            std::abort();
        // The next plan overwrites "seed", so its bytes are taken now.
        seeds.push_back({"voyage-" + std::to_string(n++), Scratch().Read("seed")});
    }
    return seeds;
}
ZEV_FUZZ_SEEDS(Seeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Scratch().Write("voyage", std::string(reinterpret_cast<const char*>(data), size));
    auto read = RouteFiles::ReadVoyage(Scratch() / "voyage");
    if (read.IsError())
        return 0;
    const TVoyagePlan& plan = **read;
    // Once a plan has been read, failing to write it is a finding, not a refusal.
    if (RouteFiles::WriteVoyage(Scratch() / "again", plan).IsError())
        std::abort();
    auto back = RouteFiles::ReadVoyage(Scratch() / "again");
    // Fields are compared, not bytes, so an input may be laid out differently from what the writer
    // produces.
    if (back.IsError() || Fields(**back) != Fields(plan))
        std::abort();
    return 0;
}
