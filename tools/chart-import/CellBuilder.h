// Turns one S-57 cell read by GDAL into our chart cell: classes and attributes mapped through
// the dictionary, soundings one object each, estimated obstruction depths, complex objects
// from master/slave links and shared positions, the chart information objects of the legend,
// and the cell's level, scale and coverage. What is not imported is counted with its reason.
#pragma once

#include "engine/chart/CellData.h"
#include "engine/chart/Pv50Dictionary.h"
#include "tools/chart-import/S57Source.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct TImportReport {
    std::map<std::string, int64_t> FeaturesRead;       // per S-57 class
    std::map<std::string, int64_t> ObjectsMade;        // per S-57 class (one per feature)
    std::map<std::string, int64_t> Skipped;            // "CLASS: reason" -> count
    std::map<std::string, int64_t> UnknownAttributes;  // S-57 acronym -> occurrences
    std::map<uint16_t, int64_t> ObjectsPerClass;       // our class code -> objects in the cell
    int64_t EstimatedDepths = 0;
    int64_t Complexes = 0;

    void Add(const TImportReport& other);
};

// The same, object by object as the features are read: Add takes the features in the order
// read (the objects are made then), Finish the cell they were read from once it is read.
class TCellBuilder {
public:
    TCellBuilder(const TPv50Dictionary& dictionary, TImportReport& report);
    ~TCellBuilder();
    void Add(const TS57Feature& feature);
    TCellData Finish(const TS57Cell& source);   // source.Features begin with the features added

private:
    class Builder;
    std::unique_ptr<Builder> m_builder;
};

TCellData BuildCell(const TS57Cell& source, const TPv50Dictionary& dictionary, TImportReport& report);
