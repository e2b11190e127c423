// The map properties dialog: the centre, chart level and scale, display category and options,
// motion mode and target presentation of one map window, applied through the map caption's
// storing wrappers when the user presses OK (the main map's view thus goes into DESKTOP.INI).
// Modal, in the application's SMALL font, placed at the caption's top-left corner.
#pragma once

#include "platform/win32/resources/DialogTemplate.h"
#include "src/framework/DialogCorrectFont.h"
#include "src/zev/MapCaption.h"

#include <cstdint>

class TCheckBox;
class TComboBox;
class TRadioButton;

class TMapCaption::TPropertiesDlg : public TDialogCorrectFont {
public:
    static constexpr int kTemplateId = 2501;
    enum : int {
        LatId = 211,
        LonId = 212,
        LevelId = 221,
        ScaleId = 222,
        BestScaleId = 224,
        DisplayId = 230,
        BaseId = 231,
        StandId = 232,
        FullId = 233,
        GridId = 234,
        LogId = 235,
        TideId = 236,
        RelativeId = 241,
        CourseUpId = 242,
        TargetsId = 251,
        CirclesId = 252,
        CentreId = 253,
    };
    static constexpr int kLevelTextLimit = 16;
    static constexpr int kScaleTextLimit = 10;
    // The level combo's entries, levels 0 to 7.
    static constexpr const char* kLevelNames[8] = {
        "Overview", "World", "General nautical", "Coastal", "Coastal approach", "Approach", "Harbor", "Plan"};

    static DialogSpec Template();

    // The parent is the caption; font is wrapped (the application's).
    TPropertiesDlg(TMapCaption* caption, HFONT font, TModule* module = nullptr);

    // The standard scales of the level with grouped digits, and the native scale when it is none
    // of them and not 0; the index of the native scale's entry, -1 when native is 0.
    static int FillScaleList(TComboBox& combo, int level, std::uint32_t native);

    void SetupWindow() override;
    // Applies the dialog's state (always true: OK closes).
    bool CanClose() override;

    // Compilation scale of each level's chart at the map's centre, 0 where none is charted.
    std::uint32_t NativeScales[8] = {};

private:
    void OnLevelChanged();
    void OnBestScale();
    void OnRelative();
    void OnCourseUp();
    // Sets the Mode bit through the caption when the box is ticked, else clears it.
    void StoreModeBit(const TCheckBox& box, std::uint32_t bit);

    TMapWindow* m_map;
    TMapCaption* m_caption;
    TComboBox* m_level;
    TComboBox* m_scale;
    TCheckBox* m_bestScale;
    TRadioButton* m_base;
    TRadioButton* m_stand;
    TRadioButton* m_full;
    TCheckBox* m_grid;
    TCheckBox* m_log;
    TCheckBox* m_tide;
    TCheckBox* m_relative;
    TCheckBox* m_courseUp;
    TCheckBox* m_targets;
    TCheckBox* m_circles;
    TCheckBox* m_centre;

    DECLARE_RESPONSE_TABLE(TPropertiesDlg);
};
