/*
 * Keeps one host pointer for the whole process, null until set.
 */
#include "src/log/LogBookHost.h"

namespace {
TLogBookHost* s_host = nullptr;
}

TLogBookHost* LogBookHost() {
    return s_host;
}

void SetLogBookHost(TLogBookHost* host) {
    s_host = host;
}
