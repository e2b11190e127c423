// TRouteDbDictionary: the route database's geodatabase dictionary, "RouteDbDictionary" on the
// routes directory; the application sets its presentation.
#pragma once

#include "engine/gdb/GdbDictionary.h"

class TRouteDbDictionary : public TGdbDictionary {
public:
    TRouteDbDictionary(const char* name, const char* directory)
        : TGdbDictionary(name ? name : "", directory ? directory : "") {}
};
