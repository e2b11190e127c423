// TCellFile: one chart cell file, in two steps. Its directory (the header: magic, version,
// sizes, the header's checksum, name, level, scale, bounds and the section table) is read and
// checked when the cell is opened; its payload is mapped into memory and checked whole at
// Load: the payload checksum, every section, every object's ranges, parents and children,
// every attribute record and the index tree. A chart root of a thousand cells so opens at the
// cost of its directories, and only the cells drawn or searched become resident. The header
// accessors work from the open on; every other accessor reads only what Load has checked.
#pragma once

#include "engine/chart/ByteView.h"
#include "engine/chart/CellFormat.h"
#include "engine/chart/CellPlane.h"
#include "engine/gdb/GdbValueType.h"
#include "engine/map/MercatorPath.h"
#include "platform/base/ErrorOr.h"

#include <atomic>
#include <cassert>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// One attribute record of an object, pointing into the mapped file.
struct TCellAttrRef {
    uint16_t Code = 0;
    EGdbValueType Type = EGdbValueType::None;
    const uint8_t* Value = nullptr;
    uint16_t Length = 0;
};

class TCellFile {
public:
    // Reads and checks the file's directory; the payload waits for Load. The error names the
    // file and the first fault found.
    static ErrorOr<std::unique_ptr<TCellFile>> OpenDirectory(const std::string& path);
    // OpenDirectory and Load at once.
    static ErrorOr<std::unique_ptr<TCellFile>> Open(const std::string& path);
    // Checks bytes owned by the caller (kept alive as long as the cell), directory and payload:
    // the fuzz entry point.
    static ErrorOr<std::unique_ptr<TCellFile>> FromBytes(const uint8_t* data, size_t size, std::string_view origin);
    ~TCellFile();
    TCellFile(const TCellFile&) = delete;
    TCellFile& operator=(const TCellFile&) = delete;

    // Maps the file and checks its payload at the first call, from any thread (one check per
    // cell, the other callers wait for it); true when the payload can be read. A cell that
    // fails, or whose file is no longer the one opened, stays refused: Refusal() names the
    // file and the fault. refusedNow, when given, is set true for the one call that refused.
    bool Load(bool* refusedNow = nullptr) const;
    bool IsLoaded() const { return m_state.load(std::memory_order_acquire) == kLoaded; }
    bool IsRefused() const { return m_state.load(std::memory_order_acquire) == kRefused; }
    // Empty unless refused.
    const std::string& Refusal() const;

    const std::string& Name() const { return m_name; }
    const std::string& Path() const { return m_path; }
    uint8_t Level() const { return m_level; }
    uint8_t Kind() const { return m_kind; }
    uint32_t Scale() const { return m_scale; }
    const TPlaneRect& Bounds() const { return m_bounds; }
    uint32_t ObjectCount() const { return m_objectCount; }
    size_t FileSize() const { return m_fileSize; }

    // Object accessors; object < ObjectCount().
    uint16_t Class(uint32_t object) const { return ObjU16(object, CellFormat::Object::Class); }
    CellFormat::Geometry GeometryType(uint32_t object) const {
        return static_cast<CellFormat::Geometry>(m_view.Read<uint8_t>(ObjOffset(object) + CellFormat::Object::Geometry));
    }
    uint8_t Flags(uint32_t object) const { return m_view.Read<uint8_t>(ObjOffset(object) + CellFormat::Object::Flags); }
    uint32_t Priority(uint32_t object) const { return ObjU32(object, CellFormat::Object::Priority); }
    int32_t Parent(uint32_t object) const { return static_cast<int32_t>(ObjU32(object, CellFormat::Object::Parent)); }
    uint32_t ChildCount(uint32_t object) const { return ObjU32(object, CellFormat::Object::ChildCount); }
    uint32_t Child(uint32_t object, uint32_t i) const;
    TPlaneRect ObjectBounds(uint32_t object) const { return ReadRect(ObjOffset(object) + CellFormat::Object::Bounds); }
    uint32_t PartCount(uint32_t object) const { return ObjU32(object, CellFormat::Object::PartCount); }
    uint32_t PartPointCount(uint32_t object, uint32_t part) const;
    uint32_t PointCount(uint32_t object) const { return ObjU32(object, CellFormat::Object::PointCount); }
    TPlanePoint Point(uint32_t object, uint32_t i) const;
    // All PointCount(object) points of an object where they lie in the file, with the bounds of
    // the cell's points in runs (for builds that pass over the runs off the view).
    Geo::MercatorPath Path(uint32_t object) const;
    uint32_t AttrCount(uint32_t object) const { return ObjU32(object, CellFormat::Object::AttrCount); }
    // The attributes of an object in ascending code order; fills at most max records.
    uint32_t Attributes(uint32_t object, TCellAttrRef* out, uint32_t max) const;

    // Appends to hits the objects whose bounds meet the rectangle, each once, in index order.
    void Search(const TPlaneRect& area, std::vector<uint32_t>& hits) const;

private:
    // Index nodes a search keeps waiting at most.
    static constexpr size_t kSearchStackDepth = 256;

    enum : uint8_t { kDirectory, kLoaded, kRefused };

    TCellFile() = default;
    ErrorOr<void> CheckDirectory(const TByteView& header, uint64_t fileSize, std::string_view origin);
    ErrorOr<void> MapAndCheckPayload() const;
    ErrorOr<void> CheckPayload(std::string_view origin) const;
    ErrorOr<void> CheckObjects(std::string_view origin) const;
    ErrorOr<void> CheckPartChains(std::string_view origin) const;
    ErrorOr<void> CheckIndex(std::string_view origin) const;
    void GatherPointRuns() const;
    void Unmap() const;

    uint64_t ObjOffset(uint32_t object) const {
        assert(object < m_objectCount);
        return m_sections[CellFormat::kObjects].offset + uint64_t{object} * CellFormat::kObjectSize;
    }
    uint16_t ObjU16(uint32_t object, size_t field) const { return m_view.Read<uint16_t>(ObjOffset(object) + field); }
    uint32_t ObjU32(uint32_t object, size_t field) const { return m_view.Read<uint32_t>(ObjOffset(object) + field); }
    uint32_t Word(uint64_t index) const {
        return m_view.Read<uint32_t>(m_sections[CellFormat::kWords].offset + index * CellFormat::kWordSize);
    }
    static TPlaneRect ReadRect(const TByteView& view, uint64_t offset) {
        return {view.Read<int32_t>(offset), view.Read<int32_t>(offset + 4), view.Read<int32_t>(offset + 8),
                view.Read<int32_t>(offset + 12)};
    }
    TPlaneRect ReadRect(uint64_t offset) const { return ReadRect(m_view, offset); }

    struct SectionRange {
        uint32_t offset = 0, size = 0;
    };
    // The payload's state and, once loaded, its mapping: written once under m_loadLock by the
    // first Load, read by any thread after it has seen kLoaded.
    mutable std::mutex m_loadLock;
    mutable std::atomic<uint8_t> m_state{kDirectory};
    mutable std::string m_refusal;
    mutable TByteView m_view;
    mutable void* m_mapping = nullptr;
    mutable size_t m_mappingSize = 0;
    uint8_t m_header[CellFormat::kHeaderSize] = {};
    uint64_t m_fileSize = 0;
    std::string m_path;
    std::string m_name;
    uint8_t m_level = 0;
    uint8_t m_kind = 0;
    uint32_t m_scale = 0;
    TPlaneRect m_bounds;
    uint32_t m_objectCount = 0;
    uint32_t m_indexRoot = 0;
    SectionRange m_sections[CellFormat::kSectionCount];
    // Bounds of the points section's points in runs of kPointRunLength, the first at point 0.
    static constexpr uint32_t kPointRunLength = 16;
    mutable std::vector<Geo::MercatorUnitBox> m_pointRuns;
};
