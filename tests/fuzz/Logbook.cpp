// Logbook data files: any file loads as far as its last whole record or is refused with the
// logbook's error, and what loaded is a list in time order, newest first, all of it saved, its
// positions on the globe or marked as none.
#include "src/log/Log.h"
#include "src/log/LogDataFile.h"
#include "tests/fuzz/FuzzInputs.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/log/LogFixtures.h"

#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

const TempDirectory& Scratch() {
    static TempDirectory dir;
    return dir;
}

// A data file of pages of the given events, one page per group, as the archiving thread writes it.
std::string DataFile(const std::vector<std::vector<TLogEvent*>>& pages) {
    const std::string path = Scratch() / "seed.lbk";
    std::remove(path.c_str());
    CreateLogFile(path.c_str());
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFilePointer(file, 0, nullptr, FILE_END);
    TLog log;
    for (const auto& page : pages) {
        for (TLogEvent* event : page)
            log.Add(event);
        if (!log.WritePage(file))
            std::abort();
        log.MarkSaved();
    }
    CloseHandle(file);
    return Scratch().Read("seed.lbk");
}

std::vector<TFuzzInput> Seeds() {
    TLogEvent* lost = FullEvent(kLogWatch, 1120, "no fix");
    lost->position.lat = kLogNoPositionLat;
    return {{"signature", DataFile({})},
            {"two-pages", DataFile({{FullEvent(kLogStart, 1000, "start"), FullEvent(kLogWatch, 1060, ""), lost},
                                    {FullEvent(kLogManOverBoard, 1180, "Man over board at the stern, all hands")}})},
            {"voyage", DataFile({{FullEvent(kLogStart, 1767225600, "Kiel"), FullEvent(kLogFixedPoint, 1767229200, "")},
                                 {FullEvent(kLogInterrupt, 1767232800, "")},
                                 {FullEvent(kLogContinue, 1767236400, "after the lock"),
                                  FullEvent(kLogFinish, 1767240000, "Brunsbuettel")}})}};
}
ZEV_FUZZ_SEEDS(Seeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Scratch().Write("fuzz.lbk", std::string(reinterpret_cast<const char*>(data), size));
    TLog log;
    try {
        LoadLogFile((Scratch() / "fuzz.lbk").c_str(), log);
    } catch (const char*) {
    } catch (const std::exception&) {
    } catch (int) {
    }
    for (TLogEvent* e = log.head(); e; e = e->nextItem()) {
        if (e->nextItem() && e->time.Seconds() < e->nextItem()->time.Seconds())
            std::abort();
        if (!IsLatitude(e->position.lat) && e->position.lat != kLogNoPositionLat)
            std::abort(); // a position past a pole is no place
    }
    if (log.UnsavedCount() != 0)
        std::abort();
    return 0;
}
