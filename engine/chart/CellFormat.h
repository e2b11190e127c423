// The chart cell file: one chart cell, little-endian, read through mmap.
//
//   header (128 bytes)
//     0   char[8]  magic "ZEVCELL\0"
//     8   uint32   version (kCellVersion)
//     12  uint32   header size (128)
//     16  uint32   file size
//     20  uint32   CRC-32C of bytes 128 .. file size
//     24  uint32   CRC-32C of the header with this field zero
//     28  uint32   object count
//     32  char[16] cell name, zero-padded
//     48  uint8    chart level (2 to 7); 49 uint8 kind (the catalogue's kind byte); 2 bytes zero
//     52  uint32   compilation scale denominator
//     56  int32[4] cell bounds in the cell plane (xmin, ymin, xmax, ymax; see CellPlane.h)
//     72  5 x {uint32 offset, uint32 size}: the sections below, each inside the file
//     112 uint32   index root node; 12 bytes zero
//   objects     object count x 64-byte records, in drawing-priority order
//     0 uint16 class code, 2 uint8 geometry (0 none, 1 point, 4 line, 5 area), 3 uint8 flags,
//     4 uint32 drawing priority, 8 int32 parent (-1 none), 12 uint32 first child and
//     16 uint32 child count (in the index words), 20 uint32 attribute offset (in the
//     attributes) and 24 uint32 attribute count, 28 uint32 first part and 32 uint32 part
//     count (in the index words; each part a point count), 36 uint32 first point and
//     40 uint32 point count, 44 int32[4] bounds, 60 uint32 zero.
//   attributes  records of uint16 code, uint8 value type, uint16 length, then the value:
//               number a 4-byte float, code one byte, list a count byte then the codes,
//               text its characters and a zero byte.
//   points      int32 x, int32 y pairs in the cell plane.
//   words       uint32 words: child lists, part point counts and index leaf entries.
//   index       a packed R-tree of 24-byte nodes: int32[4] bounds, uint32 first, uint16
//               count, uint8 leaf (1: first and count select object numbers among the
//               words; 0: count nodes from node first on, all before this node), uint8 zero.
//               Children come before their parents, so the tree has no cycles.
#pragma once

#include <cstddef>
#include <cstdint>

namespace CellFormat {

constexpr char kMagic[8] = {'Z', 'E', 'V', 'C', 'E', 'L', 'L', '\0'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 128;
constexpr size_t kObjectSize = 64;
constexpr size_t kPointSize = 8;
constexpr size_t kWordSize = 4;
constexpr size_t kNodeSize = 24;
constexpr size_t kAttrHeaderSize = 5;
constexpr size_t kNameSize = 16;
constexpr uint32_t kIndexFanout = 16;
constexpr uint32_t kMaxAttributesPerObject = 64;

enum Section : int { kObjects = 0, kAttributes, kPoints, kWords, kIndex, kSectionCount };

namespace Header {
constexpr size_t Magic = 0, Version = 8, HeaderSize = 12, FileSize = 16, PayloadCrc = 20, HeaderCrc = 24,
                 ObjectCount = 28, Name = 32, Level = 48, Kind = 49, Scale = 52, Bounds = 56, Sections = 72, IndexRoot = 112;
}
namespace Object {
constexpr size_t Class = 0, Geometry = 2, Flags = 3, Priority = 4, Parent = 8, FirstChild = 12, ChildCount = 16,
                 AttrOffset = 20, AttrCount = 24, FirstPart = 28, PartCount = 32, FirstPoint = 36, PointCount = 40,
                 Bounds = 44;
}
namespace Node {
constexpr size_t Bounds = 0, First = 16, Count = 20, Leaf = 22;
}

// Geometry types, as the engine's device geometry numbers them.
enum Geometry : uint8_t { kNone = 0, kPoint = 1, kLine = 4, kArea = 5 };

}  // namespace CellFormat
