/*
 * Wraps the date and position entry controls as framework objects and reads a date entry as 32-bit
 * seconds. The wrappers supply the window class name and pass messages to the default procedure.
 * GetControlTime asks the control for 100 ns ticks, moves a date to the 1970 epoch with
 * InitTimeBase, leaves a span as it is, and divides down to seconds.
 */
#include "src/framework/EntryControls.h"

#include "platform/win32/controls/DateEntry.h"
#include "platform/win32/controls/PositionEntry.h"
#include "platform/win32/windows.h"

#include <limits>

namespace {

// Style bits of a date entry that holds a span of time rather than a date.
constexpr LONG_PTR kSpanStyles = 0x40 | 0x80;
constexpr std::uint64_t kTicksPerSecond = 10'000'000;

} // namespace

TDateTimeEdit::TDateTimeEdit(TWindow* parent, int id, int x, int y, int w, int h, TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module) {}

TDateTimeEdit::TDateTimeEdit(TWindow* parent, int resourceId, TModule* module)
    : TControl(parent, resourceId, module) {}

const char* TDateTimeEdit::GetClassName() {
    return DATEENTRY_CLASS;
}

LRESULT TDateTimeEdit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(msg, wParam, lParam);
}

TGeoPosEdit::TGeoPosEdit(TWindow* parent, int id, int x, int y, int w, int h, TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module) {}

TGeoPosEdit::TGeoPosEdit(TWindow* parent, int resourceId, TModule* module)
    : TControl(parent, resourceId, module) {}

const char* TGeoPosEdit::GetClassName() {
    return GEOPOSITION_CLASS;
}

LRESULT TGeoPosEdit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(msg, wParam, lParam);
}

std::uint64_t InitTimeBase() {
    static const std::uint64_t base = [] {
        SYSTEMTIME epoch{};
        epoch.wYear = 1970;
        epoch.wMonth = 1;
        epoch.wDay = 1;
        FILETIME time{};
        ::SystemTimeToFileTime(&epoch, &time);
        // The cast comes before the shift: shifting a 32-bit value by 32 would be undefined.
        return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    }();
    return base;
}

bool GetControlTime(const TWindow& control, std::uint32_t* seconds) {
    std::uint64_t ticks = 0;
    if (control.SendMessage(DTE_GETDATE, DTE_FILETIME, reinterpret_cast<LPARAM>(&ticks)) == 0)
        return false;
    const bool span = (::GetWindowLongPtrA(control.GetHandle(), GWL_STYLE) & kSpanStyles) != 0;
    if (!span) {
        // The ticks are unsigned, so an earlier date would wrap to a huge number instead of going
        // negative.
        if (ticks < InitTimeBase())
            return false;
        ticks -= InitTimeBase();
    }
    // A part of a second is dropped: one day and half a second is 864,005,000,000 ticks and gives
    // 86,400.
    const std::uint64_t whole = ticks / kTicksPerSecond;
    if (whole > std::numeric_limits<std::uint32_t>::max())
        return false;
    *seconds = static_cast<std::uint32_t>(whole);
    return true;
}
