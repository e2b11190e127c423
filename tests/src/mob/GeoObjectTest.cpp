/*
 * Checks one geometry object at a time: edits of its points, the bounds that follow them, its
 * attributes and its reference counts. Most tests use a Loose object, which belongs to no set and
 * so can be edited without a bracket, and compare its node list as a plain vector. The last two
 * tests put the object under a data set, where changes need editing mode and the object's
 * references also count on the set. There the counts are checked step by step, so the order of the
 * Release calls matters.
 */
#include "src/mob/GeoObject.h"

#include "src/mob/GeoDataSet.h"
#include "src/mob/GeoMetrics.h"
#include "src/mob/MarinerFailure.h"
#include "tests/src/mob/MarinerFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace MarinerFixtures;

namespace {

const GeoPoint A = Deg(54.0, 10.0);
const GeoPoint B = Deg(54.1, 10.2);
const GeoPoint C = Deg(54.3, 10.1);
const GeoPoint D = Deg(54.2, 9.9);

// Copies the points out by following the list from its head. The closing node of a ring is an
// entry of its own, so a triangle yields four points.
std::vector<GeoPoint> PointsOf(const TGeoMetrics& metrics) {
    std::vector<GeoPoint> out;
    for (const TLGeoPoint* node = metrics.GetPoints().head(); node; node = TGeoPolygone::next(node))
        out.push_back(node->point);
    return out;
}

// An object without a set: changed freely, as the metrics' own rules show.
struct Loose {
    Loose(std::uint32_t type, std::initializer_list<GeoPoint> points) : object(TGeoObject::Create(nullptr, 1, type)) {
        for (const GeoPoint& p : points)
            object->AppendPoint(p);
    }
    ~Loose() { object->Release(); }
    // The index counts nodes from the head, so Node(3) of A B C A is the closing A.
    TLGeoPoint* Node(int index) const { return object->Metrics().GetPoints().at(index); }
    TGeoObject* object;
};

struct RemoveCase {
    const char* name;
    std::uint32_t type;
    std::vector<GeoPoint> points;
    int removeIndex;
    std::vector<GeoPoint> expected;
};

// Taking either end of a closed ring removes both copies of that point and closes the ring again
// on the new first one: A B C A loses A, leaving B C, and becomes B C B. A line just loses the
// node.
TEST(GeoObjectTest, RemovePointKeepsAreaRingsClosed) {
    const std::vector<RemoveCase> cases = {
        {"first of ring A B C A", 1, {A, B, C, A}, 0, {B, C, B}},
        {"last of ring A B C A", 1, {A, B, C, A}, 3, {B, C, B}},
        {"middle of ring A B C A", 1, {A, B, C, A}, 1, {A, C, A}},
        {"middle of line A B C", 2, {A, B, C}, 1, {A, C}},
        {"first of line A B C", 2, {A, B, C}, 0, {B, C}},
        // The first and last node are the same node: it goes once, nothing else is touched.
        {"only node of a one-node area", 1, {A}, 0, {}},
        {"first of two-node ring A A", 1, {A, A}, 0, {}},
        {"point object", 4, {D}, 0, {}},
    };
    for (const RemoveCase& c : cases) {
        // The constructor takes an initializer list, which a vector cannot become, so the points
        // are appended afterwards.
        Loose loose(c.type, {});
        for (const GeoPoint& p : c.points)
            loose.object->AppendPoint(p);
        EXPECT_TRUE(loose.object->RemovePoint(loose.Node(c.removeIndex))) << c.name;
        EXPECT_EQ(PointsOf(loose.object->Metrics()), c.expected) << c.name;
    }
}

TEST(GeoObjectTest, PointEditsRefuseForeignNodesAndMoveRingEndsTogether) {
    Loose ring(1, {A, B, C, A});
    Loose other(2, {D, C});
    // With editing allowed, a null or foreign node is refused through the return value, not by a
    // throw.
    EXPECT_FALSE(ring.object->RemovePoint(nullptr));
    EXPECT_FALSE(ring.object->RemovePoint(other.Node(0)));
    EXPECT_FALSE(ring.object->MovePoint(other.Node(0), B));
    EXPECT_EQ(ring.object->InsertPoint(B, other.Node(0)), nullptr);
    EXPECT_EQ(PointsOf(other.object->Metrics()), (std::vector<GeoPoint>{D, C}));

    // Both ends of the ring hold one position, so moving node 3 must carry node 0 along. The
    // second move starts from the other end.
    EXPECT_TRUE(ring.object->MovePoint(ring.Node(3), D));
    EXPECT_EQ(PointsOf(ring.object->Metrics()), (std::vector<GeoPoint>{D, B, C, D}));
    EXPECT_TRUE(ring.object->MovePoint(ring.Node(0), A));
    EXPECT_EQ(PointsOf(ring.object->Metrics()), (std::vector<GeoPoint>{A, B, C, A}));

    // Insert: after a node, at the head without one.
    ring.object->InsertPoint(D, ring.Node(1));
    // Inserting at the head leaves the closing node alone: A B D C A becomes C A B D C A, whose
    // ends differ.
    ring.object->InsertPoint(C, nullptr);
    EXPECT_EQ(PointsOf(ring.object->Metrics()), (std::vector<GeoPoint>{C, A, B, D, C, A}));
    // The bounds follow every edit.
    EXPECT_EQ(ring.object->Metrics().GetBounds(), ring.object->Metrics().GetPoints().calcCover());
}

TEST(GeoObjectTest, NewMetricsSpanTheWorldUntilTheFirstPoint) {
    Loose loose(4, {});
    EXPECT_EQ(loose.object->Metrics().GetBounds(), GeoRect::wholeWorld());
    // The first point has to replace the initial bounds. Merely extending them would leave the
    // whole world.
    loose.object->AppendPoint(B);
    EXPECT_EQ(loose.object->Metrics().GetBounds(), GeoRect::ofPoint(B));
}

TEST(GeoObjectTest, AttributesAreUniqueByCodeAndCopied) {
    Loose loose(4, {A});
    std::int32_t scale = 50000;
    TGeoAttribute* added = loose.object->AddAttribute(TGeoAttribute::CodeScaleMinimum, &scale, 4);
    ASSERT_NE(added, nullptr);
    // Changing the source after the call shows that the attribute keeps its own copy: 50000 is
    // read back below, not 1.
    scale = 1;
    std::int32_t other = 7;
    EXPECT_EQ(loose.object->AddAttribute(TGeoAttribute::CodeScaleMinimum, &other, 4), nullptr);
    EXPECT_NE(loose.object->AddAttribute(TGeoAttribute::CodeRemark, nullptr, 12), nullptr);

    TGeoAttribute* found = loose.object->FindAttribute(TGeoAttribute::CodeScaleMinimum);
    ASSERT_EQ(found, added);
    std::int32_t value = 0;
    std::memcpy(&value, found->GetValue(), 4);
    EXPECT_EQ(value, 50000);
    // One reference is the object's own and one came from FindAttribute, which is why
    // ReleaseAttribute has to follow.
    EXPECT_EQ(found->RefCount(), 2);
    EXPECT_EQ(loose.object->RefCount(), 2); // the found attribute holds its object
    loose.object->ReleaseAttribute(found);
    EXPECT_EQ(loose.object->RefCount(), 1);

    TGeoAttribute* remark = loose.object->FindAttribute(TGeoAttribute::CodeRemark);
    ASSERT_NE(remark, nullptr);
    EXPECT_EQ(remark->GetLength(), 0); // no bytes given: no value
    EXPECT_EQ(remark->GetValue(), nullptr);
    loose.object->ReleaseAttribute(remark);

    EXPECT_TRUE(loose.object->RemoveAttribute(TGeoAttribute::CodeRemark));
    EXPECT_FALSE(loose.object->RemoveAttribute(TGeoAttribute::CodeRemark));
    EXPECT_EQ(loose.object->AttributeCount(), 1);
}

TEST(GeoObjectTest, ChangesOfAnObjectOfASetNeedEditingMode) {
    TGeoDataSet* dataSet = TGeoDataSet::Create(nullptr, "editing-check");
    TGeoObject* object = TGeoObject::Create(dataSet, 0, 4);
    EXPECT_EQ(dataSet->RefCount(), 2); // the creator's reference holds the set
    const char* text = "The corresponding Data Set is not in editing mode";
    auto expectRefused = [&](auto change) {
        try {
            change();
            ADD_FAILURE() << "no throw";
        } catch (const TMarinerFailure& failure) {
            EXPECT_STREQ(failure.what(), text);
        }
    };
    expectRefused([&] { object->AppendPoint(A); });
    expectRefused([&] { object->InsertPoint(A, nullptr); });
    // A null node gets the throw here, not the false of a loose object, so the mode is checked
    // before the arguments.
    expectRefused([&] { object->RemovePoint(nullptr); });
    expectRefused([&] { object->MovePoint(nullptr, A); });
    expectRefused([&] { object->AddAttribute(3, "x", 1); });
    expectRefused([&] { object->RemoveAttribute(3); });
    try {
        dataSet->AddObject(object);
        ADD_FAILURE() << "no throw";
    } catch (const TMarinerFailure& failure) {
        EXPECT_STREQ(failure.what(), "The Data Set is not in editing mode");
    }

    ASSERT_TRUE(dataSet->BeginEdit());
    object->AppendPoint(A);
    // The creator drops an object it never added: the set gets back what the object took.
    object->Release();
    EXPECT_EQ(dataSet->RefCount(), 1);
    ASSERT_TRUE(dataSet->EndEdit().HasValue());
    dataSet->Release();
}

TEST(GeoObjectTest, IteratorsHoldTheirObject) {
    TGeoDataSet* dataSet = TGeoDataSet::Create(nullptr, "iterators");
    TGeoObject* object = TGeoObject::Create(dataSet, 1, 2);
    object->AddRef();
    {
        TGeoObject::TPointsIterator points(object);
        EXPECT_EQ(points.Current(), nullptr);
        EXPECT_EQ(object->RefCount(), 3);
        // Each reference to the object also holds its set: the set's own 1 plus the object's 3
        // make 4.
        EXPECT_EQ(dataSet->RefCount(), 4);
        points.Attach(nullptr);
        EXPECT_EQ(object->RefCount(), 2);
    }
    // These two calls pair with Create and AddRef; the iterator has already let go.
    object->Release();
    object->Release();
    EXPECT_EQ(dataSet->RefCount(), 1);
    dataSet->Release();
}

} // namespace
