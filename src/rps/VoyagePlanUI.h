// TVoyagePlanUI: the chart UI object of the active voyage, chained behind the route object of
// the voyage's route. "Finish" ends the voyage through the desktop; "Info" is taken by no
// object, "Change order" only ends.
#pragma once

#include "src/framework/PvUIObj.h"

struct MenuSpec;
class TMapWindow;
class TVoyagePlan;

class TVoyagePlanUI : public TPvUIObj {
public:
    static constexpr int kMenuId = 6300;
    enum : int { CmEndOnly = 6072, CmFinish = 6073, CmChangeOrder = 6302, CmInfo = 6399 };

    // The handler is the map window's caption.
    TVoyagePlanUI(TVoyagePlan* plan, TMapWindow* mapWindow);

    // Menu #6300 for the program's resources.
    static MenuSpec MenuTemplate();

    bool BeginCommand(int) override { return true; }

    TVoyagePlan* VoyagePlan;
    TMapWindow* MapWindow;

    DECLARE_RESPONSE_TABLE(TVoyagePlanUI);

protected:
    void CmFinishVoyage();
    void CmJustEnd();
};
