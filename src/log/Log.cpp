#include "src/log/Log.h"

#include "platform/win32/kernel/Files.h"
#include "src/log/LogFileIo.h"

#include <memory>
#include <string>
#include <vector>

int TLog::Add(TLogEvent* event) {
    return Insert(event, false);
}

int TLog::Insert(TLogEvent* event, bool fromTail) {
    if (!event)
        return -1;
    const TTime::ClockTy seconds = event->time.Seconds();
    // Older than every event: pages are read newest first, so this keeps reading linear.
    if (tail() && seconds < tail()->time.Seconds()) {
        addTail(event);
        return 0;
    }
    if (fromTail) {
        // The first event from the tail that is strictly later: the new one goes after it.
        TLogEvent* later = tail();
        while (later && later->time.Seconds() <= seconds)
            later = later->prevItem();
        insertAfter(later, event);
    } else {
        // The first event from the head that is not strictly later: the new one goes before it.
        TLogEvent* notLater = head();
        while (notLater && notLater->time.Seconds() > seconds)
            notLater = notLater->nextItem();
        insertBefore(notLater, event);
    }
    return 0;
}

void TLog::Clear() {
    while (TLogEvent* event = delHead())
        delete event;
}

std::int32_t TLog::UnsavedCount() const {
    std::int32_t n = 0;
    for (TLogEvent* event = head(); event; event = event->nextItem())
        n += event->saved ? 0 : 1;
    return n;
}

bool TLog::MakePage(std::string& page, std::vector<TLogEvent*>& events) const {
    page.clear();
    events.clear();
    PutUint32(page, static_cast<std::uint32_t>(UnsavedCount()));
    for (TLogEvent* event = head(); event; event = event->nextItem()) {
        if (event->saved)
            continue;
        if (!event->Write(page))
            return false;
        events.push_back(event);
    }
    return true;
}

bool TLog::WritePage(HANDLE file) const {
    std::string page;
    std::vector<TLogEvent*> events;
    return MakePage(page, events) && WriteExact(file, page.data(), page.size());
}

void TLog::MarkSaved() {
    for (TLogEvent* event = head(); event; event = event->nextItem())
        event->saved = true;
}

void TLog::MarkSaved(std::span<TLogEvent* const> events) {
    for (TLogEvent* event : events)
        event->saved = true;
}

int TLog::ReadPages(HANDLE file) {
    for (;;) {
        std::uint32_t n = 0;
        int result = ReadUint32(file, &n);
        if (result <= 0)
            return result;
        // n is not trusted: records are read until it is met or the file ends. A page holds
        // its records newest first; they are added oldest first so that events of equal time
        // keep their order.
        std::vector<std::unique_ptr<TLogEvent>> page;
        for (std::uint32_t i = 0; i < n && result > 0; ++i) {
            auto event = std::make_unique<TLogEvent>(0, TTime(0u), nullptr);
            result = event->Read(file);
            if (result > 0) {
                event->saved = true;
                page.push_back(std::move(event));
            }
        }
        for (auto it = page.rbegin(); it != page.rend(); ++it)
            Add(it->release());
        if (result <= 0)
            return result;
        const DWORD position = SetFilePointer(file, 0, nullptr, FILE_CURRENT);
        const DWORD size = GetFileSize(file, nullptr);
        if (position == INVALID_SET_FILE_POINTER || size == INVALID_FILE_SIZE)
            return kLogReadError;
        if (position >= size)
            return 1;
    }
}
