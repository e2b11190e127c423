/*
 * Runs three small modal dialogs in the same steps: a constructor ties control objects to the
 * template's control ids, SetupWindow fills them once the base class has set the window up, and
 * CmOk copies the user's choice into members before the base CmOk ends the dialog. The response
 * tables send IDOK to these CmOk methods. The getters read the copies, so the caller does not
 * depend on the controls.
 */
#include "src/rps/RouteChoiceDlgs.h"

#include "platform/owl/ComboBox.h"
#include "platform/owl/EventEntries.h"
#include "platform/owl/ListBox.h"
#include "platform/owl/Slider.h"
#include "platform/win32/windows.h"
#include "src/rps/RouteDialogTemplates.h"
#include "src/rps/RouteDialogsHost.h"

namespace {

constexpr int kComboId = 110;
constexpr int kListId = 101;
constexpr int kSliderId = 111;
// Also the size of the buffer in TSelectRouteDlg::CmOk, terminator included, so that a name of
// full length fits.
constexpr UINT kSelectNameLimit = 129; // 128 characters

} // namespace

void PlaceRouteDialog(TWindow& dialog) {
    if (TRouteDialogsHost* host = RouteDialogsHost())
        host->PlaceDialog(dialog);
}

TRouteDetailSlider::TRouteDetailSlider(TWindow* dialog) : m_slider(new TSlider(dialog, kSliderId)) {}

void TRouteDetailSlider::SetUp() {
    // Five positions give the range 0 to 4; the start position 5 / 2 = 2 is its middle and reads
    // back as detail 0.
    m_slider->SetRange(0, kPositions - 1);
    m_slider->SetRuler(1);
    m_slider->SetPosition(kPositions / 2);
}

int TRouteDetailSlider::GetDetail() const {
    // Shifts the range so that its middle is zero: position 0 gives -2, position 4 gives 2.
    return m_slider->GetPosition() - kPositions / 2;
}

DEFINE_RESPONSE_TABLE1(TSelectRouteDlg, TDialogCorrectFont)
EV_COMMAND(IDOK, CmOk), END_RESPONSE_TABLE;

TSelectRouteDlg::TSelectRouteDlg(TWindow* parent, std::vector<std::string> names, HFONT font, TModule* module)
    : TDialogCorrectFont(parent, kSelectRouteDlgId, font, module), m_list(std::move(names)),
      m_names(new TComboBox(this, kComboId, kSelectNameLimit)) {}

void TSelectRouteDlg::SetupWindow() {
    TDialogCorrectFont::SetupWindow();
    for (const std::string& name : m_list)
        m_names->AddString(name.c_str());
    m_names->SetSelIndex(0);
    PlaceRouteDialog(*this);
}

void TSelectRouteDlg::CmOk() {
    char text[kSelectNameLimit] = {};
    m_names->GetText(text, sizeof text);
    m_chosen = text;
    TDialogCorrectFont::CmOk();
}

DEFINE_RESPONSE_TABLE1(TShowRouteDlg, TDialogCorrectFont)
EV_COMMAND(IDOK, CmOk), END_RESPONSE_TABLE;

TShowRouteDlg::TShowRouteDlg(TWindow* parent, std::vector<std::string> names, HFONT font, TModule* module)
    : TDialogCorrectFont(parent, kShowRouteDlgId, font, module), m_list(std::move(names)),
      m_names(new TListBox(this, kListId)), m_slider(this) {}

void TShowRouteDlg::SetupWindow() {
    TDialogCorrectFont::SetupWindow();
    for (const std::string& name : m_list)
        m_names->AddString(name.c_str());
    m_names->SetSelIndex(0);
    m_slider.SetUp();
    PlaceRouteDialog(*this);
}

void TShowRouteDlg::CmOk() {
    const int index = m_names->GetSelIndex();
    // A negative index means that no entry is selected; the name is then empty, which the caller
    // has to expect even after OK.
    m_chosen = index < 0 ? std::string() : m_names->GetString(index);
    m_detail = m_slider.GetDetail();
    TDialogCorrectFont::CmOk();
}

DEFINE_RESPONSE_TABLE1(TRouteDetailsDlg, TDialogCorrectFont)
EV_COMMAND(IDOK, CmOk), END_RESPONSE_TABLE;

TRouteDetailsDlg::TRouteDetailsDlg(TWindow* parent, HFONT font, TModule* module)
    : TDialogCorrectFont(parent, kRouteDetailsDlgId, font, module), m_slider(this) {}

void TRouteDetailsDlg::SetupWindow() {
    TDialogCorrectFont::SetupWindow();
    m_slider.SetUp();
    PlaceRouteDialog(*this);
}

void TRouteDetailsDlg::CmOk() {
    m_detail = m_slider.GetDetail();
    TDialogCorrectFont::CmOk();
}
