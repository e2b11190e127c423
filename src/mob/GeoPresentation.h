// TGeoPresentation: what draws the mariner objects; the database holds one reference to it.
#pragma once

#include "platform/win32/WinTypes.h"

class TGeoPresentation {
public:
    virtual ~TGeoPresentation() = default;
    virtual LONG AddRef() = 0;
    // Drops a reference; at 0 the presentation is destroyed. Returns the new count.
    virtual LONG Release() = 0;
};
