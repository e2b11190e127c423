// The small modal dialogs of the map caption's and the route objects' route commands: choose a
// route (TSelectRouteDlg), a route and its detail level (TShowRouteDlg), or a detail level
// (TRouteDetailsDlg). Each lists what it is given; after OK (Execute answers IDOK) the caller
// reads the choice. Detail levels run from -2 (low) through 0 to 2 (high): the five positions
// of the slider, whose middle is the normal level.
#pragma once

#include "src/framework/DialogCorrectFont.h"

#include <string>
#include <vector>

class TComboBox;
class TListBox;
class TSlider;

// Places the dialog on the desktop's controls zone when there is a desktop.
void PlaceRouteDialog(TWindow& dialog);

class TSelectRouteDlg : public TDialogCorrectFont {
public:
    TSelectRouteDlg(TWindow* parent, std::vector<std::string> names, HFONT font, TModule* module = nullptr);

    void SetupWindow() override;
    void CmOk();

    // Empty until OK with a name.
    const std::string& GetRouteName() const { return m_chosen; }

    DECLARE_RESPONSE_TABLE(TSelectRouteDlg);

private:
    std::vector<std::string> m_list;
    TComboBox* m_names;
    std::string m_chosen;
};

// The detail slider (control 111) that two of the dialogs share.
class TRouteDetailSlider {
public:
    static constexpr int kPositions = 5;
    explicit TRouteDetailSlider(TWindow* dialog);
    void SetUp();
    int GetDetail() const;

private:
    TSlider* m_slider;
};

class TShowRouteDlg : public TDialogCorrectFont {
public:
    TShowRouteDlg(TWindow* parent, std::vector<std::string> names, HFONT font, TModule* module = nullptr);

    void SetupWindow() override;
    void CmOk();

    const std::string& GetRouteName() const { return m_chosen; }
    int GetDetail() const { return m_detail; }

    DECLARE_RESPONSE_TABLE(TShowRouteDlg);

private:
    std::vector<std::string> m_list;
    TListBox* m_names;
    TRouteDetailSlider m_slider;
    std::string m_chosen;
    int m_detail = 0;
};

class TRouteDetailsDlg : public TDialogCorrectFont {
public:
    TRouteDetailsDlg(TWindow* parent, HFONT font, TModule* module = nullptr);

    void SetupWindow() override;
    void CmOk();

    int GetDetail() const { return m_detail; }

    DECLARE_RESPONSE_TABLE(TRouteDetailsDlg);

private:
    TRouteDetailSlider m_slider;
    int m_detail = 0;
};
