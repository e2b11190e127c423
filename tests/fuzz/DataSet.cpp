// Mariner data sets (.gds): any bytes are refused or read to a set of positions on the globe
// that, written again, reads back the same.
#include "src/mob/DataSetFile.h"
#include "tests/fuzz/FuzzInputs.h"
#include "tests/src/mob/MarinerFixtures.h"

#include <cstdlib>

using namespace MarinerFixtures;

namespace {

const TempDirectory& Scratch() {
    static TempDirectory dir;
    return dir;
}

// A set of every geometry, with the three attributes, in a database of its own.
std::string SeedSet(const std::string& name, int objects) {
    TempDirectory dir;
    {
        DatabaseHolder db(OpenDatabase(dir));
        if (!db->CreateDataSet(name.c_str()))
            std::abort();
        TGeoDataSet* dataSet = db->GetDataSet(name.c_str());
        {
            TGeoDataSet::TEditBracket edit(*dataSet);
            for (int i = 0; i < objects; ++i) {
                const double at = 1 + i * 0.5;
                TGeoObject* area = AddObject(*dataSet, i % 8, 1,
                                             {Deg(at, 1), Deg(at, 2), Deg(at + 1, 2), Deg(at, 1)});
                const std::int32_t minimum = 20000, maximum = 500000;
                area->AddAttribute(TGeoAttribute::CodeScaleMinimum, &minimum, 4);
                area->AddAttribute(TGeoAttribute::CodeScaleMaximum, &maximum, 4);
                AddObject(*dataSet, (i + 1) % 8, 2, {Deg(-at, 179.5), Deg(-at - 0.1, -179.5)})
                    ->AddAttribute(TGeoAttribute::CodeRemark, "anchor chain", 12);
                AddObject(*dataSet, (i + 2) % 8, 4, {Deg(89.9, -at)});
            }
        }
        db->ReleaseDataSet(dataSet);
    }
    return dir.Read(name + ".gds");
}

std::vector<TFuzzInput> Seeds() {
    return {{"set-empty", SeedSet("empty", 0)}, {"set-one", SeedSet("one", 1)}, {"set-four", SeedSet("four", 4)}};
}
ZEV_FUZZ_SEEDS(Seeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto read = DataSetFile::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    if (read.IsError())
        return 0;
    TGeoDataSet& dataSet = **read;
    TGeoDataSet::TIterator walk(&dataSet);
    while (TGeoObject* object = walk.Next()) {
        for (const TLGeoPoint* node = object->Metrics().GetPoints().head(); node; node = TGeoPolygone::next(node))
            if (!IsLatitude(node->point.lat))
                std::abort(); // a position past a pole is no place
        object->Release();
    }
    if (DataSetFile::Write(Scratch() / "again.gds", dataSet).IsError())
        std::abort();
    auto again = DataSetFile::Read(Scratch() / "again.gds");
    if (again.IsError() || Dump(**again) != Dump(dataSet))
        std::abort();
    return 0;
}
