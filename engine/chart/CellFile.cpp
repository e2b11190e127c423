/*
 * Opens a chart cell in two steps and then answers queries straight from its bytes. The header is
 * checked first and its fields are kept; Load later maps the file, compares it with that header
 * and checks the checksum, objects and index. Load moves the state once, from kDirectory to
 * kLoaded or kRefused, and threads may race to call it. The accessors, Path and Search read
 * through m_view and rely on the payload checks for their ranges, so they need a loaded cell.
 * FromBytes runs the same checks on memory the caller holds.
 */
#include "engine/chart/CellFile.h"

#include "engine/chart/ChartDepths.h"
#include "engine/chart/Crc32c.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace CellFormat;

namespace {

// Checks one stored value against the layout its type demands, so that later readers can rely on
// the length and terminator. An unknown type is refused.
bool ValidAttribute(uint16_t code, EGdbValueType type, const uint8_t* value, uint16_t length) {
    switch (type) {
    case EGdbValueType::Number: {
        if (length != 4)
            return false;
        float number;
        // Copied out because a value follows records of varying length and may not be aligned for
        // a float.
        std::memcpy(&number, value, 4);
        // No rule or caution can make sense of NaN, infinity or a depth of no sea on earth.
        return std::isfinite(number) && (!Pv50::IsDepthAttribute(code) || Pv50::IsPhysicalDepthM(number));
    }
    case EGdbValueType::Code:
        return length == 1;
    case EGdbValueType::List:
        // The first byte counts the rest: three values take length 4 and start with 3, and an
        // empty list is the single byte 0.
        return length >= 1 && value[0] == length - 1;
    case EGdbValueType::Text:
        // The first zero byte must also be the last byte, so the value reads as one C string. An
        // empty text has length 1; length 0 is refused before value[length - 1] is touched.
        return length >= 1 && value[length - 1] == 0 && std::memchr(value, 0, length) == value + length - 1;
    default:
        return false;
    }
}

}  // namespace

// Reads only the header, so opening many cells stays cheap; damage in the payload shows up at
// Load. The file is closed again here and Load reopens it by path.
ErrorOr<std::unique_ptr<TCellFile>> TCellFile::OpenDirectory(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Error("cannot open the chart cell " + path + ": " + std::strerror(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
        ::close(fd);
        return Error("chart cell " + path + " is empty or unreadable");
    }
    auto cell = std::unique_ptr<TCellFile>(new TCellFile());
    // A file shorter than the header gives a short count, not an error; CheckDirectory then
    // refuses it by the size of the view.
    const ssize_t got = ::pread(fd, cell->m_header, kHeaderSize, 0);
    ::close(fd);
    if (got < 0)
        return Error("cannot read the chart cell " + path + ": " + std::strerror(errno));
    cell->m_path = path;
    if (auto checked = cell->CheckDirectory(TByteView(cell->m_header, static_cast<size_t>(got)),
                                            static_cast<uint64_t>(st.st_size), path);
        !checked)
        return checked.GetError();
    return cell;
}

// Does both steps at once and turns a refusal into an Error, so a cell returned as a value is
// loaded.
ErrorOr<std::unique_ptr<TCellFile>> TCellFile::Open(const std::string& path) {
    auto cell = OpenDirectory(path);
    if (!cell)
        return cell;
    if (!cell.Value()->Load())
        return Error(cell.Value()->Refusal());
    return cell;
}

// The view points into the caller's bytes without copying them, so they must outlive the cell. No
// mapping is recorded, which leaves Unmap nothing to release.
ErrorOr<std::unique_ptr<TCellFile>> TCellFile::FromBytes(const uint8_t* data, size_t size, std::string_view origin) {
    auto cell = std::unique_ptr<TCellFile>(new TCellFile());
    cell->m_path = std::string(origin);
    const TByteView bytes(data, size);
    // A shorter buffer is not copied; the min below hands CheckDirectory what there is, and it
    // reports the truncation.
    if (size >= kHeaderSize)
        std::memcpy(cell->m_header, data, kHeaderSize);
    if (auto checked = cell->CheckDirectory(bytes.Sub(0, std::min(size, kHeaderSize)), size, origin); !checked)
        return checked.GetError();
    cell->m_view = bytes;
    if (auto checked = cell->CheckPayload(origin); !checked)
        return checked.GetError();
    cell->m_state.store(kLoaded, std::memory_order_release);
    return cell;
}

TCellFile::~TCellFile() { Unmap(); }

// The view is cleared together with the mapping, since its pointer would otherwise lead into
// released memory.
void TCellFile::Unmap() const {
    if (m_mapping)
        ::munmap(m_mapping, m_mappingSize);
    m_mapping = nullptr;
    m_mappingSize = 0;
    m_view = {};
}

// Double-checked locking: once the state is decided, a call costs one atomic read. A refusal is
// final for this object and later calls return false without trying again. refusedNow is set only
// in the call that made the refusal, so a caller can report it once; otherwise it is left
// untouched.
bool TCellFile::Load(bool* refusedNow) const {
    const uint8_t state = m_state.load(std::memory_order_acquire);
    if (state != kDirectory)
        return state == kLoaded;
    std::lock_guard guard(m_loadLock);
    // Another thread may have finished the load while this one waited for the lock. The lock
    // already orders the memory, so relaxed reads are enough.
    if (m_state.load(std::memory_order_relaxed) != kDirectory)
        return m_state.load(std::memory_order_relaxed) == kLoaded;
    if (auto loaded = MapAndCheckPayload(); !loaded) {
        Unmap();
        m_pointRuns = {};
        // The reason is written before the state is released, so a thread that acquires kRefused
        // finds the text complete.
        m_refusal = loaded.ErrorMessage();
        m_state.store(kRefused, std::memory_order_release);
        if (refusedNow)
            *refusedNow = true;
        return false;
    }
    // The release store publishes m_view and m_pointRuns; it must stay after both are filled,
    // because other threads read them without the lock.
    m_state.store(kLoaded, std::memory_order_release);
    return true;
}

// Returns a reference, so the empty answer needs a string that outlives the call.
const std::string& TCellFile::Refusal() const {
    static const std::string kNone;
    return IsRefused() ? m_refusal : kNone;
}

// The file is mapped anew: it must still be the one whose directory was read at the open.
ErrorOr<void> TCellFile::MapAndCheckPayload() const {
    auto fail = [&](const std::string& why) { return Error("chart cell " + m_path + ": " + why); };
    int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(std::string("cannot be opened: ") + std::strerror(errno));
    struct stat st;
    // The size is compared before mapping because m_fileSize sets the length of the map, and
    // touching pages past the end of a shorter file would raise a bus error.
    if (::fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) != m_fileSize) {
        ::close(fd);
        return fail("has changed since the chart root was opened (its size differs)");
    }
    void* mapping = ::mmap(nullptr, m_fileSize, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapping == MAP_FAILED)
        return fail(std::string("cannot be mapped: ") + std::strerror(errno));
    // Recorded before the remaining checks, so that Load can release the mapping through Unmap
    // when one of them fails.
    m_mapping = mapping;
    m_mappingSize = m_fileSize;
    m_view = TByteView(static_cast<const uint8_t*>(mapping), m_fileSize);
    // The counts and section offsets kept since the open came from m_header; equal bytes mean they
    // still describe this file.
    if (std::memcmp(m_view.Data(), m_header, kHeaderSize) != 0)
        return fail("has changed since the chart root was opened (its header differs)");
    return CheckPayload(m_path);
}

// Each check prepares the next: the length before any read, since Read only asserts its range,
// then the magic, version and header size before the fields are interpreted. The fields are stored
// only after the header checksum matches, apart from the file size.
ErrorOr<void> TCellFile::CheckDirectory(const TByteView& header, uint64_t fileSize, std::string_view origin) {
    auto fail = [&](const std::string& why) { return Error("chart cell " + std::string(origin) + ": " + why); };
    if (fileSize < kHeaderSize || header.Size() < kHeaderSize)
        return fail("shorter than its header (" + std::to_string(fileSize) + " bytes): truncated");
    if (std::memcmp(header.Data(), kMagic, sizeof kMagic) != 0)
        return fail("not a chart cell file (bad magic)");
    uint32_t version = header.Read<uint32_t>(Header::Version);
    if (version != kVersion)
        return fail("format version " + std::to_string(version) + ", this program reads " + std::to_string(kVersion));
    if (header.Read<uint32_t>(Header::HeaderSize) != kHeaderSize)
        return fail("bad header size");
    uint32_t declaredSize = header.Read<uint32_t>(Header::FileSize);
    if (declaredSize != fileSize)
        return fail("is " + std::to_string(fileSize) + " bytes, its header says " + std::to_string(declaredSize) +
                    ": truncated or overwritten");
    m_fileSize = fileSize;
    uint8_t bytes[kHeaderSize];
    std::memcpy(bytes, header.Data(), kHeaderSize);
    // The checksum field counts as zero in its own checksum. The zeroing is done on a copy because
    // the view is read-only.
    std::memset(bytes + Header::HeaderCrc, 0, 4);
    if (Crc32c(bytes, kHeaderSize) != header.Read<uint32_t>(Header::HeaderCrc))
        return fail("header checksum mismatch: the file is damaged");

    const char* name = reinterpret_cast<const char*>(header.Data() + Header::Name);
    // A name may fill all kNameSize bytes with no terminator, so the length is bounded.
    m_name.assign(name, strnlen(name, kNameSize));
    m_level = header.Read<uint8_t>(Header::Level);
    if (m_level > 7)
        return fail("level " + std::to_string(m_level) + " is not a chart level");
    m_kind = header.Read<uint8_t>(Header::Kind);
    m_scale = header.Read<uint32_t>(Header::Scale);
    m_bounds = ReadRect(header, Header::Bounds);
    m_objectCount = header.Read<uint32_t>(Header::ObjectCount);
    m_indexRoot = header.Read<uint32_t>(Header::IndexRoot);
    // Indexed by section number, so the order must follow the section constants. Attributes use 1
    // because their records vary in length and no multiple can be checked.
    static constexpr size_t kRecordSize[kSectionCount] = {kObjectSize, 1, kPointSize, kWordSize, kNodeSize};
    static constexpr const char* kSectionName[kSectionCount] = {"objects", "attributes", "points", "words", "index"};
    for (int s = 0; s < kSectionCount; ++s) {
        m_sections[s].offset = header.Read<uint32_t>(Header::Sections + s * 8);
        m_sections[s].size = header.Read<uint32_t>(Header::Sections + s * 8 + 4);
        // Added in 64 bits: offset 4000000000 with size 1000000000 gives 5000000000 and is
        // refused, where a 32-bit sum would wrap to 705032704 and might pass.
        const uint64_t end = uint64_t{m_sections[s].offset} + m_sections[s].size;
        if (m_sections[s].offset < kHeaderSize || end > fileSize || m_sections[s].size % kRecordSize[s] != 0)
            return fail(std::string("section ") + kSectionName[s] + " lies outside the file or is cut");
    }
    // From here on an object number below m_objectCount lies inside the object section, and
    // CheckObjects counts on that.
    if (uint64_t{m_objectCount} * kObjectSize != m_sections[kObjects].size)
        return fail("object count " + std::to_string(m_objectCount) + " does not match the object section");
    return Ok{};
}

// The order matters: CheckIndex reads object bounds and word lists that CheckObjects has verified,
// and the point runs are gathered only from a payload that passed.
ErrorOr<void> TCellFile::CheckPayload(std::string_view origin) const {
    // Covers everything after the header. The expected value sits in the header, which has a
    // checksum of its own.
    if (Crc32c(m_view.Data() + kHeaderSize, m_view.Size() - kHeaderSize) != m_view.Read<uint32_t>(Header::PayloadCrc))
        return Error("chart cell " + std::string(origin) + ": checksum mismatch: the file is damaged");
    if (auto checked = CheckObjects(origin); !checked)
        return checked;
    if (auto checked = CheckIndex(origin); !checked)
        return checked;
    GatherPointRuns();
    return Ok{};
}

// Computes a bounding box for each stretch of kPointRunLength points. The stretches divide the
// whole point section, not single objects, so one box may cover points of neighbouring objects.
void TCellFile::GatherPointRuns() const {
    const uint32_t points = m_sections[kPoints].size / kPointSize;
    // Rounds up so that a partial last run gets a box: with a run length of 4, 10 points make 3
    // runs, the last holding 2.
    m_pointRuns.assign((points + kPointRunLength - 1) / kPointRunLength, {});
    const uint8_t* bytes = m_view.Data() + m_sections[kPoints].offset;
    for (uint32_t run = 0; run < m_pointRuns.size(); ++run) {
        const uint32_t first = run * kPointRunLength, end = std::min(points, first + kPointRunLength);
        // The rounding guarantees that each run has at least one point, so its first point can
        // start the box.
        int32_t xy[2];
        std::memcpy(xy, bytes + uint64_t{first} * kPointSize, sizeof xy);
        Geo::MercatorUnitBox box{xy[0], xy[1], xy[0], xy[1]};
        for (uint32_t i = first + 1; i < end; ++i) {
            std::memcpy(xy, bytes + uint64_t{i} * kPointSize, sizeof xy);
            box = {std::min(box.xmin, xy[0]), std::min(box.ymin, xy[1]), std::max(box.xmax, xy[0]),
                   std::max(box.ymax, xy[1])};
        }
        // A run wider than a quarter of the world (in practice: one across the 180-degree
        // meridian, where raw x jumps) has no bounds a path can follow.
        if (int64_t{box.xmax} - box.xmin > (int64_t{1} << 30))
            box = {1, 0, 0, 0};
        // A box with xmin 1 above xmax 0 cannot come from real points and marks a run without
        // bounds. The width above is taken in 64 bits because the difference of two int32 values
        // can overflow.
        m_pointRuns[run] = box;
    }
}

// Hands out pointers into the view and m_pointRuns without copying, so the path is valid only
// while the cell lives. As runs ignore object borders, phase tells how far into its run the object
// starts: with a run length of 4, first point 10 lies in run 2 at phase 2.
Geo::MercatorPath TCellFile::Path(uint32_t object) const {
    const uint32_t first = ObjU32(object, Object::FirstPoint);
    Geo::MercatorPath path;
    path.points = m_view.Data() + m_sections[kPoints].offset + uint64_t{first} * kPointSize;
    path.count = static_cast<int>(PointCount(object));
    path.runs = m_pointRuns.data() + first / kPointRunLength;
    path.runLength = static_cast<int>(kPointRunLength);
    path.phase = static_cast<int>(first % kPointRunLength);
    return path;
}

// Establishes the ranges that Child, PartPointCount, Point, Attributes and Path depend on. It
// stops at the first fault and names the object.
ErrorOr<void> TCellFile::CheckObjects(std::string_view origin) const {
    const uint64_t words = m_sections[kWords].size / kWordSize;
    const uint64_t points = m_sections[kPoints].size / kPointSize;
    const SectionRange attrs = m_sections[kAttributes];
    for (uint32_t i = 0; i < m_objectCount; ++i) {
        auto fail = [&](const std::string& why) {
            return Error("chart cell " + std::string(origin) + ", object " + std::to_string(i) + ": " + why);
        };
        uint8_t geometry = GeometryType(i);
        if (geometry != kNone && geometry != kPoint && geometry != kLine && geometry != kArea)
            return fail("unknown geometry type " + std::to_string(geometry));
        int32_t parent = Parent(i);
        // -1 stands for no parent. The count is widened to a signed type so that the comparison
        // with a signed parent is not done in unsigned arithmetic.
        if (parent < -1 || parent >= static_cast<int64_t>(m_objectCount) || parent == static_cast<int32_t>(i))
            return fail("bad parent");
        uint64_t firstChild = ObjU32(i, Object::FirstChild), childCount = ChildCount(i);
        // The subtraction runs only when firstChild is within words, so it cannot wrap. With 10
        // words, a list of 3 starting at 8 is refused because 3 exceeds 2.
        if (firstChild > words || childCount > words - firstChild)
            return fail("child list outside the file");
        for (uint64_t c = 0; c < childCount; ++c) {
            uint32_t child = Word(firstChild + c);
            if (child >= m_objectCount || child == i)
                return fail("bad child " + std::to_string(child));
            // Both directions of the link must agree, and so an object cannot be listed as a child
            // by two different parents.
            if (Parent(child) != static_cast<int32_t>(i))
                return fail("part " + std::to_string(child) + " names object " + std::to_string(Parent(child)) +
                            " as its parent");
        }
        uint64_t firstPart = ObjU32(i, Object::FirstPart), partCount = PartCount(i);
        uint64_t firstPoint = ObjU32(i, Object::FirstPoint), pointCount = PointCount(i);
        if (firstPart > words || partCount > words - firstPart)
            return fail("part list outside the file");
        if (firstPoint > points || pointCount > points - firstPoint)
            return fail("points outside the file");
        uint64_t sum = 0;
        for (uint64_t p = 0; p < partCount; ++p)
            sum += Word(firstPart + p);
        // Parts must account for every point: counts 5 and 4 need an object of 9 points. An object
        // with points but no parts is refused too, as its sum is 0.
        if (sum != pointCount)
            return fail("parts hold " + std::to_string(sum) + " points, the object " + std::to_string(pointCount));
        // An object without geometry has no points, and any other type has at least one.
        if ((geometry == kNone) != (pointCount == 0))
            return fail("geometry type and points disagree");
        uint32_t attrCount = AttrCount(i);
        if (attrCount > kMaxAttributesPerObject)
            return fail("too many attributes");
        uint64_t offset = ObjU32(i, Object::AttrOffset);
        if (offset > attrs.size)
            return fail("attributes outside the file");
        // Records follow one another without a table, so each is reached through the length of the
        // one before. offset stays at or below attrs.size on every turn, which keeps the
        // subtractions from wrapping.
        for (uint32_t a = 0; a < attrCount; ++a) {
            if (attrs.size - offset < kAttrHeaderSize)
                return fail("attribute record cut");
            uint64_t at = attrs.offset + offset;
            auto type = static_cast<EGdbValueType>(m_view.Read<uint8_t>(at + 2));
            uint16_t length = m_view.Read<uint16_t>(at + 3);
            // The header must fit before the length inside it is read, and the value must fit
            // before ValidAttribute looks at it.
            if (attrs.size - offset - kAttrHeaderSize < length)
                return fail("attribute value cut");
            const uint16_t code = m_view.Read<uint16_t>(at);
            if (!ValidAttribute(code, type, m_view.Data() + at + kAttrHeaderSize, length))
                return fail("attribute " + std::to_string(code) + " has a bad value" +
                            (Pv50::IsDepthAttribute(code) ? " (depths lie between -100 m and 12000 m)" : ""));
            offset += kAttrHeaderSize + length;
        }
    }
    // Comes last because following a chain indexes by parent, and only now is each parent known to
    // be in range.
    return CheckPartChains(origin);
}

// Every listed part names its object as its parent (checked above), so the parts form a forest
// exactly when no chain of parents comes back to where it started.
ErrorOr<void> TCellFile::CheckPartChains(std::string_view origin) const {
    // kOnChain marks objects met in the current walk, kRooted those already known to end at an
    // object without a parent. Each object joins a chain once, so the work grows linearly with the
    // object count.
    enum : uint8_t { kUnseen, kOnChain, kRooted };
    std::vector<uint8_t> state(m_objectCount, kUnseen);
    std::vector<uint32_t> chain;
    for (uint32_t start = 0; start < m_objectCount; ++start) {
        chain.clear();
        int32_t at = static_cast<int32_t>(start);
        while (at >= 0 && state[at] == kUnseen) {
            state[at] = kOnChain;
            chain.push_back(static_cast<uint32_t>(at));
            at = Parent(static_cast<uint32_t>(at));
        }
        // With parents 0 to 1, 1 to 2 and 2 to 1, the walk from 0 comes back to 1 while it is
        // still on the chain, and 1 is reported. Stopping at a rooted object or at -1 is fine.
        if (at >= 0 && state[at] == kOnChain)
            return Error("chart cell " + std::string(origin) + ", object " + std::to_string(at) +
                         ": is a part of itself through its parents");
        for (uint32_t object : chain)
            state[object] = kRooted;
    }
    return Ok{};
}

// Works in two passes: the first checks each node's ranges and links on its own, the second walks
// from the root and checks bounds, depth and reach. The walk reads child and word numbers
// unchecked because the first pass has covered them.
ErrorOr<void> TCellFile::CheckIndex(std::string_view origin) const {
    auto fail = [&](const std::string& why) { return Error("chart cell " + std::string(origin) + ": index " + why); };
    const uint64_t nodes = m_sections[kIndex].size / kNodeSize;
    const uint64_t words = m_sections[kWords].size / kWordSize;
    // Even a cell without objects needs a root; a leaf with count 0 serves, while an inner node
    // with count 0 is refused below.
    if (nodes == 0 || m_indexRoot >= nodes)
        return fail("has no root");
    // Each node has at most one parent and each object at most one leaf, so a search visits
    // every node once and yields every object once.
    std::vector<uint8_t> nodeUsed(nodes), objectUsed(m_objectCount);
    for (uint64_t n = 0; n < nodes; ++n) {
        uint64_t at = m_sections[kIndex].offset + n * kNodeSize;
        uint64_t first = m_view.Read<uint32_t>(at + Node::First), count = m_view.Read<uint16_t>(at + Node::Count);
        uint8_t leaf = m_view.Read<uint8_t>(at + Node::Leaf);
        if (leaf > 1)
            return fail("node " + std::to_string(n) + " has a bad kind");
        if (leaf) {
            if (first > words || count > words - first)
                return fail("leaf " + std::to_string(n) + " outside the file");
            for (uint64_t e = 0; e < count; ++e) {
                uint32_t object = Word(first + e);
                // The range test comes first, so objectUsed is indexed only by existing objects.
                // The count cannot overflow, as the second use already fails.
                if (object >= m_objectCount || objectUsed[object]++)
                    return fail("leaf " + std::to_string(n) + " names a missing or repeated object");
            }
        } else {
            // Children have lower numbers than their node, which rules out cycles and makes the
            // walk end. Node 5 with first 2 may have up to 3 children, 2 to 4; a count of 4 would
            // include itself.
            if (first > n || count > n - first || count == 0)
                return fail("node " + std::to_string(n) + " has children that do not precede it");
            for (uint64_t c = first; c < first + count; ++c)
                if (nodeUsed[c]++)
                    return fail("node " + std::to_string(c) + " has two parents");
        }
    }
    // Walk the tree as Search does, from the root: each node lies inside its parent, each
    // object inside its leaf, and the walk fits the search's stack. Every object with a shape
    // must be reached, or no query would ever find it (not drawn, and no danger to a leg).
    std::vector<uint8_t> objectReached(m_objectCount);
    // A growing stack instead of Search's fixed one, so that a tree that is too deep can be
    // measured and refused rather than overrun it.
    std::vector<uint32_t> stack{m_indexRoot};
    while (!stack.empty()) {
        const uint32_t n = stack.back();
        stack.pop_back();
        const uint64_t at = m_sections[kIndex].offset + uint64_t{n} * kNodeSize;
        const TPlaneRect bounds = ReadRect(at + Node::Bounds);
        const uint32_t first = m_view.Read<uint32_t>(at + Node::First);
        const uint16_t count = m_view.Read<uint16_t>(at + Node::Count);
        if (m_view.Read<uint8_t>(at + Node::Leaf)) {
            for (uint32_t e = 0; e < count; ++e) {
                const uint32_t object = Word(uint64_t{first} + e);
                // Search drops a whole subtree when its bounds miss the area, so an object
                // sticking out of its leaf could be missed by a query that touches it.
                if (!bounds.Contains(ObjectBounds(object)))
                    return fail("leaf " + std::to_string(n) + " does not hold the bounds of object " +
                                std::to_string(object));
                objectReached[object] = 1;
            }
            continue;
        }
        for (uint32_t c = first; c < first + count; ++c) {
            if (!bounds.Contains(ReadRect(m_sections[kIndex].offset + uint64_t{c} * kNodeSize + Node::Bounds)))
                return fail("node " + std::to_string(n) + " does not hold the bounds of node " + std::to_string(c));
            stack.push_back(c);
        }
        // Children are pushed in the same order as in Search, so the size after each push of
        // children is the most Search can hold there. Search skips some subtrees, which only
        // lowers it.
        if (stack.size() > kSearchStackDepth)
            return fail("is deeper than a search can walk");
    }
    // Objects with empty bounds may be absent from the index.
    for (uint32_t i = 0; i < m_objectCount; ++i)
        if (!objectReached[i] && !ObjectBounds(i).IsEmpty())
            return fail("does not reach object " + std::to_string(i));
    return Ok{};
}

// i counts within the object's own list; the result is an object number in this cell. The assert
// vanishes in release builds, so callers must keep to ChildCount.
uint32_t TCellFile::Child(uint32_t object, uint32_t i) const {
    assert(i < ChildCount(object));
    return Word(uint64_t{ObjU32(object, Object::FirstChild)} + i);
}

uint32_t TCellFile::PartPointCount(uint32_t object, uint32_t part) const {
    assert(part < PartCount(object));
    return Word(uint64_t{ObjU32(object, Object::FirstPart)} + part);
}

// i is relative to the object's first point, across all its parts. x comes first in the record and
// y four bytes later.
TPlanePoint TCellFile::Point(uint32_t object, uint32_t i) const {
    assert(i < PointCount(object));
    uint64_t at = m_sections[kPoints].offset + (uint64_t{ObjU32(object, Object::FirstPoint)} + i) * kPointSize;
    return {m_view.Read<int32_t>(at), m_view.Read<int32_t>(at + 4)};
}

// Returns how many entries were written, at most max, so an object with more attributes is cut
// short without notice. Each Value points into the view and is valid only as long as the cell.
uint32_t TCellFile::Attributes(uint32_t object, TCellAttrRef* out, uint32_t max) const {
    uint32_t count = std::min(AttrCount(object), max);
    uint64_t at = m_sections[kAttributes].offset + ObjU32(object, Object::AttrOffset);
    for (uint32_t a = 0; a < count; ++a) {
        out[a].Code = m_view.Read<uint16_t>(at);
        out[a].Type = static_cast<EGdbValueType>(m_view.Read<uint8_t>(at + 2));
        out[a].Length = m_view.Read<uint16_t>(at + 3);
        out[a].Value = m_view.Data() + at + kAttrHeaderSize;
        // The next record starts right after this value, so entry n can be reached only by passing
        // those before it.
        at += kAttrHeaderSize + out[a].Length;
    }
    return count;
}

// Appends to hits without clearing it, in the order of the walk rather than by object number. The
// test compares bounding rectangles only, so a hit may still have a shape that misses the area.
void TCellFile::Search(const TPlaneRect& area, std::vector<uint32_t>& hits) const {
    // Depth-first over the tree; the open check made sure the walk fits the stack.
    uint32_t stack[kSearchStackDepth];
    int top = 0;
    stack[top++] = m_indexRoot;
    const uint64_t base = m_sections[kIndex].offset;
    while (top > 0) {
        uint64_t at = base + uint64_t{stack[--top]} * kNodeSize;
        // Everything below a node lies within its bounds, as CheckIndex verified, so a miss here
        // settles the whole subtree.
        if (!ReadRect(at + Node::Bounds).Meets(area))
            continue;
        uint32_t first = m_view.Read<uint32_t>(at + Node::First);
        uint16_t count = m_view.Read<uint16_t>(at + Node::Count);
        if (m_view.Read<uint8_t>(at + Node::Leaf)) {
            for (uint32_t e = 0; e < count; ++e) {
                uint32_t object = Word(uint64_t{first} + e);
                if (ObjectBounds(object).Meets(area))
                    hits.push_back(object);
            }
        } else {
            // The limit on top keeps writes inside the array; for an index that passed CheckIndex
            // it does not cut the loop short.
            for (uint32_t c = 0; c < count && top < static_cast<int>(kSearchStackDepth); ++c)
                stack[top++] = first + c;
        }
    }
}
