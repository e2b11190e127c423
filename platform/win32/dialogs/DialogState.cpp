/*
 * Keeps one record per dialog handle in a map and measures the fonts that dialog units derive
 * from. The lock covers the map alone; the fields of a record handed out are read and written
 * without it.
 */
#include "platform/win32/dialogs/DialogState.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/StockObjects.h"
#include "platform/win32/gdi/Text.h"

#include <map>
#include <mutex>

namespace {

struct States {
    std::mutex lock;
    std::map<HWND, std::shared_ptr<DialogState>> byWindow;
};

States& AllStates() {
    // Never deleted, so lookups made while the process tears down its statics still find a live
    // map.
    static auto* states = new States;
    return *states;
}

} // namespace

std::shared_ptr<DialogState> AddDialogState(HWND dialog) {
    States& states = AllStates();
    std::lock_guard guard(states.lock);
    auto& state = states.byWindow[dialog];
    // A record still held under this handle is replaced, so a reused handle starts from defaults.
    state = std::make_shared<DialogState>();
    return state;
}

std::shared_ptr<DialogState> FindDialogState(HWND dialog) {
    States& states = AllStates();
    std::lock_guard guard(states.lock);
    auto it = states.byWindow.find(dialog);
    return it == states.byWindow.end() ? nullptr : it->second;
}

void RemoveDialogState(HWND dialog) {
    States& states = AllStates();
    std::lock_guard guard(states.lock);
    states.byWindow.erase(dialog);
}

void MeasureDialogFont(HFONT font, int& unitX, int& unitY) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SIZE extent{};
    GetTextExtentPoint32(dc, kLetters, 52, &extent);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Dividing by 26 gives twice the average, and the rest rounds it: 340 / 26 = 13, (13 + 1) / 2
    // = 7.
    unitX = (extent.cx / 26 + 1) / 2;
    unitY = metrics.tmHeight;
    // Both units must end up positive, since callers divide by them.
    if (unitX <= 0)
        unitX = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 8;
    if (unitY <= 0)
        unitY = 16;
}
