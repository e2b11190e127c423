// The position entry superclasses EDIT: every message goes to the EDIT procedure except the
// entry's own three, and the entry keeps its state in the window's extra bytes after EDIT's.
#include "platform/win32/controls/PositionEntry.h"

#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/controls/Edit.h"
#include "platform/win32/controls/PositionText.h"
#include "platform/win32/window/Cursors.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"

#include <algorithm>
#include <optional>
#include <string>
#include <strings.h>

namespace {

constexpr int kStateOffset = sizeof(void*); // EDIT keeps its own pointer at offset 0
constexpr int kTextLimit = 31;

struct EntryState {
    GeoAxisChoice choice = GeoAxisChoice::Either;
    // The angle last set or read, and the text it was shown as: while the text is unchanged it
    // reads back as exactly this angle, finer than the thousandth of a minute shown.
    std::optional<std::int32_t> heldAngle;
    std::string heldText;
};

struct EditClass {
    WNDPROC proc = nullptr;
    int extraBytes = 0;
};

const EditClass& Edit() {
    static const EditClass edit = [] {
        WNDCLASSA wc{};
        EditClass found;
        if (GetClassInfoA(nullptr, "EDIT", &wc)) {
            found.proc = wc.lpfnWndProc;
            found.extraBytes = wc.cbWndExtra;
        }
        return found;
    }();
    return edit;
}

LRESULT CallEdit(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(Edit().proc, hwnd, message, wParam, lParam);
}

EntryState* StateOf(HWND hwnd) {
    return reinterpret_cast<EntryState*>(GetWindowLongPtrA(hwnd, kStateOffset));
}

std::string TextOf(HWND hwnd) {
    char text[kTextLimit + 2] = {};
    CallEdit(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

GeoAxisChoice ChoiceOf(DWORD style, const char* name) {
    const bool latitude = (style & GPS_LATITUDE) != 0;
    const bool longitude = (style & GPS_LONGITUDE) != 0;
    if (latitude != longitude)
        return latitude ? GeoAxisChoice::Latitude : GeoAxisChoice::Longitude;
    if (name && !IS_INTRESOURCE(name)) {
        if (strcasecmp(name, "Lat") == 0)
            return GeoAxisChoice::Latitude;
        if (strcasecmp(name, "Lon") == 0)
            return GeoAxisChoice::Longitude;
    }
    return GeoAxisChoice::Either;
}

GeoAxis AxisToShow(GeoAxisChoice choice, std::int32_t angle) {
    switch (choice) {
    case GeoAxisChoice::Latitude:
        return GeoAxis::Latitude;
    case GeoAxisChoice::Longitude:
        return GeoAxis::Longitude;
    case GeoAxisChoice::Either:
        break;
    }
    // An entry for either shows what can be a latitude as one; the mariner's letter can change it.
    return angle >= -0x40000000 && angle <= 0x40000000 ? GeoAxis::Latitude : GeoAxis::Longitude;
}

// Shows `text` as the program's own, not the user's: the EDIT clears its modified flag.
void Show(HWND hwnd, EntryState& state, std::optional<std::int32_t> angle, std::string text) {
    state.heldAngle = angle;
    state.heldText = text;
    CallEdit(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

ErrorOr<std::int32_t> Read(HWND hwnd, const EntryState& state) {
    const std::string text = TextOf(hwnd);
    if (state.heldAngle && text == state.heldText)
        return *state.heldAngle;
    ErrorOr<GeoCoordinate> read = ReadGeoCoordinate(text, state.choice);
    if (!read)
        return read.GetError();
    return read->angleNrm;
}

// On leaving the entry a valid text is rewritten in the shown form, keeping the exact angle typed
// and the user's mark.
void Normalise(HWND hwnd, EntryState& state) {
    const std::string text = TextOf(hwnd);
    if (state.heldAngle && text == state.heldText)
        return;
    std::optional<GeoCoordinate> read = ParseGeoCoordinate(text, state.choice);
    if (!read)
        return;
    const bool entered = CallEdit(hwnd, EM_GETMODIFY, 0, 0) != 0;
    Show(hwnd, state, read->angleNrm, FormatGeoCoordinate(read->angleNrm, read->axis));
    CallEdit(hwnd, EM_SETMODIFY, entered ? TRUE : FALSE, 0);
}

LRESULT CALLBACK PositionEntryProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        if (!Edit().proc || Edit().extraBytes > kStateOffset)
            return FALSE;
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        auto* state = new EntryState;
        state->choice = ChoiceOf(static_cast<DWORD>(create->style), create->lpszName);
        SetWindowLongPtrA(hwnd, kStateOffset, reinterpret_cast<LONG_PTR>(state));
        SetWindowLongPtrA(hwnd, GWL_STYLE,
                          static_cast<LONG_PTR>((create->style & ~ES_MULTILINE) | ES_AUTOHSCROLL));
        return CallEdit(hwnd, message, wParam, lParam);
    }
    EntryState* state = StateOf(hwnd);
    if (!state)
        return Edit().proc ? CallEdit(hwnd, message, wParam, lParam)
                           : DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        SetWindowLongPtrA(hwnd, kStateOffset, 0);
        delete state;
        return CallEdit(hwnd, message, wParam, lParam);
    case WM_CREATE: {
        // A kind name is not a text to edit: the entry starts empty.
        CREATESTRUCTA create = *reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const bool kindName = ChoiceOf(0, create.lpszName) != GeoAxisChoice::Either;
        if (kindName)
            create.lpszName = "";
        const LRESULT result = CallEdit(hwnd, message, wParam, reinterpret_cast<LPARAM>(&create));
        CallEdit(hwnd, EM_LIMITTEXT, kTextLimit, 0);
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = CallEdit(hwnd, message, wParam, lParam);
        Normalise(hwnd, *state);
        return result;
    }
    case GPM_GETVALUE: {
        ErrorOr<std::int32_t> angle = Read(hwnd, *state);
        if (!angle || !lParam)
            return 0;
        *reinterpret_cast<std::int32_t*>(lParam) = *angle;
        return 1;
    }
    case GPM_GETPROBLEM: {
        const ErrorOr<std::int32_t> angle = Read(hwnd, *state);
        if (angle)
            return 0;
        const std::string& problem = angle.ErrorMessage();
        if (lParam && wParam > 0) {
            const std::size_t copied = std::min(problem.size(), static_cast<std::size_t>(wParam) - 1);
            auto* buffer = reinterpret_cast<char*>(lParam);
            problem.copy(buffer, copied);
            buffer[copied] = '\0';
        }
        return static_cast<LRESULT>(problem.size());
    }
    case GPM_SETVALUE: {
        const auto angle = static_cast<std::int32_t>(lParam);
        std::string text = FormatGeoCoordinate(angle, AxisToShow(state->choice, angle));
        if (text.empty()) {
            Show(hwnd, *state, std::nullopt, "");
            return 0;
        }
        Show(hwnd, *state, angle, std::move(text));
        return 1;
    }
    case GPM_ISENTERED:
        return CallEdit(hwnd, EM_GETMODIFY, 0, 0) != 0 ? 1 : 0;
    default:
        return CallEdit(hwnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterPositionEntryClass() {
    RegisterControlClass(GEOPOSITION_CLASS, PositionEntryProc, CS_PARENTDC,
                         kStateOffset + sizeof(EntryState*), IDC_IBEAM);
}
