// TPVRouteGrid: the route table's grid. It lists one route along its selected way in the
// direction of travel, one row per way point (mode 0) or per leg (mode 1), with the times of the
// voyage plan when it is given one (the current voyage's), else times from the route's start
// at the leg speeds. It holds a reference to the route for its whole life.
#pragma once

#include "src/framework/PVGrid.h"

#include <cstdint>
#include <string>

class TLeg;
class TRoute;
class TVoyagePlan;
class TWayPoint;
struct TRouteHandle;

class TPVRouteGrid : public TPVGrid {
public:
    enum TMode : std::uint32_t { WayPointRows = 0, LegRows = 1 };
    static constexpr int kColumns = 8;

    // Takes the route from the route database; throws "Can't find the route named %s".
    TPVRouteGrid(const char* routeName, TVoyagePlan* plan, TFont* font, TWindow* parent, int id, TMode mode,
                 int initialRow, TModule* module = nullptr);
    ~TPVRouteGrid() override;

    void SetupWindow() override;

    // Refills the rows; a name switches to that route (throwing as the constructor when it is
    // unknown, the grid keeping its route), a plan replaces the grid's plan.
    void Fill(const char* routeName, TVoyagePlan* plan);
    // Rebuilds the columns for the mode and refills the rows.
    void SetMode(TMode mode);
    TMode GetMode() const { return m_mode; }

    // The row of the way point (mode 0) or of the leg (mode 1) becomes the current row.
    void SelectWayPoint(const TWayPoint* wayPoint);
    void SelectLeg(const TLeg* leg);
    // The way point of the current row, or for a leg row the leg's entry way point; null
    // without a current row.
    TWayPoint* GetCurrentWayPoint();

    TRoute* GetRoute() const;
    TVoyagePlan* GetPlan() const { return m_plan; }
    bool IsReversed() const;

private:
    void SetColumns(TMode mode);
    // fromStartSeconds: the passage time from the way's start, used without a plan.
    void AddWayPointRow(int row, TWayPoint* wayPoint, std::uint32_t fromStartSeconds);
    void AddLegRow(int row, TLeg* leg);
    // The row's index along the walk of the object, -1 when it is not on the way.
    int RowOf(const void* object, TMode mode);

    TRouteHandle* m_handle = nullptr;
    TVoyagePlan* m_plan;
    TMode m_mode;
    int m_definedColumns = 0;
    TMode m_columnsMode = WayPointRows;
};

// The texts of the route table's cells, for the grid and its tests.
namespace RouteTableText {
constexpr const char* kUnknown = "unknown";
// "Safe" only for a check that ran through all levels; "Danger." or "Unknown" otherwise.
std::string Safety(const TLeg& leg);
std::string PositiveNumber(std::int32_t value); // "%d" when at least 1, else "unknown"
std::string TimeSpan(std::uint32_t seconds);
} // namespace RouteTableText
