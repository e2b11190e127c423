#include "src/zev/DeferredProfileWriter.h"

#include "platform/win32/kernel/AtomicFile.h"
#include "platform/win32/kernel/Profile.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace {

std::string Value(const std::string& file, const char* key) {
    char value[64] = "";
    GetPrivateProfileString("S", key, "", value, sizeof value, file.c_str());
    return value;
}

// The working directory of the moment a value is set names its file: a later change of the
// directory, before the worker has saved, must not carry the value into another file.
TEST(DeferredProfileWriterTest, TheFileIsTheOneNamedWhenTheValueWasSet) {
    TempDirectory first, second;
    const auto previous = std::filesystem::current_path();
    TDeferredProfileWriter writer;
    std::filesystem::current_path(first.Path());
    writer.Set(".\\SETTINGS.INI", "S", {{"Key", "1"}});
    std::filesystem::current_path(second.Path());
    writer.Set(".\\SETTINGS.INI", "S", {{"Other", "2"}});
    writer.Flush();
    std::filesystem::current_path(previous);
    EXPECT_EQ(Value(first / "SETTINGS.INI", "Key"), "1");
    EXPECT_EQ(Value(first / "SETTINGS.INI", "Other"), "");
    EXPECT_EQ(Value(second / "SETTINGS.INI", "Other"), "2");
}

// Keys set together are one save, and the last value of a key set twice is the one kept;
// values pending when the writer goes are saved before it has gone.
TEST(DeferredProfileWriterTest, KeysSetTogetherAreOneSaveAndTheLastValueWins) {
    TempDirectory folder;
    const std::string file = folder / "SETTINGS.INI";
    std::atomic<int> saves{0};
    AtomicFileFaults::Install([&](AtomicFileFaults::Step step) {
        if (step == AtomicFileFaults::Step::Rename)
            ++saves;
        return true;
    });
    {
        TDeferredProfileWriter writer;
        writer.Set(file.c_str(), "S", {{"Scale", "12000.000000"}, {"Level", "6"}});
        writer.Flush();
        EXPECT_EQ(saves.load(), 1);
        writer.Set(file.c_str(), "S", {{"Level", "5"}});
        writer.Set(file.c_str(), "S", {{"Level", "4"}});
    }
    AtomicFileFaults::Install({});
    EXPECT_EQ(Value(file, "Scale"), "12000.000000");
    EXPECT_EQ(Value(file, "Level"), "4");
}

} // namespace
