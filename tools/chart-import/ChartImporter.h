// chart-import's work: finds the base cells of the sources (cells or ENC_ROOT trees), reads
// each with its updates, maps it, replaces its cell file in the chart root atomically (cells
// in parallel), and rewrites chrlist.bin once from every cell file of the root. A cell that cannot be read or
// mapped is reported by name and the others go on.
#pragma once

#include "engine/chart/Pv50Dictionary.h"
#include "tools/chart-import/CellBuilder.h"

#include <iosfwd>
#include <string>
#include <vector>

struct TCellOutcome {
    std::string Name;
    std::string CellPath;                 // the written cell file, empty on failure
    std::string Failure;                  // why the cell was not imported
    std::vector<std::string> Messages;    // GDAL warnings while reading it
    TImportReport Report;
};

struct TImportResult {
    std::vector<TCellOutcome> Cells;
    TImportReport Total;
    std::vector<std::string> CatalogueProblems;   // cell files of the root left out of chrlist.bin
    int Failures() const;
};

// The base cells (.000) named by the sources, in a stable order.
std::vector<std::string> FindBaseCells(const std::vector<std::string>& sources);

// How many workers an import of `jobs` uses: jobs itself, or one per core when jobs is 0.
int ImportWorkers(int jobs);

// Imports the cells on ImportWorkers(jobs) threads, each reading its own cells (one GDAL data
// set at a time); the cell files and chrlist.bin are the same for any number of workers, and
// the outcomes come in the order of FindBaseCells. progress, when given, receives a progress
// bar (carriage returns, one line).
TImportResult ImportCharts(const std::vector<std::string>& sources, const std::string& chartRoot,
                           const TPv50Dictionary& dictionary, std::ostream* progress, int jobs = 0);

// Rewrites chartRoot/chrlist.bin from the cell files there; the problems name skipped files.
ErrorOr<void> WriteCatalogue(const std::string& chartRoot, std::vector<std::string>& problems);

void PrintSummary(const TImportResult& result, const TPv50Dictionary& dictionary, std::ostream& out);

// The cell file of a cell name in a chart root.
std::string CellFilePath(const std::string& chartRoot, const std::string& name);
