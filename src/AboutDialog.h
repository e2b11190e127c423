// The About box (dialog #999): product name and version, copyright and the special-build note
// of the version block of the dialog's module. Values the block does not have leave the
// resource texts of their statics.
#pragma once

#include "platform/owl/Dialog.h"

class TStatic;

constexpr int kAboutDialogId = 999;
constexpr int kAboutIconId = 100;      // the program's icon
constexpr int kAboutVersionId = 101;   // resource text "Version"
constexpr int kAboutCopyrightId = 102;
constexpr int kAboutSpecialBuildId = 103;

class TAboutDialog : public TDialog {
public:
    TAboutDialog(TWindow* parent, TModule* module = nullptr);
    ~TAboutDialog() override;

    void SetupWindow() override;

private:
    TStatic* m_version;
    TStatic* m_copyright;
    TStatic* m_specialBuild;
};
