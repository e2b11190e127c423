// The built-in demo chart: an invented stretch of coast in the open Atlantic (around 30 W,
// 45 N, far from any real chart) at three levels: a coastal cell, an approach cell and a
// harbour cell, with land and coastline, depth areas and contours graded down to 50 m,
// soundings, a dredged channel, buoys, beacons, lighthouses with sectors, wrecks, rocks and
// obstructions at various depths and water levels, and one area or line of every caution
// class, so that the program and its safety checks run without a downloaded chart.
#pragma once

#include "engine/chart/CellData.h"
#include "engine/chart/Pv50Dictionary.h"
#include "platform/base/ErrorOr.h"

#include <string>
#include <vector>

std::vector<TCellData> BuildDemoCells(const TPv50Dictionary& dictionary);
// Writes the three cells and chrlist.bin into the chart root (made when missing).
ErrorOr<void> WriteDemoChartRoot(const std::string& chartRoot, const TPv50Dictionary& dictionary);
