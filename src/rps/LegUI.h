// TLegUI: a leg picked on the chart, with its popup menu #6100 "Leg" and its commands. Viewing a
// route it offers "Info" (the route table on the leg's row), "Select way" off the selected way,
// and "Check..." (the leg-check dialog); editing it offers "Insert" (a way point placed into the
// leg by a click or a typed position), "Deviation...", "Check", "Delete way" and "Select way"
// off the way, and "Properties..." (sailing method, channel half-width and speed; the label the
// leg has stays). Changes are XOR edits of the route on the screen (RouteEditDrawing.h); a leg
// whose track or channel changed must be checked again.
#pragma once

#include "src/rps/RouteObjectUI.h"

class TLegCheckDialog;

class TLegUI : public TRouteObjectUI {
public:
    static constexpr int kMenuId = 6100;
    static constexpr UINT CmInfo = 6199;
    static constexpr UINT CmInsert = 6102;
    static constexpr UINT CmDeviation = 6103;
    static constexpr UINT CmSelectWay = 6106;
    static constexpr UINT CmDeleteWay = 6107;
    static constexpr UINT CmCheck = 6108;

    // plan: the active voyage's, when the route is the voyage's.
    TLegUI(TLeg* leg, TMapWindow* window, TRoute* route, TVoyagePlan* plan);
    // Another leg of the source's route and window, with a route object of its own.
    TLegUI(const TLegUI& source, TLeg* leg);
    ~TLegUI() override;

    TLeg* Leg() const { return m_leg; }
    TLegCheckDialog* LegCheck() const { return m_check.get(); }

    std::unique_ptr<TPopupMenu> GetPopupMenu() override;
    bool BeginCommand(int command) override;
    void EndCommand() override;

    void OnInfo();
    void OnInsert();
    void OnCheck();
    void OnProperties();
    void OnEnd() { End(); }

    DECLARE_RESPONSE_TABLE(TLegUI);

protected:
    std::unique_ptr<TRouteRubberObject> MakeRubber(const GeoPoint& cursor) override;

private:
    bool OpenLegCheck();

    TLeg* m_leg;
    std::unique_ptr<TLegCheckDialog> m_check;
};
