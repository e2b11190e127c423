// The own vessel's properties: the positioning source, the past track on or off and its sampling
// interval. A modal dialog over the vessel's map window; Cancel changes nothing.
#pragma once

#include "platform/win32/resources/DialogTemplate.h"
#include "src/framework/DialogCorrectFont.h"
#include "src/navigation/Vessel.h"

class TCheckBox;
class TComboBox;
class TStatic;

class TVessel::TPropertiesDlg : public TDialogCorrectFont {
public:
    static constexpr const char* kTemplateName = "TVESSEL__TPROPERTIESDLG";
    enum : int { SourceId = 100, PastTrackId = 102, IntervalId = 103 };
    static DialogSpec Template();

    // `font` is wrapped (the application's); `picked` is kept, not used.
    TPropertiesDlg(TVessel* vessel, HFONT font, const POINT* picked);

    void SetupWindow() override;
    bool CanClose() override;
    void OnPastTrack();

    DECLARE_RESPONSE_TABLE(TPropertiesDlg);

private:
    TVessel* m_vessel;
    const POINT* m_picked;
    TStatic* m_source;
    TCheckBox* m_pastTrack;
    TComboBox* m_interval;
};
