/*
 * Passes notices between the drawing layer and the window manager through process-wide atomics:
 * two replaceable callbacks and a counter that only grows.
 */
#include "platform/win32/gdi/GdiHooks.h"

#include <atomic>

namespace {

std::atomic<SystemPaletteChangedHook> s_paletteHook{nullptr};
std::atomic<SystemColorsChangedHook> s_colorsHook{nullptr};
std::atomic<std::uint64_t> s_layoutGeneration{0};

} // namespace

SystemPaletteChangedHook SetSystemPaletteChangedHook(SystemPaletteChangedHook hook) { return s_paletteHook.exchange(hook); }

SystemColorsChangedHook SetSystemColorsChangedHook(SystemColorsChangedHook hook) { return s_colorsHook.exchange(hook); }

void NotifySystemPaletteChanged(HWND cause) {
    // The pointer is loaded once into a local, so a hook cleared by another thread between the
    // test and the call cannot lead to a null call.
    if (auto hook = s_paletteHook.load())
        hook(cause);
}

void NotifySystemColorsChanged() {
    if (auto hook = s_colorsHook.load())
        hook();
}

void NotifyWindowLayoutChanged() { s_layoutGeneration.fetch_add(1, std::memory_order_acq_rel); }

std::uint64_t WindowLayoutGeneration() { return s_layoutGeneration.load(std::memory_order_acquire); }
