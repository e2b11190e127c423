// Chart cells: any file is refused at open, naming the cell, or every accessor, attribute read
// and query the chart display and the safety searches make on it stays inside what was checked:
// the cell file's objects, parts, points and attributes; queries of every formula (categories,
// complex objects with and without parts, meta objects, priority and storage order, class lists)
// by area, level and name; each object's texts, metrics, attributes in every form, parts (a
// part chain ends) and device geometry.
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/geo/GeoPolygone.h"
#include "engine/map/Map.h"
#include "engine/map/MapObject.h"
#include "tests/fuzz/ChartCells.h"

#include <algorithm>
#include <vector>

namespace {

ZEV_FUZZ_SEEDS(ChartCells::Seeds);

// Compares the cell file's answers with one another and aborts on a contradiction, which the
// fuzzer reports as a crash. The values cast to void are read for the access alone: a read outside
// the file shows under a sanitizer.
void CheckFile(const TCellFile& file) {
    // The index finds each object whose bounds meet the area, once.
    const TPlaneRect all{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    // The order of the index's answer does not count, so its hits are sorted; expected is
    // ascending as built, and comparing whole vectors also exposes an object found twice.
    std::vector<std::uint32_t> hits, expected;
    file.Search(all, hits);
    std::sort(hits.begin(), hits.end());
    for (std::uint32_t i = 0; i < file.ObjectCount(); ++i)
        if (file.ObjectBounds(i).Meets(all))
            expected.push_back(i);
    if (hits != expected)
        std::abort();
    // A search of an object's own bounds finds it.
    for (std::uint32_t i = 0; i < file.ObjectCount() && i < 256; ++i) {
        if (file.ObjectBounds(i).IsEmpty())
            continue;
        hits.clear();
        file.Search(file.ObjectBounds(i), hits);
        if (std::find(hits.begin(), hits.end(), i) == hits.end())
            std::abort();
    }
    TCellAttrRef attrs[CellFormat::kMaxAttributesPerObject];
    for (std::uint32_t i = 0; i < file.ObjectCount(); ++i) {
        (void)file.Class(i), (void)file.GeometryType(i), (void)file.Flags(i), (void)file.Priority(i);
        (void)file.ObjectBounds(i);
        // A negative parent means none; the sign is tested first because the cast would turn -1
        // into a huge index.
        if (file.Parent(i) >= 0 && static_cast<std::uint32_t>(file.Parent(i)) >= file.ObjectCount())
            std::abort();
        for (std::uint32_t c = 0; c < file.ChildCount(i); ++c)
            if (file.Child(i, c) >= file.ObjectCount())
                std::abort();
        // The point counts of the parts must add up to that of the object, so parts of 5 and 4
        // points need a PointCount of 9. An object without parts is exempt.
        std::uint32_t points = 0;
        for (std::uint32_t p = 0; p < file.PartCount(i); ++p)
            points += file.PartPointCount(i, p);
        if (file.PartCount(i) > 0 && points != file.PointCount(i))
            std::abort();
        for (std::uint32_t p = 0; p < file.PointCount(i); ++p)
            (void)file.Point(i, p);
        (void)file.Attributes(i, attrs, CellFormat::kMaxAttributesPerObject);
    }
}

void ReadAttribute(const TGdbAttribute& a) {
    const void* raw = nullptr;
    (void)a.GetValue(&raw, sizeof raw, kGdbValueRaw);
    float number = 0;
    (void)a.GetValue(&number, sizeof number, kGdbValueCopy);
    std::uint8_t byte = 0;
    (void)a.GetValue(&byte, 1, kGdbValueCopy);
    char text[24];
    (void)a.GetValue(text, sizeof text, kGdbValueCopy);
    (void)a.GetValue(nullptr, 0, kGdbValueCopy);
    for (int form : {0, -3}) {
        // Asked for the length first, then read into a buffer of just that length plus the
        // terminator, so a write one byte too far is caught by AddressSanitizer. Both calls must
        // agree on the length.
        const int length = a.GetLabel(nullptr, 0, form);
        std::vector<char> label(static_cast<std::size_t>(length) + 1);
        if (a.GetLabel(label.data(), length + 1, form) != length)
            std::abort();
    }
    const int length = a.GetValueText(nullptr, 0);
    std::vector<char> value(static_cast<std::size_t>(length) + 1);
    if (a.GetValueText(value.data(), length + 1) != length)
        std::abort();
    (void)a.GetValueText(text, 4); // a short buffer gets what fits
}

// Walks one object and, depth first, its parts. NextAttr and NextChild take no position, so the
// object itself remembers it and no second walk of the same object may start inside the loop.
void Inspect(const TGdbObject& object, Geo::TMap& map, const GeoRect& view, int depth) {
    if (depth > 32)
        std::abort(); // parts of parts without end
    (void)object.GetLabel(), (void)object.GetPriority(), (void)object.GetDispFlags(), (void)object.GetInfoPages();
    char text[64];
    (void)object.Print(text, sizeof text, 0);
    (void)object.PrintName(text, sizeof text, 0);
    TGeoPolygone points;
    (void)object.GetMetrics(points);
    for (const TGdbAttribute* a = object.FirstAttr(); a; a = object.NextAttr()) {
        ReadAttribute(*a);
        if (object.GetAttr(a->GetCode()) == nullptr)
            std::abort();
    }
    (void)object.HasParent();
    for (const TGdbObject* part = object.FirstChild(); part; part = object.NextChild())
        Inspect(*part, map, view, depth + 1);
    // The caller owns the new map object, and deleting a null one does nothing.
    delete object.newMapObject(&map, view, nullptr);
}

} // namespace

// Entry point that libFuzzer calls for each input. A refused cell is a normal end and returns 0; a
// broken rule aborts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto db = ChartCells::OpenCell(data, size);
    if (!db)
        return 0;
    const TCellFile* file = nullptr;
    for (int level = 0; level < TGeoDb::kLevels && !file; ++level)
        if (!db->Cells(level).empty())
            file = db->Cells(level).front();
    if (!file)
        return 0;
    CheckFile(*file);

    const GeoRect bounds = GeoRectOf(file->Bounds());
    // Summed in 64 bits, since two int32 coordinates of 2000000000 each would overflow; half the
    // sum fits int32 again.
    const GeoPoint centre{static_cast<std::int32_t>((static_cast<std::int64_t>(bounds.min.lon) + bounds.max.lon) / 2),
                          static_cast<std::int32_t>((static_cast<std::int64_t>(bounds.min.lat) + bounds.max.lat) / 2)};
    // Scales under 1000 from the cell are raised to 1000, so that a zero or negative scale does
    // not reach the projection.
    std::unique_ptr<Geo::TMap> map(Geo::newMap(Geo::TMap::RegisterProjection("TPv50Map", nullptr),
                                               std::max<long>(file->Scale(), 1000), centre, 100, 100, 3780, 3780,
                                               nullptr));
    if (!map)
        return 0;
    // Every formula points to this array, so no classCount in the table may go above its four
    // entries.
    const std::uint32_t classes[] = {Pv50::kDepthArea, Pv50::kSounding, Pv50::kLightedBuoy, Pv50::kLight};
    struct Formula {
        std::int32_t contents, category, complex, meta, ordered, classCount;
    };
    const Formula formulas[] = {{-1, -1, 2, 1, 1, 0}, {3, 1, 1, 0, 0, 0}, {-1, 8, 0, 0, 1, 0},
                                {7, 0x10, 2, 0, 0, 0}, {-1, 4, 2, 1, 1, 4}, {1, -1, 0, 1, 0, 2}};
    for (const Formula& f : formulas) {
        TChartQueryFormula formula;
        formula.Contents = f.contents, formula.Category = f.category, formula.Complex = f.complex;
        formula.Meta = f.meta, formula.Ordered = f.ordered, formula.ClassCount = f.classCount;
        formula.Classes = classes;
        TGdbQuery query(*db);
        // The same query is opened again after close, first over the cell and then over the whole
        // world.
        for (const GeoRect& area : {bounds, GeoRect::wholeWorld()}) {
            query.open(area, static_cast<int>(file->Level()), &formula);
            int objects = 0;
            // Every object is drawn from the query, but only the first 64 are inspected, which
            // bounds the time of one input. The objects stay with the query and are not deleted
            // here.
            while (TGdbObject* object = query.next())
                if (++objects <= 64)
                    Inspect(*object, *map, bounds, 0);
            query.close();
        }
        query.open(std::vector<std::string>{file->Name()}, &formula);
        while (query.next()) {
        }
        query.close();
    }
    return 0;
}
