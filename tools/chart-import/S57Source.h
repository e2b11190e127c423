// Reads one S-57 ENC cell (a base cell with its updates) through GDAL/OGR into plain records,
// so that the mapping to our dictionary does not depend on GDAL. GDAL errors and warnings
// raised while the cell is read are kept, named by the cell.
#pragma once

#include "platform/base/ErrorOr.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct TS57Field {
    enum class Kind { Integer, Real, String, IntegerList, StringList } Type = Kind::String;
    int64_t Integer = 0;
    double Real = 0;
    std::string Text;
    std::vector<std::string> List;   // IntegerList values as text, too

    // The values as integers: a number, a list, or a comma-separated text of numbers.
    std::vector<int> Integers() const;
    bool IsEmpty() const;
};

struct TS57Position {
    double lonDeg = 0, latDeg = 0;
};

struct TS57Feature {
    std::string Class;                       // the S-57 acronym (the OGR layer)
    std::map<std::string, TS57Field> Attributes;   // S-57 attributes only
    enum class Shape { None, Point, Line, Area } Geometry = Shape::None;
    std::vector<std::vector<TS57Position>> Parts;  // line parts or area rings (outer first)
    double DepthM = 0;                       // soundings: the depth of the split point
    bool HasDepth = false;
    std::string Lnam;                        // long name, key of master/slave links
    std::vector<std::string> Refs;           // names of related features
    std::vector<int> RefRoles;               // their roles: 1 master, 2 slave, 3 peer
};

struct TS57Cell {
    std::string Name;                        // the data set name without extension
    std::string Path;
    std::map<std::string, TS57Field> Dsid;   // DSID and DSPM fields
    std::string BaseIssueDate;               // issue date of the base cell (YYYYMMDD)
    std::vector<TS57Feature> Features;
    std::map<std::string, int64_t> LayerCounts;   // features per S-57 class, as GDAL counts them
    std::vector<std::string> Messages;       // GDAL warnings and errors while reading
};

// Reads the cell at path (its .000 file); updates .001... beside it are applied. onFeature,
// when given, is called for every feature read into Features as GDAL hands it out; onCopied
// with every feature of Features once it is copied there, in their order, on a thread of the
// reader's own while GDAL reads on. Threads may read different cells at once.
ErrorOr<TS57Cell> ReadS57Cell(const std::string& path, const std::function<void()>& onFeature = {},
                              const std::function<void(const TS57Feature&)>& onCopied = {});
