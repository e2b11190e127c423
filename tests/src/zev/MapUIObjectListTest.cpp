// The picked chart objects: listed lowest display priority first, of equal priorities the one
// found last in front; every insertion and emptying starts the stepping again at the first
// object; the list deletes the engine objects its UI objects own, and only those.
#include "src/zev/MapUIObjectList.h"

#include "engine/chart/Pv50Dictionary.h"
#include "engine/gdb/GeoDb.h"
#include "tests/src/zev/FakeInfoObject.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A chart object of a database whose dictionary gives each class its drawing priority, which
// counts its deletions.
class CountedObject : public FakeInfoObject {
public:
    CountedObject(TGeoDb* database, std::int32_t classCode, std::string name, int& deletions)
        : FakeInfoObject(classCode, std::move(name), "described", database), m_deletions(deletions) {}
    ~CountedObject() override { ++m_deletions; }
    // The priority the dictionary does not give: the list must not use it.
    uint32_t GetPriority() const override { return 1000 - static_cast<uint32_t>(GetLabel()); }

private:
    int& m_deletions;
};

class DictionaryDb final : public TGeoDb {
public:
    explicit DictionaryDb(TGdbDictionary& dictionary) : TGeoDb(dictionary) {}
};

std::unique_ptr<TPv50Dictionary> Dictionary() {
    // Priorities as the chart's: a wreck (176) below a buoy (15) below a light (86).
    auto parsed = TPv50Dictionary::Parse("PV50",
                                         "CLASS 176 WRECKS P 2 40 0x01 \"Wreck\"\n"
                                         "CLASS 15 BOYLAT P 1 60 0x01 \"Buoy, lateral\"\n"
                                         "CLASS 16 BOYCAR P 1 60 0x01 \"Buoy, cardinal\"\n"
                                         "CLASS 86 LIGHTS P 1 90 0x01 \"Light\"\n",
                                         "test dictionary");
    EXPECT_FALSE(parsed.IsError()) << parsed.ErrorMessage();
    return parsed.IsError() ? nullptr : parsed.ReleaseValue();
}

std::vector<std::string> Names(TMapUIObjectList& list) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        char name[32] = {};
        list.At(i)->Object->PrintName(name, sizeof name, -5);
        names.emplace_back(name);
    }
    return names;
}

TEST(MapUIObjectList, SortedByTheDictionarysPriorityWithEqualPrioritiesNewestFirst) {
    TestWindowSystem system;
    auto dictionary = Dictionary();
    ASSERT_NE(dictionary, nullptr);
    DictionaryDb db(*dictionary);
    int deletions = 0;
    {
        TMapUIObjectList list;
        // In the order a query returns them.
        const std::pair<std::int32_t, const char*> found[] = {
            {86, "light"}, {15, "red buoy"}, {176, "wreck"}, {16, "north buoy"}, {15, "green buoy"}};
        for (auto [classCode, name] : found) {
            list.Insert(std::make_unique<TPV50UIObject>(new CountedObject(&db, classCode, name, deletions), nullptr,
                                                        TPV50UIObject::EOwnership::Owned));
        }
        EXPECT_EQ(Names(list), (std::vector<std::string>{"wreck", "green buoy", "north buoy", "red buoy", "light"}));
        EXPECT_EQ(list.At(0)->DisplayPriority(), 40u);
        EXPECT_EQ(list.At(0)->Name, "Unknown");

        // Stepping: from the first, after the last the first again; an insertion starts anew.
        std::vector<std::string> shown;
        for (int i = 0; i < 6; ++i) {
            char name[32] = {};
            list.TakeNext()->Object->PrintName(name, sizeof name, -5);
            shown.emplace_back(name);
        }
        EXPECT_EQ(shown.front(), "wreck");
        EXPECT_EQ(shown.back(), "wreck");
        list.TakeNext();
        list.Insert(std::make_unique<TPV50UIObject>(new CountedObject(&db, 86, "second light", deletions), nullptr,
                                                    TPV50UIObject::EOwnership::Owned));
        EXPECT_EQ(list.Current, 0u);

        list.Flush();
        EXPECT_EQ(deletions, 6) << "emptying deletes the engine objects the UI objects own";
        EXPECT_EQ(list.Current, 0u);
        EXPECT_EQ(list.TakeNext(), nullptr);

        CountedObject borrowed(&db, 15, "borrowed", deletions);
        list.Insert(std::make_unique<TPV50UIObject>(&borrowed, nullptr, TPV50UIObject::EOwnership::Borrowed));
        list.Flush();
        EXPECT_EQ(deletions, 6) << "a borrowed object stays its owner's";
        list.Insert(std::make_unique<TPV50UIObject>(new CountedObject(&db, 15, "kept", deletions), nullptr,
                                                    TPV50UIObject::EOwnership::Owned));
    }
    EXPECT_EQ(deletions, 8) << "the list's end deletes what it still holds (and the borrowed one its scope)";
}

} // namespace
