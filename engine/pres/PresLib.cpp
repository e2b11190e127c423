/*
 * Builds libraries that the caller owns: the named one has the chart rules and the
 * ChartObjectShown filter; the other copies the caller's table, or stays empty without one, and
 * filters nothing.
 */
#include "engine/pres/PresLib.h"

#include "engine/pres/ChartRules.h"
#include "engine/pres/GdText.h"

#include <cstring>

TPresLib* TPresLib::Create(TGdbDictionary& dictionary, const char* name, const char* directory) {
    if (!name || std::strcmp(name, "ROV1Pres") != 0)
        return nullptr;
    GD_InstallSymbolFont(directory);
    return new TPresLib(dictionary, BuildChartRuleTable(dictionary), directory, ChartObjectShown);
}

TPresLib* TPresLib::Create(TGdbDictionary& dictionary, int count, const TPresDrawFunc* table, const char* directory) {
    std::vector<TPresDrawFunc> routines;
    if (table && count > 0)
        routines.assign(table, table + count);
    return new TPresLib(dictionary, std::move(routines), directory);
}
