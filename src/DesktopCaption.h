// TECSDesktop::TCaption: the strip of the controls zone below the message server with the two
// clocks "GMT:" and "LOC:". A right click offers the desktop's menu (palette, configuration,
// exit); and it owns nearly every non-modal dialog the desktop opens: their closing notifications
// come to its response table, which passes each to the desktop's toggle.
//
// GMT is the computer's UTC time, with the hour, minute and second of the own vessel's time item
// while that item is valid, unless an own-ship emulator is configured (the emulator's time is
// the computer's own, so the sensor time would only repeat it late).
#pragma once

#include "src/ECSDesktop.h"
#include "src/framework/PvGadgetWindow.h"

#include <memory>
#include <string>

class TTimeGadget;

class TECSDesktop::TCaption : public TPvGadgetWindow {
public:
    static constexpr int kMenuId = 1900;
    static constexpr UINT kFirstPaletteCommand = 1041; // 1041 to 1044: Day, Twilight, Dusk, Night
    static constexpr UINT kConfigurationCommand = 1999;
    static constexpr UINT kExitCommand = CM_EXIT;

    TCaption(TECSDesktop* desktop, TWindow* parent, TModule* module = nullptr);

    TTimeGadget* GetGmtGadget() const { return m_gmt; }
    TTimeGadget* GetLocGadget() const { return m_loc; }

    // The clocks' texts: "GMT:" or "LOC:" and the time "HH:mm", the label alone when the time
    // cannot be formatted.
    static void GmtText(std::string& text);
    static void LocText(std::string& text);

    void SetupWindow() override;
    const char* GetClassName() override { return "TECSDesktop::TCaption"; }
    // Menu 1900 with the palette in force checked.
    std::unique_ptr<TPopupMenu> GetPopupMenu() override;

    void CmPalette(WPARAM id);
    void CmNothing() {}
    // The closing notifications of the dialogs the bar owns, and the commands it passes on:
    // each calls the desktop's operation.
    void CmConfiguration();
    void CmCloseAutoPilot();
    void CmLogEventDialog();
    void CmLogbook();
    void CmLogbookChooser();
    void CmOldLogbookViewer();
    void CmCloseTideInfo();
    void CmCloseLegend();
    void CmStartVoyage();
    void CmEndVoyage();
    void CmRouteDialog();
    void CmNavigationAids();
    void CmDeadReckoning();
    void CmSecondMap();
    void CmQuickEvent();
    void CmManOverboard();

    DECLARE_RESPONSE_TABLE(TCaption);

private:
    TECSDesktop* m_desktop;
    TTimeGadget* m_gmt;
    TTimeGadget* m_loc;
};
