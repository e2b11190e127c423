/*
 * Turns a cell held in memory into the bytes of a cell file. Inconsistent input is refused first;
 * then the objects are sorted by priority and every reference between them is renumbered, since
 * the file knows an object only by its sorted position. The object, attribute, point and word
 * sections grow side by side, each object record noting where its data starts in the others. The
 * index is built after them because its leaves append to the same words. The checksums come last,
 * over finished bytes.
 */
#include "engine/chart/CellWriter.h"

#include "platform/win32/kernel/AtomicFile.h"
#include "engine/chart/Crc32c.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace {

using namespace CellFormat;

// Overwrites bytes already in the string and never grows it, so offset + sizeof(T) must lie
// inside. The value goes out in the machine's byte order, which matches the format on a
// little-endian host only.
template <typename T> void Put(std::string& out, size_t offset, T value) {
    std::memcpy(out.data() + offset, &value, sizeof(T));
}
// sizeof(T) decides how many bytes are written, so callers spell T out wherever the argument's own
// type could have another width than the field.
template <typename T> void Append(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}
void AppendRect(std::string& out, const TPlaneRect& r) {
    Append(out, r.xmin);
    Append(out, r.ymin);
    Append(out, r.xmax);
    Append(out, r.ymax);
}

struct IndexNode {
    TPlaneRect Bounds;
    uint32_t First = 0;
    uint16_t Count = 0;
    uint8_t Leaf = 0;
};

// Adds in 64 bits: two edges near 2,000,000,000 would overflow an int32 sum.
int64_t Centre(int32_t a, int32_t b) { return (static_cast<int64_t>(a) + b) / 2; }

// Sort-tile-recursive packing (Leutenegger, Lopez, Edgington 1997): one level of nodes over
// items, each node holding up to kIndexFanout consecutive items after the tiling sort.
std::vector<std::vector<uint32_t>> Tile(std::vector<uint32_t> items, const std::vector<TPlaneRect>& bounds) {
    // For 100 items: 7 nodes, ceil(sqrt(7)) = 3 slices, 48 items a slice. The slices then hold 48,
    // 48 and 4 items and give 3 + 3 + 1 = 7 groups; only the last group can be short.
    size_t nodeCount = (items.size() + kIndexFanout - 1) / kIndexFanout;
    size_t slices = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(nodeCount))));
    size_t perSlice = slices * kIndexFanout;
    std::stable_sort(items.begin(), items.end(), [&](uint32_t a, uint32_t b) {
        return Centre(bounds[a].xmin, bounds[a].xmax) < Centre(bounds[b].xmin, bounds[b].xmax);
    });
    std::vector<std::vector<uint32_t>> groups;
    for (size_t s = 0; s < items.size(); s += perSlice) {
        auto begin = items.begin() + s, end = items.begin() + std::min(items.size(), s + perSlice);
        // Sorting by y inside one x slice only is what keeps each group compact in both
        // directions. Ties keep their order, so equal input gives equal files.
        std::stable_sort(begin, end, [&](uint32_t a, uint32_t b) {
            return Centre(bounds[a].ymin, bounds[a].ymax) < Centre(bounds[b].ymin, bounds[b].ymax);
        });
        // The step shrinks to what is left of the slice, so the iterator lands on end exactly and
        // is never moved past it.
        for (auto it = begin; it < end; it += std::min<ptrdiff_t>(kIndexFanout, end - it))
            groups.emplace_back(it, it + std::min<ptrdiff_t>(kIndexFanout, end - it));
    }
    return groups;
}

// Appends the leaf entries to words and the nodes to nodes, the root last; Serialize relies on
// that when it stores the root's number. Objects with empty bounds get no entry, so a search
// through the index cannot reach them.
void BuildIndex(const std::vector<TPlaneRect>& objectBounds, std::vector<uint32_t>& words, std::vector<IndexNode>& nodes) {
    std::vector<uint32_t> items;
    for (uint32_t i = 0; i < objectBounds.size(); ++i)
        if (!objectBounds[i].IsEmpty())
            items.push_back(i);
    // Even a cell with nothing to index gets a root, a leaf of count 0, so that nodes.size() - 1
    // stays a valid node number.
    if (items.empty()) {
        nodes.push_back(IndexNode{TPlaneRect{}, static_cast<uint32_t>(words.size()), 0, 1});
        return;
    }
    // levels[0] groups objects into leaves; levels[k] groups the nodes of level k - 1.
    std::vector<std::vector<std::vector<uint32_t>>> levels;
    std::vector<std::vector<TPlaneRect>> levelBounds;
    levels.push_back(Tile(items, objectBounds));
    // Each round groups the nodes of the round before until one is left: 1000 objects give 63
    // leaves, then 4 nodes, then the root.
    while (true) {
        std::vector<TPlaneRect> bounds;
        for (auto& group : levels.back()) {
            TPlaneRect b;
            // Items are object numbers in the first round and group numbers of the level below in
            // later ones. levelBounds.back() is still that lower level here, because this level's
            // bounds are pushed only after the loop.
            for (uint32_t item : group)
                b.Add(levels.size() == 1 ? objectBounds[item] : levelBounds.back()[item]);
            bounds.push_back(b);
        }
        levelBounds.push_back(bounds);
        if (levels.back().size() == 1)
            break;
        std::vector<uint32_t> ids(levels.back().size());
        std::iota(ids.begin(), ids.end(), 0);
        levels.push_back(Tile(ids, levelBounds.back()));
    }
    // Order every level by its parents' order, so that each node's children are consecutive,
    // then store the levels bottom-up: children always come before their parents.
    size_t top = levels.size() - 1;
    std::vector<std::vector<uint32_t>> order(levels.size());
    order[top] = {0};
    for (size_t k = top; k > 0; --k)
        for (uint32_t node : order[k])
            order[k - 1].insert(order[k - 1].end(), levels[k][node].begin(), levels[k][node].end());
    std::vector<uint32_t> stored;   // node number in the file, per node of the level below
    for (size_t k = 0; k <= top; ++k) {
        std::vector<uint32_t> storedHere(levels[k].size());
        for (uint32_t node : order[k]) {
            const auto& group = levels[k][node];
            IndexNode out{levelBounds[k][node], 0, static_cast<uint16_t>(group.size()), static_cast<uint8_t>(k == 0)};
            if (k == 0) {
                out.First = static_cast<uint32_t>(words.size());
                words.insert(words.end(), group.begin(), group.end());
            } else {
                // The children were stored one after another in group order, so the first one's
                // file number and the count describe them all: a group {7, 2, 9} stored as nodes
                // 20, 21, 22 gets First = 20.
                out.First = stored[group.front()];
            }
            storedHere[node] = static_cast<uint32_t>(nodes.size());
            nodes.push_back(out);
        }
        stored = std::move(storedHere);
    }
}

// Serialize uses parents and children as subscripts and narrows sizes to the file's field widths
// without testing them again, so those limits have to be enforced here.
ErrorOr<void> Check(const TCellData& cell) {
    if (cell.Name.empty() || cell.Name.size() > kNameSize)
        return Error("cell name '" + cell.Name + "' must have 1 to 16 characters");
    size_t n = cell.Objects.size();
    for (size_t i = 0; i < n; ++i) {
        const TCellObject& o = cell.Objects[i];
        auto fail = [&](const std::string& why) {
            return Error("cell " + cell.Name + ", object " + std::to_string(i) + " (class " + std::to_string(o.Class) +
                         "): " + why);
        };
        if (o.Attrs.size() > kMaxAttributesPerObject)
            return fail("more than 64 attributes");
        for (const auto& a : o.Attrs)
            if (a.Value.empty() || a.Value.size() > 65535)
                return fail("attribute " + std::to_string(a.Code) + " has no value or one over 65535 bytes");
        // n is cast to a signed type so that a parent of -1 (none) is not compared as a huge
        // unsigned number.
        if (o.Parent >= static_cast<int64_t>(n) || o.Parent == static_cast<int64_t>(i) || o.Parent < -1)
            return fail("bad parent");
        for (uint32_t c : o.Children)
            if (c >= n || c == i)
                return fail("bad child");
        // The 64-bit start value makes the whole sum 64-bit. In 32 bits, parts of 4294967295 and 6
        // would wrap to 5 and pass for an object of five points.
        uint64_t sum = std::accumulate(o.Parts.begin(), o.Parts.end(), uint64_t{0});
        if (sum != o.Points.size())
            return fail("its parts do not add up to its points");
        // Holds both ways: an object without geometry has no points, and one with geometry has at
        // least one.
        if ((o.Geometry == kNone) != o.Points.empty())
            return fail("geometry type and points disagree");
        if (o.Geometry != kNone && o.Geometry != kPoint && o.Geometry != kLine && o.Geometry != kArea)
            return fail("unknown geometry type");
    }
    return Ok{};
}

}  // namespace

ErrorOr<std::string> TCellWriter::Serialize(const TCellData& cell) {
    if (auto checked = Check(cell); !checked)
        return checked.GetError();
    const size_t n = cell.Objects.size();
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return cell.Objects[a].Priority < cell.Objects[b].Priority; });
    // The inverse of order: priorities 30, 10, 20 give order = {1, 2, 0} and newIndex = {2, 0, 1}.
    // Every object number written to the file must pass through it.
    std::vector<uint32_t> newIndex(n);
    for (uint32_t i = 0; i < n; ++i)
        newIndex[order[i]] = i;

    // Bounds: an object's own points, grown by those of its parts, so a query of an area finds
    // a complex object whose shape lies only in its parts.
    std::vector<TPlaneRect> bounds(n);
    for (uint32_t i = 0; i < n; ++i)
        for (const auto& p : cell.Objects[order[i]].Points)
            bounds[i].Add(p);
    // A separate pass, because a child may sort after its parent and its points must be in its
    // bounds before they are added here.
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t c : cell.Objects[order[i]].Children)
            bounds[i].Add(bounds[newIndex[c]]);

    std::string objects, attributes, points;
    std::vector<uint32_t> words;
    objects.reserve(n * kObjectSize);
    size_t pointCount = 0, wordCount = 0, attributeBytes = 0;
    for (const TCellObject& o : cell.Objects) {
        pointCount += o.Points.size();
        wordCount += o.Children.size() + o.Parts.size();
        for (const TCellAttr& a : o.Attrs)
            attributeBytes += 5 + a.Value.size();
    }
    points.reserve(pointCount * kPointSize);
    words.reserve(wordCount + n);   // the index leaves add one word per object
    attributes.reserve(attributeBytes);
    for (uint32_t i = 0; i < n; ++i) {
        const TCellObject& o = cell.Objects[order[i]];
        // Pointers are sorted, not the records, as the cell is const. Readers are promised
        // ascending codes; attributes of equal code keep their given order.
        std::vector<const TCellAttr*> attrs;
        for (const auto& a : o.Attrs)
            attrs.push_back(&a);
        std::stable_sort(attrs.begin(), attrs.end(), [](auto* a, auto* b) { return a->Code < b->Code; });
        // A byte offset within the attributes section, taken before this object's records are
        // added. The first child, part and point below are counted in words and points instead.
        uint32_t attrOffset = static_cast<uint32_t>(attributes.size());
        for (const TCellAttr* a : attrs) {
            Append<uint16_t>(attributes, a->Code);
            Append<uint8_t>(attributes, static_cast<uint8_t>(a->Type));
            Append<uint16_t>(attributes, static_cast<uint16_t>(a->Value.size()));
            attributes += a->Value;
        }
        uint32_t firstChild = static_cast<uint32_t>(words.size());
        for (uint32_t c : o.Children)
            words.push_back(newIndex[c]);
        uint32_t firstPart = static_cast<uint32_t>(words.size());
        words.insert(words.end(), o.Parts.begin(), o.Parts.end());
        uint32_t firstPoint = static_cast<uint32_t>(points.size() / kPointSize);
        for (const auto& p : o.Points) {
            Append(points, p.x);
            Append(points, p.y);
        }
        // The order and widths of these appends are the record layout in CellFormat::Object and
        // must add up to kObjectSize, 64 bytes; the closing zero fills the last four.
        Append<uint16_t>(objects, o.Class);
        Append<uint8_t>(objects, o.Geometry);
        Append<uint8_t>(objects, o.Flags);
        Append<uint32_t>(objects, o.Priority);
        Append<int32_t>(objects, o.Parent < 0 ? -1 : static_cast<int32_t>(newIndex[o.Parent]));
        Append<uint32_t>(objects, firstChild);
        Append<uint32_t>(objects, static_cast<uint32_t>(o.Children.size()));
        Append<uint32_t>(objects, attrOffset);
        Append<uint32_t>(objects, static_cast<uint32_t>(attrs.size()));
        Append<uint32_t>(objects, firstPart);
        Append<uint32_t>(objects, static_cast<uint32_t>(o.Parts.size()));
        Append<uint32_t>(objects, firstPoint);
        Append<uint32_t>(objects, static_cast<uint32_t>(o.Points.size()));
        AppendRect(objects, bounds[i]);
        Append<uint32_t>(objects, 0);
    }
    std::vector<IndexNode> nodes;
    // Must run before the words are copied to bytes below, or the leaf entries would be lacking
    // from the file.
    BuildIndex(bounds, words, nodes);
    std::string index;
    for (const IndexNode& node : nodes) {
        AppendRect(index, node.Bounds);
        Append<uint32_t>(index, node.First);
        Append<uint16_t>(index, node.Count);
        Append<uint8_t>(index, node.Leaf);
        Append<uint8_t>(index, 0);
    }
    std::string wordBytes(words.size() * kWordSize, '\0');
    if (!words.empty())
        std::memcpy(wordBytes.data(), words.data(), wordBytes.size());

    // In the order of the Section enum, which readers use to index the section table.
    const std::string* sections[kSectionCount] = {&objects, &attributes, &points, &wordBytes, &index};
    uint64_t total = kHeaderSize;
    for (auto* s : sections)
        total += s->size();
    // total is 64-bit, so this also catches any 32-bit offset above that wrapped: a section that
    // large makes the whole file too large.
    if (total > 0xFFFFFFF0u)
        return Error("cell " + cell.Name + " would be larger than 4 GB");

    std::string file(kHeaderSize, '\0');
    std::memcpy(file.data() + Header::Magic, kMagic, sizeof kMagic);
    Put<uint32_t>(file, Header::Version, kVersion);
    Put<uint32_t>(file, Header::HeaderSize, kHeaderSize);
    Put<uint32_t>(file, Header::FileSize, static_cast<uint32_t>(total));
    Put<uint32_t>(file, Header::ObjectCount, static_cast<uint32_t>(n));
    std::memcpy(file.data() + Header::Name, cell.Name.data(), cell.Name.size());
    Put<uint8_t>(file, Header::Level, cell.Level);
    Put<uint8_t>(file, Header::Kind, cell.Kind);
    Put<uint32_t>(file, Header::Scale, cell.Scale);
    Put<int32_t>(file, Header::Bounds + 0, cell.Bounds.xmin);
    Put<int32_t>(file, Header::Bounds + 4, cell.Bounds.ymin);
    Put<int32_t>(file, Header::Bounds + 8, cell.Bounds.xmax);
    Put<int32_t>(file, Header::Bounds + 12, cell.Bounds.ymax);
    // Offsets count from the start of the file and the sections follow without padding: with 3
    // objects, objects start at 128 and attributes at 128 + 192 = 320. Later sections may
    // therefore start at unaligned bytes.
    uint32_t offset = kHeaderSize;
    for (int s = 0; s < kSectionCount; ++s) {
        Put<uint32_t>(file, Header::Sections + s * 8, offset);
        Put<uint32_t>(file, Header::Sections + s * 8 + 4, static_cast<uint32_t>(sections[s]->size()));
        offset += static_cast<uint32_t>(sections[s]->size());
    }
    Put<uint32_t>(file, Header::IndexRoot, static_cast<uint32_t>(nodes.size() - 1));
    file.reserve(total);
    for (auto* s : sections)
        file += *s;
    // The payload checksum goes in first because the header checksum covers it. The latter is
    // computed while its own field is still zero, as the format demands.
    Put<uint32_t>(file, Header::PayloadCrc, Crc32c(file.data() + kHeaderSize, file.size() - kHeaderSize));
    Put<uint32_t>(file, Header::HeaderCrc, Crc32c(file.data(), kHeaderSize));
    return file;
}

// When Serialize fails nothing is written, so a file already at path stays as it was.
ErrorOr<void> TCellWriter::Write(const TCellData& cell, const std::string& path) {
    auto bytes = Serialize(cell);
    if (!bytes)
        return bytes.GetError();
    return WriteFileAtomically(path, bytes.Value());
}
