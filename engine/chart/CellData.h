// TCellData: a chart cell in memory, as chart-import and demo-chart build it before
// TCellWriter stores it (see CellFormat.h for the file).
#pragma once

#include "engine/chart/CellFormat.h"
#include "engine/chart/CellPlane.h"
#include "engine/gdb/GdbValueType.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TCellAttr {
    uint16_t Code = 0;
    EGdbValueType Type = EGdbValueType::None;
    std::string Value;   // the stored bytes (see CellFormat.h)

    static TCellAttr Number(uint16_t code, float value);
    static TCellAttr Code8(uint16_t code, uint8_t value);
    static TCellAttr List(uint16_t code, const std::vector<uint8_t>& values);
    static TCellAttr Text(uint16_t code, std::string_view text);
};

struct TCellObject {
    uint16_t Class = 0;
    CellFormat::Geometry Geometry = CellFormat::kNone;
    uint8_t Flags = 0;
    uint32_t Priority = 0;
    std::vector<TCellAttr> Attrs;      // kept in ascending code order by the writer
    std::vector<TPlanePoint> Points;
    std::vector<uint32_t> Parts;       // point count of each line part or area ring
    int32_t Parent = -1;               // index into TCellData::Objects
    std::vector<uint32_t> Children;

    const TCellAttr* FindAttr(uint16_t code) const;
    void SetAttr(TCellAttr attr);      // replaces an attribute of the same code
};

struct TCellData {
    std::string Name;                  // at most 16 characters; chrlist.bin keeps the first 8
    uint8_t Level = 0;
    uint8_t Kind = 1;                  // the catalogue's kind byte (ChartList.h)
    uint32_t Scale = 0;
    TPlaneRect Bounds;                 // the cell's coverage
    std::vector<TCellObject> Objects;
};
