/*
 * Fills the About box from the version block of its module when the dialog is set up. The
 * constructor ties three statics to their control ids, and SetupWindow then replaces the texts for
 * which a value is found.
 */
#include "src/AboutDialog.h"

#include "platform/owl/Static.h"
#include "platform/win32/window/DialogConstants.h"
#include "platform/win32/windows.h"
#include "src/ProjectRCVersion.h"
#include "src/ZevResources.h"

#include <cstdio>

namespace {
constexpr UINT kStaticTextLimit = 255;
constexpr int kResourceTextLimit = 128; // characters of static 101's own text read, with the zero
} // namespace

TAboutDialog::TAboutDialog(TWindow* parent, TModule* module)
    : TDialog(parent, kAboutDialogId, module), m_version(new TStatic(this, kAboutVersionId, kStaticTextLimit)),
      m_copyright(new TStatic(this, kAboutCopyrightId, kStaticTextLimit)),
      m_specialBuild(new TStatic(this, kAboutSpecialBuildId, kStaticTextLimit)) {}

TAboutDialog::~TAboutDialog() { Destroy(IDCANCEL); }

void TAboutDialog::SetupWindow() {
    // The base set-up comes first, because the icon message and the texts below need the controls
    // to exist.
    TDialog::SetupWindow();
    if (HICON icon = LoadIconA(ModuleInstance(GetModule()), kZevIconName))
        SendDlgItemMessage(kAboutIconId, STM_SETICON, reinterpret_cast<WPARAM>(icon));
    ProjectRCVersion version(GetModule());
    const char* name = nullptr;
    const char* number = nullptr;
    if (version.GetProductName(&name) && version.GetProductVersion(&number)) {
        // The static's own word is read before it is overwritten: "Name", "Version" and "1.2" give
        // "Name Version 1.2". A line over 255 characters is cut.
        char word[kResourceTextLimit] = "";
        m_version->GetText(word, sizeof word);
        char line[kStaticTextLimit + 1];
        std::snprintf(line, sizeof line, "%s %s %s", name, word, number);
        m_version->SetText(line);
    }
    const char* copyright = nullptr;
    if (version.GetLegalCopyright(&copyright))
        m_copyright->SetText(copyright);
    const char* specialBuild = nullptr;
    if (version.GetSpecialBuild(&specialBuild))
        m_specialBuild->SetText(specialBuild);
}
