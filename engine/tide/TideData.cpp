/*
 * Owns the one loaded set of tide data: the station list together with the open file it came from.
 * A load goes from the dictionary file to the tide data path, the opened file and the built index,
 * and only then is its address published for the station getters. Those getters work from the
 * published pointer alone, while loading and releasing take turns under a mutex.
 */
#include "engine/tide/TideData.h"

#include "engine/tide/LoadedTideData.h"
#include "engine/tide/TideDataPath.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace tide {

namespace {

std::mutex s_loadLock; // serialises loading and releasing
std::unique_ptr<LoadedTideData> s_loaded;
// What readers see; set after the data are complete and cleared before they are freed.
std::atomic<const LoadedTideData*> s_published{nullptr};

std::atomic<TD_LogWriter> s_logWriter{nullptr};

void writeLog(const std::string& line) {
    std::fprintf(stderr, "tide data: %s\n", line.c_str());
}

// Builds into local objects, so a failure at either step returns its error and leaves s_loaded and
// s_published as they were.
ErrorOr<std::unique_ptr<LoadedTideData>> load(const char* dictionaryFile) {
    if (dictionaryFile == nullptr)
        return Error("no dictionary file given");
    auto path = readTideDataPath(dictionaryFile);
    if (!path)
        return path.GetError();
    auto file = TcdFile::open(path.Value());
    if (!file)
        return file.GetError();
    std::vector<std::string> log;
    auto loaded = std::make_unique<LoadedTideData>();
    loaded->stations = StationIndex::build(file.Value()->readStations(log), log);
    // The pointer is read once, so a concurrent TD_SetLogWriter cannot change it between test and
    // call. The writer runs while s_loadLock is held and must not call TD_LoadDataFiles or
    // TD_DoneTides.
    if (TD_LogWriter writer = s_logWriter.load())
        writer(log, path.Value());
    else
        for (const std::string& line : log)
            writeLog(line);
    writeLog(path.Value() + ": " + std::to_string(loaded->stations.size()) + " stations");
    loaded->file = file.ReleaseValue();
    return loaded;
}

} // namespace

const LoadedTideData* loadedTideData() {
    // Pairs with the release store in TD_LoadDataFiles: a reader that sees the pointer also sees
    // the finished data behind it.
    return s_published.load(std::memory_order_acquire);
}

} // namespace tide

int TD_LoadDataFiles(const char* dictionaryFile) {
    using namespace tide;
    std::lock_guard lock(s_loadLock);
    // The argument is not looked at here, so another dictionary file takes effect only after
    // TD_DoneTides.
    if (s_loaded)
        return 0;
    auto loaded = load(dictionaryFile);
    if (!loaded) {
        writeLog("not loaded: " + loaded.ErrorMessage());
        return -1;
    }
    s_loaded = loaded.ReleaseValue();
    s_published.store(s_loaded.get(), std::memory_order_release);
    return 0;
}

void TD_DoneTides() {
    using namespace tide;
    std::lock_guard lock(s_loadLock);
    s_published.store(nullptr, std::memory_order_release);
    s_loaded.reset();
}

int TD_GetNumPorts() {
    const tide::LoadedTideData* loaded = tide::loadedTideData();
    return loaded ? loaded->stations.size() : 0;
}

int TD_GetTidePoint(int index, IndexFileStruct* record) {
    const tide::LoadedTideData* loaded = tide::loadedTideData();
    if (loaded == nullptr || record == nullptr || index < 0 || index >= loaded->stations.size())
        return -1;
    *record = loaded->stations.at(index).point;
    return 0;
}

void TD_SetLogWriter(TD_LogWriter writer) {
    tide::s_logWriter.store(writer);
}

// Other lines keep their order and the summary goes last. With file "f", named 2 and stations A, B
// and C left out, it reads "f: 3 stations not offered (A, B, ...)".
std::vector<std::string> TD_CondensedLog(const std::vector<std::string>& lines, const std::string& file,
                                         std::size_t named) {
    constexpr const char* kNotOffered = " is not offered: ";
    std::vector<std::string> condensed;
    std::vector<std::string> stations; // the stations not offered, by name and record
    for (const std::string& line : lines) {
        const std::size_t cut = line.find(kNotOffered);
        if (cut == std::string::npos)
            condensed.push_back(line);
        else
            stations.push_back(line.substr(0, cut));
    }
    if (stations.empty())
        return condensed;
    std::string summary = file + ": " + std::to_string(stations.size()) + " stations not offered (";
    for (std::size_t i = 0; i < stations.size() && i < named; ++i)
        summary += (i > 0 ? ", " : "") + stations[i];
    summary += stations.size() > named ? ", ...)" : ")";
    condensed.push_back(summary);
    return condensed;
}
