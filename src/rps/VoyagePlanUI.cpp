/*
 * Handles the chart menu commands of the active voyage. Finish posts the deactivating message to
 * the map window's caption and then ends the voyage at the desk; the other two commands in the
 * table only post.
 */
#include "src/rps/VoyagePlanUI.h"

#include "platform/owl/EventEntries.h"
#include "platform/win32/resources/MenuTemplate.h"
#include "src/rps/RouteObjectsDesk.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"

DEFINE_RESPONSE_TABLE1(TVoyagePlanUI, TPvUIObj)
EV_COMMAND(CmFinish, CmFinishVoyage),
EV_COMMAND(CmChangeOrder, CmJustEnd),
EV_COMMAND(CmEndOnly, CmJustEnd),
END_RESPONSE_TABLE;

TVoyagePlanUI::TVoyagePlanUI(TVoyagePlan* plan, TMapWindow* mapWindow)
    : TPvUIObj(kMenuId, "Voyage", mapWindow ? mapWindow->Caption : nullptr), VoyagePlan(plan),
      MapWindow(mapWindow) {}

MenuSpec TVoyagePlanUI::MenuTemplate() {
    MenuSpec menu;
    menu.items = {
        {"Info", CmInfo, 0, {}},
        {"Finish", CmFinish, 0, {}},
        {"Change order", CmChangeOrder, 0, {}},
    };
    return menu;
}

void TVoyagePlanUI::CmFinishVoyage() {
    // The voyage's end deletes the plan: end the chain first.
    CmJustEnd();
    // VoyagePlan must not be used after this call.
    RouteObjectsDesk().EndVoyage();
}

void TVoyagePlanUI::CmJustEnd() {
    // A null map window gives a null handler; then nothing is posted, and Finish still goes on to
    // end the voyage.
    if (Handler != nullptr && Handler->GetHandle() != nullptr)
        Handler->PostMessage(kActivateUIObjMessage, static_cast<WPARAM>(0xFFFFFFFF), 0);
}
