// The data-set file reader's fuzz entry point (tests/fuzz/DataSet.cpp) run over data-set files
// and mutations of them. Whatever reads must be a sound set: written again, it reads back the same.
#include "src/mob/DataSetFile.h"

#include "tests/src/mob/MarinerFixtures.h"

#include "tests/fuzz/FuzzInputs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>

using namespace MarinerFixtures;

namespace {

TEST(DataSetFileFuzz, DataSetFilesAndTheirMutations) {
    TempDirectory dir;
    {
        DatabaseHolder db(OpenDatabase(dir));
        ASSERT_TRUE(db->CreateDataSet("seed"));
        TGeoDataSet* dataSet = db->GetDataSet("seed");
        {
            TGeoDataSet::TEditBracket edit(*dataSet);
            TGeoObject* area = AddObject(*dataSet, 0, 1, {Deg(1, 1), Deg(1, 2), Deg(2, 2), Deg(1, 1)});
            const std::int32_t scale = 20000;
            area->AddAttribute(TGeoAttribute::CodeScaleMinimum, &scale, 4);
            AddObject(*dataSet, 1, 2, {Deg(3, 3), Deg(4, 4)})->AddAttribute(TGeoAttribute::CodeRemark, "r", 1);
            AddObject(*dataSet, 2, 4, {Deg(5, 5)});
        }
        db->ReleaseDataSet(dataSet);
    }
    const std::string seed = dir.Read("seed.gds");
    std::mt19937 random(2718); // fixed: a failure repeats
    const char specials[] = {0, 1, 2, 4, '\x7F', '\x80', '\xFF'};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
    for (int round = 0; round < 3000; ++round) {
        std::string mutated = seed;
        const int changes = 1 + int(random() % 3);
        for (int c = 0; c < changes; ++c) {
            const std::size_t at = random() % mutated.size();
            mutated[at] = random() % 2 ? specials[random() % sizeof specials] : char(random());
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(mutated.data()), mutated.size());
    }
}

// A position past a pole is refused when read, with what is wrong and where.
TEST(DataSetFileTest, LatitudesPastAPoleAreRefused) {
    TempDirectory dir;
    {
        DatabaseHolder db(OpenDatabase(dir));
        ASSERT_TRUE(db->CreateDataSet("north"));
        TGeoDataSet* dataSet = db->GetDataSet("north");
        {
            TGeoDataSet::TEditBracket edit(*dataSet);
            AddObject(*dataSet, 2, 4, {Deg(95, 5)});
        }
        db->ReleaseDataSet(dataSet);
    }
    auto read = DataSetFile::Read(dir / "north.gds");
    ASSERT_TRUE(read.IsError());
    EXPECT_NE(read.ErrorMessage().find("north.gds"), std::string::npos) << read.ErrorMessage();
    EXPECT_NE(read.ErrorMessage().find("beyond 90 degrees"), std::string::npos) << read.ErrorMessage();
}

} // namespace
