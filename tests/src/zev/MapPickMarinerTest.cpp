// The mariner object under a right click, ranked in device pixels: a point 1 pixel away
// diagonally beats one 4 pixels away on the click's latitude; a vertex inside the pick box is
// picked as a point, every vertex of a line alike, and wins over a segment through the click;
// a click between two vertices picks the segment; objects without geometry are passed over.
#include "src/zev/MapPickMariner.h"

#include "src/mob/GeoDataSet.h"
#include "src/mob/GeoObject.h"
#include "src/mob/MarinerClasses.h"
#include "tests/src/mob/MarinerFixtures.h"
#include "tests/src/zev/MapWindowFixture.h"

#include <vector>

namespace {

using namespace MarinerFixtures;
using EHit = TMarinerPick::EHit;

constexpr POINT kClick{200, 150};

struct Shape {
    std::uint32_t type;
    std::vector<POINT> pixels; // client pixels
};

struct Case {
    const char* name;
    std::vector<Shape> objects;
    int object; // the index of the object picked, -1 for none
    int point;  // the index of the point hit, or of the segment's first point
    EHit hit;
};

class MapPickMariner : public MapWindowFixture {
protected:
    GeoPoint At(const POINT& client) {
        GeoPoint geo{};
        EXPECT_TRUE(m_window->ClientToGeo(client, geo));
        return geo;
    }
    GeoRect BoxAround(const POINT& client) {
        const GeoPoint low = At(POINT{client.x - 5, client.y + 5});
        const GeoPoint high = At(POINT{client.x + 5, client.y - 5});
        return GeoRect{low, high};
    }
};

TEST_F(MapPickMariner, NearestInPixelsAndEveryVertexAsAPoint) {
    using namespace MarinerClasses;
    const Case cases[] = {
        {"a point 1 pixel away diagonally beats one 4 pixels away on the latitude",
         {{GeometryPoint, {{204, 150}}}, {GeometryPoint, {{201, 149}}}}, 1, 0, EHit::Point},
        {"the first vertex of a line", {{GeometryLine, {{200, 150}, {260, 150}, {260, 100}}}}, 0, 0, EHit::Point},
        {"a later vertex of a line", {{GeometryLine, {{140, 150}, {200, 150}, {200, 100}}}}, 0, 1, EHit::Point},
        {"the last vertex of an area's ring",
         {{GeometryArea, {{100, 100}, {100, 200}, {199, 151}, {100, 100}}}}, 0, 2, EHit::Point},
        {"a segment halfway between its vertices", {{GeometryLine, {{100, 151}, {300, 151}}}}, 0, 0, EHit::Segment},
        {"the nearer of two segments", {{GeometryLine, {{100, 153}, {300, 153}}}, {GeometryLine, {{100, 148}, {300, 148}, {300, 50}}}},
         1, 0, EHit::Segment},
        {"a point in the box beats a segment through the click",
         {{GeometryLine, {{100, 150}, {300, 150}}}, {GeometryPoint, {{203, 153}}}}, 1, 0, EHit::Point},
        {"a segment whose foot lies beyond its ends", {{GeometryLine, {{100, 140}, {190, 140}}}}, -1, 0, EHit::None},
        {"an object without geometry", {{GeometryNone, {{200, 150}}}}, -1, 0, EHit::None},
        {"nothing near", {{GeometryPoint, {{260, 150}}}}, -1, 0, EHit::None},
    };
    TMapWindow& window = MakeAndSettle();
    ASSERT_TRUE(window.Map);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        DatabaseHolder db(OpenDatabase(dir));
        ASSERT_NE(db.db, nullptr);
        ASSERT_TRUE(db->CreateDataSet("marks"));
        TGeoDataSet* marks = db->GetDataSet("marks");
        std::vector<TGeoObject*> made;
        {
            TGeoDataSet::TEditBracket edit(*marks);
            for (const Shape& shape : c.objects) {
                TGeoObject* object = TGeoObject::Create(marks, 1, shape.type);
                for (const POINT& pixel : shape.pixels)
                    object->AppendPoint(At(pixel));
                made.push_back(marks->AddObject(object));
            }
        }
        const LONG references = marks->RefCount();
        {
            TMarinerPick pick;
            const bool found = FindMarinerObject(*db.db, *window.Map, BoxAround(kClick),
                                                 window.ClientToCentre(kClick), 50000, pick);
            EXPECT_EQ(found, c.object >= 0);
            EXPECT_EQ(pick.Hit, c.hit);
            if (found) {
                EXPECT_EQ(pick.Object, made[static_cast<std::size_t>(c.object)]);
                const TLGeoPoint* expected = pick.Object->Metrics().GetPoints().head();
                for (int i = 0; i < c.point; ++i)
                    expected = TGeoPolygone::next(expected);
                EXPECT_EQ(pick.Point, expected);
                EXPECT_EQ(marks->RefCount(), references + 1) << "the pick holds its object";
            }
        }
        EXPECT_EQ(marks->RefCount(), references) << "every object yielded was released";
        db->ReleaseDataSet(marks);
    }
}

} // namespace
