// The engine's tide data: loaded once at start-up from the tide data file that the chart
// dictionary file names, released at shut-down. While loaded, the station list is immutable:
// painter threads call TD_GetNumPorts and TD_GetTidePoint without locks while the GUI thread
// predicts. TD_DoneTides must only run when no other thread reads the stations any more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Longest station name in bytes, its terminating NUL included (longer names are cut).
constexpr int TD_MAX_PORT_NAME = 90;

// One offered tide station. Names are ISO 8859-1, as in the tide data file.
struct IndexFileStruct {
    std::int16_t kind;      // 1 reference station, 2 subordinate station
    std::int16_t latArcMin; // whole minutes of arc, north positive
    std::int16_t lonArcMin; // whole minutes of arc, east positive
    std::int16_t spare;     // 0
    std::int32_t record;    // record number in the tide data file
    char name[TD_MAX_PORT_NAME];
};
static_assert(offsetof(IndexFileStruct, latArcMin) == 2 && offsetof(IndexFileStruct, lonArcMin) == 4);

// Loads the tide data named by the dictionary file (its TIDEDATA line). Returns 0 when the data
// are loaded (also when they already were), -1 when they cannot be; the reason goes to the log.
int TD_LoadDataFiles(const char* dictionaryFile);
// Releases the loaded tide data; nothing happens when none are loaded.
void TD_DoneTides();
// Number of offered stations; 0 when no data are loaded.
int TD_GetNumPorts();
// Copies station index (0 .. TD_GetNumPorts() - 1) into record and returns 0; returns -1 and
// leaves record alone when the index is out of range or no data are loaded.
int TD_GetTidePoint(int index, IndexFileStruct* record);

// Where loading reports the stations it leaves out and why (one line each) with the tide data
// file: every line to the standard error stream while no writer is set.
using TD_LogWriter = void (*)(const std::vector<std::string>& lines, const std::string& file);
void TD_SetLogWriter(TD_LogWriter writer);

// The lines of a load's report with the stations not offered folded into one line giving their
// count, the file and the first `named` of them.
std::vector<std::string> TD_CondensedLog(const std::vector<std::string>& lines, const std::string& file,
                                         std::size_t named);
