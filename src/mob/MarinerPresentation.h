// TMarinerPresentation: the presentation of the mariner objects, named "MarinersObjects" by the
// application. It is reference counted. Its routine table is the program's one table of draw
// routines (shared by every presentation object): each presentation fills the entries of the
// eight mariner classes when it is made and clears the whole table when it goes.
#pragma once

#include "src/mob/GeoPresentation.h"

#include <string>
#include <string_view>

class TMarinerPresentation final : public TGeoPresentation {
public:
    static constexpr std::int32_t kRoutineCount = 20;

    // Count 1, for the caller.
    static TGeoPresentation* Create(std::string_view name, std::string_view secondName);

    TGeoDrawRoutine GetDrawRoutine(std::int32_t classCode) override;
    TGeoDrawRoutine SetDrawRoutine(std::int32_t classCode, TGeoDrawRoutine routine) override;
    LONG AddRef() override;
    LONG Release() override;
    const std::string& Name() const { return m_name; }

private:
    TMarinerPresentation(std::string_view name, std::string_view secondName);
    ~TMarinerPresentation() override;

    std::string m_name;
    std::string m_secondName;
    LONG m_refCount = 1;
};
