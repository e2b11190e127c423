/*
 * Builds an index from hand-made stations and checks which ones it offers, what it logs about the
 * others and how lookup by whole arc minutes behaves. The helpers make valid stations, and the
 * tests then spoil single properties, so each rejection has one cause. A second test covers names
 * longer than the fixed-size record.
 */
#include "engine/tide/StationIndex.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

tide::TcdStation station(std::int32_t record, const char* name, double latDeg, double lonDeg) {
    tide::TcdStation s;
    s.record = record;
    s.isReference = true;
    s.isTide = true;
    s.latDeg = latDeg;
    s.lonDeg = lonDeg;
    s.name = name;
    s.zoneName = ":America/New_York";
    return s;
}

// Stays a tide station, since only the reference flag is cleared; the reference is given by record
// number.
tide::TcdStation subordinate(std::int32_t record, const char* name, double latDeg, double lonDeg,
                             std::int32_t reference) {
    tide::TcdStation s = station(record, name, latDeg, lonDeg);
    s.isReference = false;
    s.referenceRecord = reference;
    return s;
}

// Matches part of a line, so a test can check just the station's name or the full reason.
bool logMentions(const std::vector<std::string>& log, const std::string& text) {
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST(StationIndex, OffersTideStationsOnceEachMinute) {
    // Positions are rounded, not truncated: -80.2451 * 60 = -4814.7 becomes -4815, so record 1
    // lands on Harbour's minute.
    std::vector<tide::TcdStation> stations = {
        station(0, "Harbour", 32.5, -80.25),            // 1950', -4815'
        station(1, "Harbour again", 32.5049, -80.2451), // the same minutes: hidden, said in the log
        station(2, "Current", 33.0, -80.0),
        subordinate(3, "Creek", 32.6, -80.1, 0),
        subordinate(4, "Orphan", 32.7, -80.1, 99),      // no such reference
        subordinate(5, "On a current", 32.8, -80.1, 2), // reference is a current station
        station(6, "Local phases", 34.0, -80.0),
        station(7, "Date line west", 10.0, 180.0),
        station(8, "Date line east", 10.0, -180.0),      // the same meridian
        subordinate(9, "Beside hidden", 32.9, -80.1, 1), // reference hidden by position, still usable
    };
    // The helper sets the tide flag on every station, so the current station must be marked here,
    // before the build.
    stations[2].isTide = false;
    stations[6].phasesReferToUtc = false;
    std::vector<std::string> log;
    const tide::StationIndex index = tide::StationIndex::build(stations, log);

    std::vector<std::string> names;
    for (int i = 0; i < index.size(); ++i)
        names.push_back(index.at(i).point.name);
    // Beside hidden survives although its reference, record 1, is not offered: references are
    // looked up among all the input stations.
    EXPECT_EQ(names, (std::vector<std::string>{"Harbour", "Creek", "Date line west", "Beside hidden"}));
    EXPECT_TRUE(logMentions(log, "\"Harbour again\" (record 1) is not offered: \"Harbour\" (record 0)"));
    EXPECT_TRUE(logMentions(log, "\"Orphan\" (record 4) is not offered: its reference station is missing"));
    EXPECT_TRUE(logMentions(log, "\"On a current\""));
    EXPECT_TRUE(logMentions(log, "\"Local phases\""));
    EXPECT_TRUE(logMentions(log, "\"Date line east\""));
    // A current station is left out without a log line, unlike the rejected tide stations.
    EXPECT_FALSE(logMentions(log, "\"Current\""));

    const tide::TideStation* harbour = index.find(1950, -4815);
    ASSERT_NE(harbour, nullptr);
    EXPECT_EQ(harbour->point.kind, 1);
    EXPECT_EQ(harbour->point.record, 0);
    // Creek lies at 32.6 * 60 = 1956 and -80.1 * 60 = -4806.
    const tide::TideStation* creek = index.find(1956, -4806);
    ASSERT_NE(creek, nullptr);
    EXPECT_EQ(creek->point.kind, 2);
    EXPECT_EQ(creek->referenceRecord, 0);
    EXPECT_NE(index.find(600, -10800), nullptr);
    // Both signs of the 180 degree meridian (180 * 60 = 10800) must reach the same entry.
    EXPECT_EQ(index.find(600, 10800), index.find(600, -10800));
    // One minute off finds nothing: lookup is exact, not nearest.
    EXPECT_EQ(index.find(1950, -4814), nullptr);
    EXPECT_EQ(index.find(1980, -4800), nullptr); // the current station
}

TEST(StationIndex, LongNamesAreCutInsideTheRecord) {
    const std::string longName(200, 'x');
    std::vector<std::string> log;
    const auto index = tide::StationIndex::build({station(0, longName.c_str(), 1.0, 1.0)}, log);
    ASSERT_EQ(index.size(), 1);
    // One byte of the name field is kept for the terminating null.
    EXPECT_EQ(std::string(index.at(0).point.name), longName.substr(0, TD_MAX_PORT_NAME - 1));
}

} // namespace
