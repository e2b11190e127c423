/*
 * Registers a message class, its kinds and an indicator with the installed sink and keeps their
 * ids in atomics for other threads to read. m_group doubles as the mark of being registered:
 * Register stops when it is set and Unregister when it is already zero, so repeating either call
 * does nothing.
 */
#include "src/framework/MessageClassRegistration.h"

#include "src/framework/MessageSink.h"

DWORD TMessageClassRegistration::Register(const char* name, const char* text,
                                          std::initializer_list<TKind> kinds, DWORD groupFlags,
                                          bool showGroup) {
    DWORD registered = 0;
    WithMessageSink([&](TMessageSink& sink) {
        if (m_group.load() != 0)
            return;
        const DWORD group = sink.RegisterGroup(name, text, groupFlags);
        if (group == 0)
            return;
        std::size_t index = 0;
        for (const TKind& kind : kinds)
            if (index < kMaxKinds)
                m_kinds[index++].store(
                    sink.RegisterKind(group, kind.name, kind.text, kind.flags, kind.timeoutSec, kind.sound));
        m_indicator.store(sink.AttachIndicator(group, showGroup, -1));
        // Stored after the kinds and the indicator, so a thread that reads a non-zero group finds
        // the kind ids in place.
        m_group.store(group);
        registered = group;
    });
    return registered;
}

void TMessageClassRegistration::Unregister() {
    WithMessageSink([&](TMessageSink& sink) {
        const DWORD group = m_group.exchange(0);
        if (group == 0)
            return;
        const int indicator = m_indicator.exchange(-1);
        if (indicator >= 0)
            sink.DetachIndicator(indicator);
        // Slots that were not filled hold 0 and are skipped.
        for (auto kind = m_kinds.rbegin(); kind != m_kinds.rend(); ++kind)
            if (const DWORD id = kind->exchange(0))
                sink.UnregisterKind(id);
        sink.UnregisterGroup(group);
    });
}

void TMessageClassRegistration::RemoveMessages() const {
    WithMessageSink([&](TMessageSink& sink) {
        if (const DWORD group = m_group.load())
            sink.RemoveMessages(group, 0);
    });
}
