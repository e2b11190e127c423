// Logbook files the reader once took at their word: positions past a pole, written as the
// logbook writes any position.
#include "tests/fuzz/FuzzInputs.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/log/LogFixtures.h"

namespace {

std::vector<TFuzzInput> Reproducers() {
    TempDirectory dir;
    const std::string path = dir / "day.lbk";
    CreateLogFile(path.c_str());
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFilePointer(file, 0, nullptr, FILE_END);
    TLog log;
    TLogEvent* north = FullEvent(kLogWatch, 1000, "north");
    north->position = {12345, kMaxLatitudeNrm + 0x02000000};
    log.Add(north);
    TLogEvent* south = FullEvent(kLogWatch, 1060, "south");
    south->position = {-12345, -kMaxLatitudeNrm - 0x01000000};
    log.Add(south);
    log.WritePage(file);
    CloseHandle(file);
    return {{"past-the-pole", dir.Read("day.lbk")}};
}
ZEV_FUZZ_REPRODUCERS(Reproducers);

} // namespace
