// TPresLib: how the objects of one dictionary are drawn: a table of draw routines indexed by
// object class. The chart's library "ROV1Pres" holds the rules for the chart dictionary's
// classes (ChartRules.h); the system's route, logbook and mariner databases register their own
// tables. The table is written at creation only, so any number of painters read it at once.
#pragma once

#include "engine/map/Forward.h"

#include <cstdint>
#include <string>
#include <vector>

class TGdbDictionary;
class TGdbObject;
class TMapContext;

// A draw routine: the context to draw in, the object, and its device geometry.
using TPresDrawFunc = void (*)(TMapContext* context, TGdbObject* object, Geo::MapObject* geometry);

// Whether an object is drawn at all in a context, asked before its geometry is built.
using TPresFilterFunc = bool (*)(const TMapContext* context, const TGdbObject* object);

class TPresLib {
public:
    // The library of that name for the dictionary: "ROV1Pres" gives the chart rules and
    // installs the chart symbol font found in directory; null for any other name.
    static TPresLib* Create(TGdbDictionary& dictionary, const char* name, const char* directory);
    // A library of count routines, entry c for objects of class c (null entries draw nothing).
    static TPresLib* Create(TGdbDictionary& dictionary, int count, const TPresDrawFunc* table, const char* directory);
    virtual ~TPresLib() = default;
    TPresLib(const TPresLib&) = delete;
    TPresLib& operator=(const TPresLib&) = delete;

    // Null for a class outside the table or without a routine.
    TPresDrawFunc getDrawFunc(std::int32_t classCode) const {
        if (classCode < 0 || static_cast<std::size_t>(classCode) >= m_table.size())
            return nullptr;
        return m_table[static_cast<std::size_t>(classCode)];
    }
    // Null: every object with a routine is drawn.
    TPresFilterFunc getFilter() const { return m_filter; }
    int count() const { return static_cast<int>(m_table.size()); }
    TGdbDictionary& getDictionary() const { return *m_dictionary; }
    const std::string& getDirectory() const { return m_directory; }

private:
    TPresLib(TGdbDictionary& dictionary, std::vector<TPresDrawFunc> table, const char* directory,
             TPresFilterFunc filter = nullptr)
        : m_dictionary(&dictionary), m_table(std::move(table)), m_directory(directory ? directory : ""),
          m_filter(filter) {}

    TGdbDictionary* m_dictionary;
    std::vector<TPresDrawFunc> m_table;
    std::string m_directory;
    TPresFilterFunc m_filter;
};
