// Profile functions: reading every key of a 200-key settings file, one GetPrivateProfileString
// per key as the system's settings readers do; and one write that rewrites the file.
#include "platform/win32/kernel/Profile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int kKeys = 200;

struct SettingsFile {
    SettingsFile() {
        path = (std::filesystem::temp_directory_path() / ("zev-bench-" + std::to_string(::getpid()) + ".ini")).string();
        std::ofstream out(path, std::ios::binary);
        out << "; settings for the benchmark\r\n";
        for (int section = 0; section < 10; ++section) {
            out << "[Section" << section << "]\r\n";
            for (int key = 0; key < kKeys / 10; ++key)
                out << "Key" << key << " = \"value " << section * 100 + key << "\"\r\n";
            out << "\r\n";
        }
        out.close();
        // A settings file as the program meets it: written long before it is read.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    ~SettingsFile() { std::remove(path.c_str()); }
    std::string path;
};

void BM_ReadEveryKeyOf200(benchmark::State& state) {
    SettingsFile file;
    char buffer[64];
    char section[16], key[16];
    for (auto _ : state) {
        for (int i = 0; i < kKeys; ++i) {
            std::snprintf(section, sizeof section, "Section%d", i / 20);
            std::snprintf(key, sizeof key, "Key%d", i % 20);
            benchmark::DoNotOptimize(GetPrivateProfileString(section, key, "", buffer, sizeof buffer, file.path.c_str()));
        }
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_ReadEveryKeyOf200)->Unit(benchmark::kMillisecond);

void BM_WriteOneKeyOf200(benchmark::State& state) {
    SettingsFile file;
    int value = 0;
    for (auto _ : state)
        WriteProfileInt("Section5", "Key7", ++value, file.path.c_str());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteOneKeyOf200)->Unit(benchmark::kMicrosecond);

} // namespace
