/*
 * Keeps one rich edit library handle for the process and enters its load and its release in the
 * program's tables under the same priority.
 */
#include "src/RichEditLibrary.h"

#include "platform/classlib/StartupTable.h"
#include "platform/win32/controls/RichEdit.h"
#include "platform/win32/resources/ResourceTable.h"

namespace {
constexpr int kStaticSetupPriority = 32;
TRichEditLibrary s_library;
} // namespace

void TRichEditLibrary::Load() {
    if (!m_module)
        m_module = LoadLibraryA(RICHEDIT_LIBRARY);
}

void TRichEditLibrary::Free() {
    if (m_module)
        FreeLibrary(m_module);
    // Clearing the handle lets the destructor call Free again without a second release.
    m_module = nullptr;
}

void RegisterRichEditLibrary(StartupTable& table) {
    table.AddStartup(kStaticSetupPriority, "rich edit library", [] { s_library.Load(); });
    table.AddExit(kStaticSetupPriority, "rich edit library", [] { s_library.Free(); });
}
