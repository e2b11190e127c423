/*
 * Parses single NMEA sentences and checks what each handler stores in its source: position,
 * course, speed, heading and log speed, with bits that say which are valid. The fixture owns one
 * source and a client that counts its publications; Parse makes a handler for a formatter and lets
 * it write into that source. Magnetic headings also need a variation object, which RMC and RMA
 * handlers fill and HDM and HDG handlers read, so there the order of sentences matters. The last
 * tests compare recorded sentences with the JSON reports that gpsd gave for them.
 */
#include "src/navigation/NmeaHandlers.h"

#include "src/navigation/NaviAid.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviData.h"
#include "tests/src/navigation/NmeaLogs.h"

#include <cmath>
#include "tests/support/SharedData.h"
#include <gtest/gtest.h>
#include <numbers>

namespace {

using namespace NVS;

// Positions are 32-bit integers with 2^31 units for 180 degrees. One unit is about 8.4e-8 degrees,
// so the tolerance of 1e-7 used below is little more than one unit.
constexpr double kUnitsPerDegree = 2147483648.0 / 180.0;
double Degrees(std::int32_t units) {
    return units / kUnitsPerDegree;
}
double RadToDeg(double rad) {
    return rad * 180.0 / std::numbers::pi;
}

// Counts the publications of one source and keeps the update bits of the latest.
struct Published {
    int count = 0;
    DWORD lastUpdated = 0;
    TNaviSource* source = nullptr;
    void OnData(DWORD, TData* record) {
        // The client is registered for a kind of record and not for one source, so records of
        // other sources are left out here.
        if (record->Source() != source)
            return;
        ++count;
        // Read during the call, so it holds the bits as they stood at the moment of publication.
        lastUpdated = source->params.updated;
    }
};

class Handler : public ::testing::Test {
protected:
    // The source is set before the client is registered, so no call can find it null.
    Handler() : source(TalkerCode("GP"), "GP0", false) {
        published.source = &source;
        RegisterClient(BindClient<&Published::OnData>(&published), NK_SOURCE);
    }
    // Binds the same method and object as the constructor, so that the same client is removed. It
    // must go while published still exists, because the binding points into this fixture.
    ~Handler() override { UnregisterClient(BindClient<&Published::OnData>(&published), 0); }

    // Makes a new handler in place of the last one and gives it the tick before parsing, since the
    // tick is stored with the position. Values already in the source stay there unless the test
    // clears them.
    int Parse(const char* formatter, const std::string& text, DWORD tick = 5000) {
        handler = CreateNmeaHandler(formatter, &source);
        handler->tick = tick;
        return handler->Parse(text);
    }
    // Keeps the handler of the last Parse with its tick and fields, so Parse must have been called
    // before.
    int ParseAgain(const std::string& text) { return handler->Parse(text); }

    TNaviSource source;
    Published published;
    // Declared after the source it points to, so it is destroyed first.
    std::unique_ptr<TNmeaData> handler;
};

TEST_F(Handler, RmcStoresPositionCourseAndSpeed) {
    EXPECT_EQ(Parse("RMC", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"), NMEA_PARSED);
    const TNaviParams& p = source.params;
    EXPECT_EQ(p.valid, NP_POSITION | NP_COURSE | NP_SPEED);
    // The source was empty before, so what is valid and what was just updated are the same.
    EXPECT_EQ(p.updated, p.valid);
    // The field packs degrees and minutes: 4807.038 is 48 degrees and 7.038 minutes, or 48.1173
    // degrees.
    EXPECT_NEAR(Degrees(p.position.lat), 48 + 7.038 / 60, 1e-7);
    EXPECT_NEAR(Degrees(p.position.lon), 11 + 31.0 / 60, 1e-7);
    EXPECT_FLOAT_EQ(p.speedKn, 22.4f);
    EXPECT_NEAR(RadToDeg(p.courseRad), 84.4, 1e-5);
    EXPECT_EQ(p.positionTick, 5000u);
    auto& rmc = static_cast<T__RMC&>(*handler);
    // The date has a two-digit year: 94 becomes 1994, and 05 in the second sentence below becomes
    // 2005.
    EXPECT_EQ(rmc.time.wYear, 1994);
    EXPECT_EQ(rmc.time.wHour, 12);
    EXPECT_FLOAT_EQ(rmc.variationDeg, -3.1f); // west is negative
    // One sentence gives one publication, although it stored three items.
    EXPECT_EQ(published.count, 1);

    ParseAgain("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230305,003.1,E");
    EXPECT_EQ(rmc.time.wYear, 2005);
    EXPECT_FLOAT_EQ(rmc.variationDeg, 3.1f);
}

TEST_F(Handler, VoidOrEmptyStatusPublishesNothingUpdated) {
    // Fills the source first. The two sentences below carry another position, course and speed, so
    // a value taken from them by mistake would show.
    Parse("RMC", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    TNaviParams before = source.params;
    for (const char* text : {"$GPRMC,123520,V,4900.000,N,01200.000,E,001.0,001.0,230394,,",
                             "$GPRMC,123521,,4900.000,N,01200.000,E,001.0,001.0,230394,,"}) {
        SCOPED_TRACE(text);
        ParseAgain(text);
        EXPECT_EQ(handler->mask, 0x01u);
        EXPECT_EQ(source.params.position, before.position);
        EXPECT_EQ(source.params.valid, before.valid);
        EXPECT_EQ(published.lastUpdated, 0u); // published, with nothing updated
    }
    // The good sentence and the two without a valid status each published once.
    EXPECT_EQ(published.count, 3);
}

// One sentence with its expected result. Only the values whose bit is set in valid are compared,
// so the others may stay zero.
struct Row {
    const char* name;
    const char* formatter;
    const char* text;
    int result;
    DWORD valid = 0; // source items stored
    double latDeg = 0, lonDeg = 0, courseDeg = 0, speedKn = 0, headingDeg = 0, logKn = 0;
};

constexpr const char* kRmcWest = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W";
// Carries 5.0 degrees east, unlike the 3.1 west above, so a variation taken from a void fix would
// be noticed.
constexpr const char* kRmcVoid = "$GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,005.0,E";
constexpr const char* kRmcNoVariation = "$GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,,";
constexpr const char* kRmaEast = "$LCRMA,A,4807.038,N,01131.000,E,,,022.4,084.4,002.5,E";

// South and west are negative. HDG adds deviation and variation to the reading, east positive:
// 101.1 + 2.0 - 5.1 = 98.0, and 359.0 + 3.0 wraps to 2.0. Speed in km/h counts only without knots:
// 18.52 / 1.852 = 10. A latitude of exactly 90 is accepted, but 60 minutes are not. A bad field
// ends the parsing without undoing what was stored, so the bad course leaves position and speed
// valid. HDM parses well here but stores nothing, as these handlers have no variation object.
const Row kRows[] = {
    {"gll old form without status", "GLL", "$GPGLL,4916.45,N,12311.12,W", NMEA_PARSED, NP_POSITION,
     49 + 16.45 / 60, -(123 + 11.12 / 60)},
    {"gll void", "GLL", "$GPGLL,4916.45,N,12311.12,W,225444,V", NMEA_PARSED, 0},
    {"gll south east", "GLL", "$GPGLL,3352.1200,S,15112.5000,E,010203,A", NMEA_PARSED, NP_POSITION,
     -(33 + 52.12 / 60), 151 + 12.5 / 60},
    {"hdt", "HDT", "$HEHDT,359.9,T", NMEA_PARSED, NP_HEADING, 0, 0, 0, 0, 359.9},
    {"hdt empty", "HDT", "$IIHDT,,T", NMEA_LAST_EMPTY, 0},
    {"vhw km/h only", "VHW", "$VWVHW,,T,,M,,N,18.52,K", NMEA_PARSED, NP_LOGSPEED, 0, 0, 0, 0, 0, 10.0},
    {"vhw knots and heading", "VHW", "$SDVHW,231.0,T,229.7,M,5.0,N,9.3,K", NMEA_PARSED,
     NP_HEADING | NP_LOGSPEED, 0, 0, 0, 0, 231.0, 5.0},
    {"vtg both speeds", "VTG", "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", NMEA_PARSED, NP_COURSE | NP_SPEED, 0,
     0, 54.7, 5.5},
    {"latitude letter X skipped", "RMC", "$GPRMC,123519,A,4807.038,X,01131.000,E,022.4,084.4,230394,003.1,W",
     NMEA_PARSED, NP_COURSE | NP_SPEED, 0, 0, 84.4, 22.4},
    {"letter in course ends with bad, earlier fields kept", "RMC",
     "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4x,230394,003.1,W", NMEA_BAD, NP_POSITION | NP_SPEED,
     48 + 7.038 / 60, 11 + 31.0 / 60, 0, 22.4},
    {"latitude above 90", "GLL", "$GPGLL,9100.00,N,01131.000,E,123519,A", NMEA_BAD, 0},
    {"latitude 90 exactly", "GLL", "$GPGLL,9000.00,N,01131.000,E,123519,A", NMEA_PARSED, NP_POSITION, 90,
     11 + 31.0 / 60},
    {"longitude above 180", "GLL", "$GPGLL,4807.038,N,18000.001,E,123519,A", NMEA_BAD, 0},
    {"minutes of 60", "GLL", "$GPGLL,4860.000,N,01131.000,E,123519,A", NMEA_BAD, 0},
    {"longitude minutes of 60", "GLL", "$GPGLL,4807.038,N,01160.000,E,123519,A", NMEA_BAD, 0},
    {"hdg with variation east", "HDG", "$SDHDG,229.8,,,1.3,E", NMEA_PARSED, NP_HEADING, 0, 0, 0, 0, 231.1},
    {"hdg deviation and variation west", "HDG", "$HCHDG,101.1,2.0,E,5.1,W", NMEA_PARSED, NP_HEADING, 0, 0, 0,
     0, 98.0},
    {"hdg wraps through north", "HDG", "$HCHDG,359.0,,,3.0,E", NMEA_PARSED, NP_HEADING, 0, 0, 0, 0, 2.0},
    {"hdg without variation keeps the true heading", "HDG", "$HCHDG,101.1,,,,", NMEA_LAST_EMPTY, 0},
    {"hdg variation without letter", "HDG", "$HCHDG,101.1,,,5.1,", NMEA_BAD, 0},
    {"hdm never overwrites the true heading", "HDM", "$APHDM,218.634,M", NMEA_PARSED, 0},
    {"other formatter", "RMC", "$GPGLL,4916.45,N,12311.12,W", NMEA_BAD, 0},
    {"empty text", "RMC", "", NMEA_BAD, 0},
    {"infinity is no number", "HDT", "$HEHDT,inf,T", NMEA_BAD, 0},
    {"exponent is no number", "HDT", "$HEHDT,1e2,T", NMEA_BAD, 0},
    {"too large for a float", "HDT", "$HEHDT,1000000000000000000000000000000000000000,T", NMEA_BAD, 0},
};

TEST_F(Handler, SentenceTable) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        // Clears the items of the row before, so that valid shows only what this sentence stored.
        source.params = TNaviParams{};
        EXPECT_EQ(Parse(row.formatter, row.text), row.result);
        const TNaviParams& p = source.params;
        EXPECT_EQ(p.valid, row.valid);
        if (row.valid & NP_POSITION) {
            EXPECT_NEAR(Degrees(p.position.lat), row.latDeg, 1e-7);
            EXPECT_NEAR(Degrees(p.position.lon), row.lonDeg, 1e-7);
        }
        if (row.valid & NP_COURSE) {
            EXPECT_NEAR(RadToDeg(p.courseRad), row.courseDeg, 1e-4);
        }
        if (row.valid & NP_SPEED) {
            EXPECT_NEAR(p.speedKn, row.speedKn, 1e-5);
        }
        if (row.valid & NP_HEADING) {
            EXPECT_NEAR(RadToDeg(p.headingRad), row.headingDeg, 1e-4);
        }
        if (row.valid & NP_LOGSPEED) {
            EXPECT_NEAR(p.logSpeedKn, row.logKn, 1e-5);
        }
    }
}

// A magnetic compass (HDM, or HDG without its own variation) gives a true heading once a fix
// has brought the magnetic variation, whatever talker each comes from; before that, none.
TEST_F(Handler, MagneticHeadingsTurnTrueByTheVariationOfTheLastFix) {
    // East is added and west subtracted, then the result is brought into 0 to 360. 218.6 - 3.1 =
    // 215.5; 358.0 + 2.5 = 360.5 becomes 0.5; 1.0 - 3.1 = -2.1 becomes 357.9. HDG adds its
    // deviation first, 101.1 + 2.0 - 3.1 = 100.0, and its own variation replaces that of the fix,
    // 101.1 + 5.0 = 106.1.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> sentences; // formatter, text; the last is checked
        bool stored;
        double headingDeg = 0;
    } cases[] = {
        {"hdm before any variation", {{"HDM", "$HCHDM,218.6,M"}}, false},
        {"hdm after rmc west", {{"RMC", kRmcWest}, {"HDM", "$HCHDM,218.6,M"}}, true, 215.5},
        {"hdm after rma east",
         {{"RMA", "$LCRMA,A,4807.038,N,01131.000,E,,,022.4,084.4,002.5,E"}, {"HDM", "$HCHDM,358.0,M"}},
         true,
         0.5},
        {"the last variation holds", {{"RMC", kRmcWest}, {"RMA", kRmaEast}, {"HDM", "$HCHDM,100.0,M"}}, true,
         102.5},
        {"a void fix brings no variation", {{"RMC", kRmcVoid}, {"HDM", "$HCHDM,100.0,M"}}, false},
        {"a fix without variation keeps the earlier one",
         {{"RMC", kRmcWest}, {"RMC", kRmcNoVariation}, {"HDM", "$HCHDM,100.0,M"}},
         true,
         96.9},
        {"hdg deviation then the fix's variation", {{"RMC", kRmcWest}, {"HDG", "$HCHDG,101.1,2.0,E,,"}}, true, 100.0},
        {"hdg without deviation or variation", {{"RMC", kRmcWest}, {"HDG", "$HCHDG,101.1,,,,"}}, true, 98.0},
        {"hdg's own variation first", {{"RMC", kRmcWest}, {"HDG", "$HCHDG,101.1,,,5.0,E"}}, true, 106.1},
        {"hdg wraps below north", {{"RMC", kRmcWest}, {"HDG", "$HCHDG,1.0,,,,"}}, true, 357.9},
        {"empty hdm", {{"RMC", kRmcWest}, {"HDM", "$IIHDM,,M"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, or the variation of an earlier case would turn headings that must not
        // be stored.
        TMagneticVariation variation;
        // The fixes go to a source of their own, so the variation object is the only link between
        // them and the compass.
        TNaviSource gps(TalkerCode("GP"), "GP0", false);
        source.params = TNaviParams{};
        for (const auto& [formatter, text] : c.sentences) {
            // RMC and RMA are the fixes; HDM and HDG write to the fixture's source, which is the
            // one checked.
            const bool fix = std::string_view(formatter).starts_with("RM");
            // Each sentence gets a new handler, so the variation has to live in the shared object
            // and not in the handler that read it.
            auto h = CreateNmeaHandler(formatter, fix ? &gps : &source, &variation);
            // Not compared with NMEA_PARSED, because a sentence whose last field is empty returns
            // NMEA_LAST_EMPTY and is still good.
            ASSERT_NE(h->Parse(text), NMEA_BAD) << text;
        }
        const TNaviParams& p = source.params;
        ASSERT_EQ((p.valid & NP_HEADING) != 0, c.stored);
        if (c.stored) {
            EXPECT_NEAR(RadToDeg(p.headingRad), c.headingDeg, 1e-4);
        }
    }
}

// The autopilot's magnetic headings of a real log against gpsd's decoding, turned true by a
// fix's 3.1 degrees west.
TEST_F(Handler, RealMagneticHeadingsAgreeWithGpsdWhenTurnedTrue) {
    auto chk = nmea_logs::ReadFile(nmea_logs::DataPath("gpsd/pypilot.log.chk"));
    if (!chk)
        ZEV_SHARED_DATA_ABSENT() << "the shared NMEA logs are not here: " << nmea_logs::DataPath("");
    TMagneticVariation variation;
    TNaviSource gps(TalkerCode("GP"), "GP0", false);
    // Sets the variation to -3.1 degrees for all the headings below. It must come before the first
    // HDM, which would otherwise store no heading.
    ASSERT_EQ(CreateNmeaHandler("RMC", &gps, &variation)->Parse(kRmcWest), NMEA_PARSED);
    auto hdm = CreateNmeaHandler("HDM", &source, &variation);
    auto lines = nmea_logs::Lines(*chk);
    int compared = 0;
    // The report with the magnetic heading stands two lines after its sentence. Adding 2 to i,
    // instead of taking 2 from the size, keeps the unsigned comparison right for a file of fewer
    // than two lines.
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        if (!lines[i].starts_with("$APHDM") || !nmea_logs::ChecksumOk(lines[i]))
            continue;
        auto magnetic = nmea_logs::JsonNumber(lines[i + 2], "mheading");
        ASSERT_TRUE(magnetic) << lines[i + 2];
        SCOPED_TRACE(lines[i]);
        // Cleared for each sentence, so the valid bit below cannot come from the one before.
        source.params = TNaviParams{};
        EXPECT_EQ(hdm->Parse(nmea_logs::WithoutChecksum(lines[i])), NMEA_PARSED);
        ASSERT_TRUE(source.params.valid & NP_HEADING);
        // The expected value is not wrapped, so this fits only readings of at least 3.1 degrees.
        EXPECT_NEAR(RadToDeg(source.params.headingRad), *magnetic - 3.1, 1e-4);
        ++compared;
    }
    // An exact count, so the test cannot pass by skipping sentences.
    EXPECT_EQ(compared, 7);
}

TEST_F(Handler, WithoutSourceNothingIsStored) {
    // The formatter is accepted in lower case too. With a null source the sentence is still parsed
    // in full, but there is nowhere to store or publish it.
    auto rmc = CreateNmeaHandler("rmc", nullptr);
    ASSERT_NE(rmc, nullptr);
    EXPECT_EQ(rmc->Parse("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"), NMEA_PARSED);
    EXPECT_EQ(published.count, 0);
    // An unknown formatter gives a null handler, so callers have to test for it.
    EXPECT_EQ(CreateNmeaHandler("XYZ", nullptr), nullptr);
}

// Every good RMC, GLL and HDT sentence of the real logs against what gpsd decoded from it.
TEST_F(Handler, RealLogsAgreeWithGpsd) {
    // Each log has a .chk file in which a sentence is followed by the JSON lines that gpsd gave
    // for it.
    const char* logs[] = {"saab-r4.log", "GPSmap-76S.log", "humminbird-M37.log", "bundg_zeus_9.log",
                          "gp-320fw-2019-04-07-coldboot.log"};
    int compared = 0;
    for (const char* log : logs) {
        auto chk = nmea_logs::ReadFile(nmea_logs::DataPath(std::string("gpsd/") + log + ".chk"));
        if (!chk)
            ZEV_SHARED_DATA_ABSENT() << "the shared NMEA logs are not here: " << nmea_logs::DataPath("");
        auto lines = nmea_logs::Lines(*chk);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            // Seven characters are "$", two for the talker, three for the formatter and a comma.
            // Shorter lines are skipped before substr reads the formatter from index 3.
            if (line.size() < 7 || line[0] != '$' || !nmea_logs::ChecksumOk(line))
                continue;
            std::string formatter = line.substr(3, 3);
            if (formatter != "RMC" && formatter != "GLL" && formatter != "HDT")
                continue;
            std::string decoded;
            // Stops at the first line that is not JSON, so a report that belongs to a later
            // sentence is never used. Headings are in ATT reports, positions in TPV reports.
            for (std::size_t j = i + 1; j < lines.size() && lines[j].starts_with("{"); ++j)
                if (lines[j].find(formatter == "HDT" ? "\"class\":\"ATT\"" : "\"class\":\"TPV\"") !=
                    std::string::npos) {
                    decoded = lines[j];
                    break;
                }
            // Without a report of the right class there is nothing to compare, and the sentence is
            // not counted.
            if (decoded.empty())
                continue;
            SCOPED_TRACE(std::string(log) + ": " + line);
            // Cleared for each sentence; otherwise the position of the last good fix would still
            // be valid when a void one is checked.
            source.params = TNaviParams{};
            int result = Parse(formatter.c_str(), nmea_logs::WithoutChecksum(line));
            // An empty last field is common in real sentences and is no error, so only NMEA_BAD
            // fails.
            EXPECT_NE(result, NMEA_BAD);
            const TNaviParams& p = source.params;
            auto lat = nmea_logs::JsonNumber(decoded, "lat");
            // In gpsd a mode of 2 or 3 is a fix in two or three dimensions; a lower one means that
            // there is no fix.
            auto mode = nmea_logs::JsonNumber(decoded, "mode");
            if (formatter == "HDT") {
                EXPECT_NEAR(RadToDeg(p.headingRad), *nmea_logs::JsonNumber(decoded, "heading"), 1e-4);
            } else if (lat && mode && *mode >= 2) {
                ASSERT_TRUE(p.valid & NP_POSITION);
                EXPECT_NEAR(Degrees(p.position.lat), *lat, 1e-6);
                EXPECT_NEAR(Degrees(p.position.lon), *nmea_logs::JsonNumber(decoded, "lon"), 1e-6);
                if (formatter == "RMC") {
                    // Track and speed are compared only when the report has them.
                    if (auto track = nmea_logs::JsonNumber(decoded, "track")) {
                        EXPECT_NEAR(RadToDeg(p.courseRad), *track, 1e-4);
                    }
                    if (auto speed = nmea_logs::JsonNumber(decoded, "speed")) {
                        // gpsd gives metres per second. A knot is 1852 metres an hour, so 22.4
                        // knots are about 11.52.
                        EXPECT_NEAR(p.speedKn * 1852.0 / 3600.0, *speed, 1e-3);
                    }
                }
            } else {
                // The other direction: where gpsd reports no fix, the handler must not have stored
                // a position either.
                EXPECT_EQ(p.valid & NP_POSITION, 0u) << "a fix gpsd did not take";
            }
            ++compared;
        }
    }
    // A lower limit on the comparisons, so the test fails if the filters above skip nearly
    // everything.
    EXPECT_GT(compared, 200);
}

} // namespace
