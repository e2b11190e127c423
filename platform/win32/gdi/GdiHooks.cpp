#include "platform/win32/gdi/GdiHooks.h"

#include <atomic>

namespace {

std::atomic<SystemPaletteChangedHook> s_paletteHook{nullptr};
std::atomic<SystemColorsChangedHook> s_colorsHook{nullptr};

} // namespace

SystemPaletteChangedHook SetSystemPaletteChangedHook(SystemPaletteChangedHook hook) { return s_paletteHook.exchange(hook); }

SystemColorsChangedHook SetSystemColorsChangedHook(SystemColorsChangedHook hook) { return s_colorsHook.exchange(hook); }

void NotifySystemPaletteChanged(HWND cause) {
    if (auto hook = s_paletteHook.load())
        hook(cause);
}

void NotifySystemColorsChanged() {
    if (auto hook = s_colorsHook.load())
        hook();
}
