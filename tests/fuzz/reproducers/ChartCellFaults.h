// Cells the open check once let through, written by the cell writer from the small seed cell
// (objects 6, 7 and 8 a buoy, its light and its top mark, parts of the lighted buoy 9): parts
// that are parts of each other, which drawing followed until the stack overflowed, and numbers
// that are not finite, whose conversion to a byte in the buoy, top-mark and water-level rules
// and the caution texts was undefined.
#pragma once

#include "tests/fuzz/ChartCells.h"

#include <cmath>
#include <limits>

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
    return cells;
}
