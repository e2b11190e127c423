// TChartQueryFormula: the 11-word filter of a chart database query, in the dictionary's terms
// (data/PV50ATTR.DIC):
//   [0] kind, 0.
//   [1] display-category mask: an object passes when its class's category bit (1 base,
//       2 standard, 4 other) is in the mask; -1 passes all.
//   [2] search category: -1 no filter (display, navigation lines); otherwise the object's class
//       must have one of these flag bits: 1 chart pick, 4 named objects, 8 dangers, 0x10
//       cautions. Display (-1) and pick (1) queries fill an area that the asked level's cells
//       do not cover from the nearest smaller-scale level that does; every other category
//       reads the asked level only.
//   [3] complex objects: 2 the complex objects and their parts, 1 complex objects without
//       their parts, 0 the parts without the complex objects.
//   [4] 1 includes the chart's meta objects (coverage, quality, chart information); 0 leaves
//       them out.
//   [5] 1 returns objects in drawing-priority order (level by level, smaller scales first);
//       0 in storage order, which is priority order within each cell.
//   [6] number of class codes in [7], 0 for every class.
//   [7] the class codes an object's class must be one of.
//   [8..10] 0.
#pragma once

#include <cstdint>

struct TChartQueryFormula {
    int32_t Kind = 0;
    int32_t Contents = -1;
    int32_t Category = -1;
    int32_t Complex = 2;
    int32_t Meta = 1;
    int32_t Ordered = 1;
    int32_t ClassCount = 0;
    const uint32_t* Classes = nullptr;
    int32_t Reserved[3] = {};
};
