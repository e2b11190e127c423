// Features the importer once turned into undefined behaviour, found by the fuzzer: positions that
// are not a number or lie off the earth were converted to the cell plane's integers as they
// were. Each is the harbour with one feature's position made so.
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

} // namespace
