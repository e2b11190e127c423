// Features the importer once turned into undefined behaviour, found by the fuzzer: positions that
// are not a number or lie off the earth were converted to the cell plane's integers as they
// were, and so were attribute codes given as reals or texts beyond int's range. Each is the
// harbour with one feature made so.
#include "tests/fuzz/S57Grammar.h"

#include <limits>

namespace {

std::vector<TFuzzInput> OffTheEarth() {
    struct Case {
        const char* name;
        double lonDeg, latDeg;
    };
    const Case cases[] = {
        {"position-nan", std::numeric_limits<double>::quiet_NaN(), 50.05},
        {"latitude-beyond-the-pole", 10.05, 90.5},
        {"longitude-huge", 1e300, 50.05},
        {"latitude-minus-infinity", 10.05, -std::numeric_limits<double>::infinity()},
    };
    std::vector<TFuzzInput> inputs;
    for (const Case& c : cases) {
        S57Grammar::TS57Encoder encoder(5, 12000);
        std::vector<TS57Feature> features = S57Grammar::HarbourFeatures();
        features[3].Parts = {{{c.lonDeg, c.latDeg}}}; // a sounding
        features[1].Parts[0][2] = {c.lonDeg, c.latDeg}; // a corner of the depth area
        for (const TS57Feature& f : features)
            encoder.Feature(f);
        inputs.push_back({c.name, encoder.Bytes()});
    }
    return inputs;
}
ZEV_FUZZ_REPRODUCERS(OffTheEarth);

std::vector<TFuzzInput> CodesBeyondInt() {
    struct Case {
        const char* name;
        TS57Field value;
    };
    const Case cases[] = {
        {"code-real-huge", S57Grammar::Real(-8.73421e+173)},
        {"code-real-nan", S57Grammar::Real(std::numeric_limits<double>::quiet_NaN())},
        {"code-list-of-forty-digits", S57Grammar::Integers({"1234567890123456789012345678901234567890", "2"})},
        {"code-text-beyond-int", S57Grammar::Text("3,4294967298")},
    };
    std::vector<TFuzzInput> inputs;
    for (const Case& c : cases) {
        S57Grammar::TS57Encoder encoder(5, 12000);
        std::vector<TS57Feature> features = S57Grammar::HarbourFeatures();
        features[6].Attributes["CATWRK"] = c.value; // the wreck's category, a code
        features[8].Attributes["COLOUR"] = c.value; // the buoy's colours, a list of codes
        for (const TS57Feature& f : features)
            encoder.Feature(f);
        inputs.push_back({c.name, encoder.Bytes()});
    }
    return inputs;
}
ZEV_FUZZ_REPRODUCERS(CodesBeyondInt);

} // namespace
