/*
 * Checks the order kept by the list of dangers and by the distance records inside a danger,
 * whichever end an insertion starts from. Danger() builds an entry from plain distances and
 * Order() reads a list back as numbers to compare. The in-use counters then show that lists
 * destroy what they hold, so everything a test creates must be gone before they are read.
 */
#include "src/safety/DangerObject.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The new danger belongs to the caller until a list takes it. An empty vector gives one whose
// Nearest() is null; the course is 0.0 throughout because the order does not depend on it.
TDangerObject* Danger(std::vector<double> distancesNm) {
    auto* danger = new TDangerObject;
    for (double d : distancesNm)
        danger->AddDistance(d, 0.0);
    return danger;
}

// The first distance of each danger in list order, -1 for one without distances.
std::vector<double> Order(const TDangerObjectList& list) {
    std::vector<double> order;
    for (TDangerObject* d = list.head(); d != nullptr; d = TDangerObjectList::next(d))
        order.push_back(d->Nearest() ? d->Nearest()->distance : -1.0);
    return order;
}

TEST(DangerObject, ListKeepsDangersWithoutDistanceFirstThenNearestFirstFromEitherEnd) {
    // The entry {1.0, 0.5} is placed by its nearest distance, 0.5, and not by the one added first.
    // The repeated 3.0 and the two empty entries are there to show how ties are kept.
    const std::vector<std::vector<double>> inserted = {{3.0}, {}, {1.0, 0.5}, {3.0}, {}, {7.0}, {0.2}};
    for (bool fromTail : {true, false}) {
        // Declared inside the loop so that it is destroyed before the counters are read.
        TDangerObjectList list;
        std::vector<TDangerObject*> dangers;
        for (const auto& d : inserted) {
            dangers.push_back(Danger(d));
            EXPECT_EQ(list.InsertOrdered(dangers.back(), fromTail), 0);
        }
        EXPECT_EQ(Order(list), (std::vector<double>{-1.0, -1.0, 0.2, 0.5, 3.0, 3.0, 7.0}))
            << "fromTail " << fromTail;
        // Equal distances and dangers without any keep their insertion order.
        EXPECT_EQ(list.head(), dangers[1]);
        EXPECT_EQ(TDangerObjectList::next(list.head()), dangers[4]);
        EXPECT_EQ(TDangerObjectList::next(dangers[0]), dangers[3]);
        EXPECT_EQ(list.InsertOrdered(nullptr, fromTail), -1);
    }
    EXPECT_EQ(DangerObjectsInUse(), 0u) << "destroying the list destroys its dangers";
    EXPECT_EQ(DangerDistancesInUse(), 0u) << "and their distance records";
}

TEST(DangerObject, DistanceRecordsAscendEqualOnesBehindAndBearingsAreNormalized) {
    // Four records at 2.0 go in alternately from tail and head with courses 1, 2, 1, 2 and keep
    // that order. The record at 1.0 then goes to the front and the one at 5.0 to the back, which
    // gives 3, 1, 2, 1, 2, 4.
    TDangerObject::TDistCourse::TList records;
    for (bool fromTail : {true, false, true, false})
        records.InsertOrdered(new TDangerObject::TDistCourse(2.0, fromTail ? 1.0 : 2.0), fromTail);
    records.InsertOrdered(new TDangerObject::TDistCourse(1.0, 3.0), false);
    records.InsertOrdered(new TDangerObject::TDistCourse(5.0, 4.0), false);
    std::vector<double> courses;
    for (auto* r = records.head(); r != nullptr; r = TDangerObject::TDistCourse::TList::next(r))
        courses.push_back(r->course);
    EXPECT_EQ(courses, (std::vector<double>{3.0, 1.0, 2.0, 1.0, 2.0, 4.0}));
    EXPECT_EQ(records.InsertOrdered(nullptr, true), -1);
    // Empties the list while it is still in scope, so the counter can be checked at once.
    records.Flush();
    EXPECT_EQ(DangerDistancesInUse(), 0u);

    TDangerObject danger;
    // The bearings are -90 and 45 degrees in radians. With half a turn equal to 2^31, they become
    // -2^30 and 2^29. The interval is held as a rectangle with the bearings in lon, while lat runs
    // from -1 to 1.
    danger.AddBearings(-1.5707963267948966, 3.141592653589793 / 4);
    ASSERT_EQ(danger.bearings.count(), 1u);
    EXPECT_EQ(danger.bearings[0].min.lon, -(1 << 30));
    EXPECT_EQ(danger.bearings[0].min.lat, -1);
    EXPECT_EQ(danger.bearings[0].max.lon, 1 << 29);
    EXPECT_EQ(danger.bearings[0].max.lat, 1);
}

} // namespace
