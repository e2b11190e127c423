/*
 * Hands each message box request to the installed procedure or, while the atomic pointer is null,
 * to MessageBoxA without an owner window, and returns whatever that procedure answers.
 */
#include "src/navigation/NaviReport.h"

#include "platform/win32/dialogs/MessageBox.h"

#include <atomic>

namespace NVS {

namespace {
int ToMessageBox(const char* text, const char* caption, UINT flags) {
    return MessageBoxA(nullptr, text, caption, flags);
}
std::atomic<TNaviMessageBox> s_box{nullptr};
} // namespace

int NaviMessageBox(const char* text, const char* caption, UINT flags) {
    TNaviMessageBox box = s_box.load();
    return (box ? box : ToMessageBox)(text, caption, flags);
}

void SetNaviMessageBox(TNaviMessageBox box) {
    s_box.store(box);
}

} // namespace NVS
