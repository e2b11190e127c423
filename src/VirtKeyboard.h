// TECSDesktop::TVirtKeyboard: the panel of twelve push buttons at the bottom of the controls zone
// through which the mariner reaches the voyage, logbook, route, navigation and map functions
// without a menu. Each button calls one desktop operation. The desktop enables and disables
// buttons and renames "Voyage" ("End voyage") as the voyage state changes; "New Map" reads "Close
// map" while a second map window is kept; "Mark" stays disabled while a mariner object is being
// placed, until the desktop's MarkFinished. Enter and Escape do not end the panel, and the
// panel never keeps the desktop's keys from the frame.
#pragma once

#include "platform/win32/resources/DialogTemplate.h"
#include "src/ECSDesktop.h"
#include "src/framework/DialogCorrectFont.h"

#include <string>

class TButton;

class TECSDesktop::TVirtKeyboard : public TDialogCorrectFont {
public:
    static constexpr int kResourceId = 120;
    enum : int {
        AutopilotId = 1121,
        LogEventId = 1122,
        MobId = 1123,
        LogBookId = 1124,
        RouteId = 1125,
        VoyageId = 1126,
        NavModeId = 1127,
        DeadReckId = 1128,
        NavigationId = 1129,
        NewMapId = 1130,
        MarkId = 1131,
        ConfigId = 1132,
    };
    static constexpr int kFirstButtonId = AutopilotId;
    static constexpr int kButtonCount = 12;
    // The question of "Voyage" during a voyage: the route's name is cut to this many characters.
    static constexpr std::size_t kMaxRouteNameChars = 64;
    static DialogSpec Template();

    TVirtKeyboard(TECSDesktop* desktop, TWindow* parent, TModule* module = nullptr);

    // Buttons by their ids (1121 to 1132); other ids are ignored, false or empty.
    TButton* GetButton(int id) const;
    void EnableButton(int id, bool enabled);
    bool IsButtonEnabled(int id) const;
    void SetButtonText(int id, const char* text);
    std::string GetButtonText(int id) const;

    const char* GetClassName() override { return "System VirtKeyboard"; }
    // The buttons' states before any voyage.
    void SetupWindow() override;
    // The panel keeps no focus of its own at creation and does no dialog keyboard navigation:
    // keys pressed after a button was touched reach the desktop's accelerators.
    bool EvInitDialog(HWND focus);
    bool PreProcessMsg(MSG& msg) override;

    void CmNothing() {}
    void CmAutopilot();
    void CmLogEvent();
    void CmMob();
    void CmLogBook();
    void CmRoute();
    void CmVoyage();
    void CmNavMode();
    void CmDeadReck();
    void CmNavigation();
    void CmNewMap();
    void CmMark();
    void CmConfig();
    void CmLogbookChooser();
    void CmOldLogbookViewer();

    DECLARE_RESPONSE_TABLE(TVirtKeyboard);

private:
    TECSDesktop* m_desktop;
    TButton* m_buttons[kButtonCount];
};
