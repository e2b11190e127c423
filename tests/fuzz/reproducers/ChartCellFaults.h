// Cells the open check once let through, written by the cell writer from the small seed cell
// (objects 6, 7 and 8 a buoy, its light and its top mark, parts of the lighted buoy 9): parts
// that are parts of each other, which drawing followed until the stack overflowed, and numbers
// that are not finite, whose conversion to a byte in the buoy, top-mark and water-level rules
// and the caution texts was undefined. And indexes that do not reach their objects, found by the
// fuzzer: the cell opened and no query ever found the objects left out (not drawn, and no danger
// to a leg). And depths of no sea on earth (a sounding of 1e33 m, a drying height of -1e11 m),
// found by the fuzzer: drawn, their whole metres did not fit the integer they were cast to.
#pragma once

#include "tests/fuzz/ChartCells.h"

#include <cmath>
#include <limits>

// The file offset of the index root's node record.
inline std::size_t RootNodeOffset(const std::string& cell) {
    std::uint32_t index, root;
    std::memcpy(&index, cell.data() + CellFormat::Header::Sections + CellFormat::kIndex * 8, 4);
    std::memcpy(&root, cell.data() + CellFormat::Header::IndexRoot, 4);
    return index + std::size_t{root} * CellFormat::kNodeSize;
}

inline const std::pair<const char*, void (*)(std::string&, std::size_t)> IndexFaults[] = {
    {"index-root-around-nothing",
     [](std::string& cell, std::size_t root) {
         const std::int32_t nowhere[4] = {0, 0, 1, 1};
         std::memcpy(cell.data() + root + CellFormat::Node::Bounds, nowhere, sizeof nowhere);
     }},
    {"index-root-without-children",
     [](std::string& cell, std::size_t root) { std::memset(cell.data() + root + CellFormat::Node::Count, 0, 2); }},
};

inline std::vector<TFuzzInput> ChartCellFaults() {
    struct Case {
        const char* name;
        void (*damage)(TCellData&);
    };
    const Case cases[] = {
        {"part-listing-its-parent",
         [](TCellData& c) {
             c.Objects[9].Children = {6};
             c.Objects[6].Children = {7};
             c.Objects[7].Parent = 6;
             c.Objects[7].Children = {6};
             c.Objects[8].Parent = -1;
         }},
        {"parents-in-a-ring",
         [](TCellData& c) {
             c.Objects[9].Children = {8};
             c.Objects[6].Children = {7};
             c.Objects[6].Parent = 7;
             c.Objects[7].Children = {6};
             c.Objects[7].Parent = 6;
         }},
        {"nan-codes",
         [](TCellData& c) {
             c.Objects[3].SetAttr(TCellAttr::Number(124, std::nanf(""))); // water level of the rock
             c.Objects[6].SetAttr(TCellAttr::Number(105, std::nanf(""))); // shape of the buoy
             c.Objects[8].SetAttr(TCellAttr::Number(106, std::nanf(""))); // shape of the top mark
         }},
        {"infinite-depth",
         [](TCellData& c) {
             c.Objects[0].SetAttr(TCellAttr::Number(Pv50::kDrval1, std::numeric_limits<float>::infinity()));
             c.Objects[4].SetAttr(TCellAttr::Number(Pv50::kValSou, -std::numeric_limits<float>::infinity()));
         }},
        // Moved into the frames the target draws, around the cell's centre.
        {"huge-sounding",
         [](TCellData& c) {
             c.Objects[2].Points = {ChartCells::P(10.0505, 50.0495)};
             c.Objects[2].SetAttr(TCellAttr::Number(Pv50::kValSou, 1e33f));
         }},
        {"huge-drying-heights",
         [](TCellData& c) {
             c.Objects[2].Points = {ChartCells::P(10.0505, 50.0495)};
             c.Objects[2].SetAttr(TCellAttr::Number(Pv50::kValSou, -1e11f));
             c.Objects[4].Points = {ChartCells::P(10.0495, 50.0505)};
             c.Objects[4].SetAttr(TCellAttr::Number(Pv50::kValSou, -1e33f)); // the wreck's, beside its symbol
         }},
    };
    std::vector<TFuzzInput> cells;
    for (const Case& c : cases) {
        TCellData cell = ChartCells::SmallCell();
        c.damage(cell);
        auto bytes = TCellWriter::Serialize(cell);
        if (!bytes)
            std::abort();
        cells.push_back({c.name, bytes.Value()});
    }
    for (const auto& [name, damage] : IndexFaults) {
        auto bytes = TCellWriter::Serialize(ChartCells::SmallCell());
        if (!bytes)
            std::abort();
        std::string cell = bytes.Value();
        damage(cell, RootNodeOffset(cell));
        ChartCells::FixChecksums(cell);
        cells.push_back({name, cell});
    }
    return cells;
}
