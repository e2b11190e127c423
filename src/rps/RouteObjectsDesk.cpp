/*
 * Forwards voyage start, voyage end and route dialog refresh to the current desktop, looked up
 * afresh at each call, unless another desk has been installed.
 */
#include "src/rps/RouteObjectsDesk.h"

#include "src/ECSDesktop.h"
#include "src/rps/VoyagePlan.h"

namespace {

class TDesktopDesk : public IRouteObjectsDesk {
public:
    void StartVoyage(TVoyagePlan* plan) override {
        if (TECSDesktop* desktop = TECSDesktop::Current())
            desktop->StartVoyage(plan);
        else
            delete plan;
    }
    void EndVoyage() override {
        if (TECSDesktop* desktop = TECSDesktop::Current())
            desktop->EndVoyage();
    }
    void UpdateRouteDialog() override {
        if (TECSDesktop* desktop = TECSDesktop::Current())
            desktop->UpdateRouteDialog();
    }
};

TDesktopDesk s_desktop;
IRouteObjectsDesk* s_installed = nullptr;

} // namespace

IRouteObjectsDesk& RouteObjectsDesk() {
    return s_installed ? *s_installed : s_desktop;
}

// Only the pointer is kept and nothing is deleted here, so the desk must outlive its installation.
void SetRouteObjectsDesk(IRouteObjectsDesk* desk) {
    s_installed = desk;
}
