#include "src/navigation/NaviReport.h"

#include <atomic>
#include <cstdio>

namespace NVS {

namespace {
int ToStandardError(const char* text, const char* caption, UINT) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return 1;
}
std::atomic<TNaviMessageBox> s_box{nullptr};
} // namespace

int NaviMessageBox(const char* text, const char* caption, UINT flags) {
    TNaviMessageBox box = s_box.load();
    return (box ? box : ToStandardError)(text, caption, flags);
}

void SetNaviMessageBox(TNaviMessageBox box) {
    s_box.store(box);
}

} // namespace NVS
