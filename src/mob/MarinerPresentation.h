// TMarinerPresentation: the presentation of the mariner objects, named "MarinersObjects" by the
// application. It is reference counted; the drawing routines per class join it with the
// drawing of the objects on the chart.
#pragma once

#include "src/mob/GeoPresentation.h"

#include <string>
#include <string_view>

class TMarinerPresentation final : public TGeoPresentation {
public:
    // Count 1, for the caller.
    static TGeoPresentation* Create(std::string_view name, std::string_view secondName);

    LONG AddRef() override;
    LONG Release() override;
    const std::string& Name() const { return m_name; }

private:
    TMarinerPresentation(std::string_view name, std::string_view secondName) : m_name(name), m_secondName(secondName) {}
    ~TMarinerPresentation() override = default;

    std::string m_name;
    std::string m_secondName;
    LONG m_refCount = 1;
};
