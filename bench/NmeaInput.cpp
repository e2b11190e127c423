// NMEA input throughput: sentences per second through the assembler, the handlers and the
// navigation server (with the own-vessel distribution), against reading the same bytes from
// memory. The log is a real boat's full instrument mix.
#include "src/navigation/NmeaAssembler.h"
#include "src/navigation/NmeaNaviThread.h"
#include "src/navigation/OwnVessel.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string& Log() {
    static const std::string text = [] {
        std::ifstream in(ZEV_SOURCE_DIR "/../shared/data/nmea/gpsd/bundg_zeus_9.log", std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }();
    return text;
}

std::size_t SentenceCount() {
    std::size_t count = 0;
    for (char c : Log())
        count += c == '$';
    return count;
}

void BM_ReadBytesFromMemory(benchmark::State& state) {
    const std::string& log = Log();
    if (log.empty()) {
        state.SkipWithError("the shared NMEA logs are not here");
        return;
    }
    for (auto _ : state) {
        unsigned sum = 0;
        for (char c : log)
            sum ^= static_cast<unsigned char>(c & 0x7F); // what the assembler does to every byte at least
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * SentenceCount()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
}
BENCHMARK(BM_ReadBytesFromMemory);

void BM_AssembleAndCheck(benchmark::State& state) {
    const std::string& log = Log();
    if (log.empty()) {
        state.SkipWithError("the shared NMEA logs are not here");
        return;
    }
    NVS::TNmeaAssembler assembler;
    NVS::TNmeaSentence sentence;
    for (auto _ : state) {
        int complete = 0;
        for (char c : log)
            complete += assembler.PutChar(static_cast<BYTE>(c), sentence) == NVS::TNmeaAssembler::COMPLETE;
        benchmark::DoNotOptimize(complete);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * SentenceCount()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
}
BENCHMARK(BM_AssembleAndCheck);

// Assembler, dispatch to the handlers, the sources and the own-vessel record, as the NMEA
// navigation thread does for every sentence (in this thread, without the queue).
void BM_HandlersAndServer(benchmark::State& state) {
    const std::string& log = Log();
    if (log.empty()) {
        state.SkipWithError("the shared NMEA logs are not here");
        return;
    }
    std::string ini = (std::filesystem::temp_directory_path() / "zev-bench-nmea.ini").string();
    std::ofstream(ini) << "[TALKERS]\nGP=NA,P|4,RMC,GLL,VTG,HDT\nSD=NA|2,HDG,VHW\n";
    NVS::StartDistribution();
    {
        NVS::TNmeaNaviThread thread(ini.c_str(), NVS::TThreadStart::Manual);
        NVS::TNmeaAssembler assembler;
        NVS::TNmeaSentence sentence;
        for (auto _ : state) {
            for (char c : log)
                if (assembler.PutChar(static_cast<BYTE>(c), sentence) != NVS::TNmeaAssembler::NONE)
                    thread.Handle(sentence);
        }
        TOwnVessel copy;
        copy.Update();
        benchmark::DoNotOptimize(copy.position.value);
    }
    NVS::StopDistribution();
    std::filesystem::remove(ini);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * SentenceCount()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
}
BENCHMARK(BM_HandlersAndServer);

} // namespace
