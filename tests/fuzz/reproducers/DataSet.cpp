// Data sets the reader once took: a point and an area past a pole, as the data-set writer writes
// any position.
#include "tests/fuzz/FuzzInputs.h"
#include "tests/src/mob/MarinerFixtures.h"

#include <cstdlib>

using namespace MarinerFixtures;

namespace {

std::vector<TFuzzInput> Reproducers() {
    TempDirectory dir;
    {
        DatabaseHolder db(OpenDatabase(dir));
        if (!db->CreateDataSet("north"))
            std::abort();
        TGeoDataSet* dataSet = db->GetDataSet("north");
        {
            TGeoDataSet::TEditBracket edit(*dataSet);
            AddObject(*dataSet, 2, 4, {Deg(95, 5)});
            AddObject(*dataSet, 0, 1, {Deg(89, 1), Deg(91, 2), Deg(89, 3), Deg(89, 1)});
        }
        db->ReleaseDataSet(dataSet);
    }
    return {{"past-the-pole", dir.Read("north.gds")}};
}
ZEV_FUZZ_REPRODUCERS(Reproducers);

} // namespace
