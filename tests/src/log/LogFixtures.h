// Events and data files for the logbook tests.
#pragma once
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "src/log/Log.h"
#include "src/log/LogDataFile.h"
#include "src/log/LogEventType.h"

#include <string>

// An event with every field set to something distinct, two targets and a remark.
inline TLogEvent* FullEvent(std::int32_t type, TTime::ClockTy seconds, const char* remark) {
    auto* event = new TLogEvent(type, TTime(seconds), remark);
    event->primarySource = 3;
    event->secondarySource = -1;
    event->position = {static_cast<std::int32_t>(0x0C34A1B2 + seconds), 0x25A0B0C0};
    event->sog = 123;
    event->cog = 3599;
    event->heading = 0;
    event->logSpeed = -1;
    event->viewCentre = {-0x7FFFFFFF, -0x3FFFFFFF};
    event->viewScale = 50000;
    event->viewLevel = 4;
    for (int i = 0; i < 2; ++i) {
        auto* target = new TLogTargetInfo;
        target->position = {1000 * i - 7, -2000 * i};
        target->course = i ? 1800 : -1;
        target->speed = 55 + i;
        event->targets.addTail(target);
    }
    return event;
}

inline HANDLE OpenForReading(const std::string& path) {
    return CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                      nullptr);
}

// The first line of what LoadLogFile throws (the user's text), or "" when it returns.
inline std::string LoadError(const std::string& path, TLog& log) {
    try {
        LoadLogFile(path.c_str(), log);
        return "";
    } catch (const TLogFileFailure& failure) {
        const std::string what = failure.what();
        return what.substr(0, what.find('\n'));
    }
}
