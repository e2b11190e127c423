// Drives the leg checking thread the way the leg-check dialog does: a window receives
// WM_COMMAND 1000, takes the thread's lock, records the finished level and, when it was free of
// dangers, moves to the next level up to 7 and starts its check.
#pragma once

#include "engine/gdb/GdbObject.h"
#include "src/safety/LegCheckingThread.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace LegFixtures {

struct TFoundDanger {
    std::int32_t classCode;
    double distNm; // -1 without distance records
};

struct TLevelResult {
    int level;
    ELevelSearch search;
    std::vector<TFoundDanger> dangers;
};

class LegCheckDriver {
public:
    explicit LegCheckDriver(TLegCheckingThread& thread) : m_thread(thread) {
        m_window = CreateTestWindow(WS_POPUP, RECT{0, 0, 10, 10}, nullptr,
                                    [this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                                        if (message == WM_COMMAND && wParam == TLegCheckingThread::LevelDoneCommand)
                                            OnLevelDone();
                                        return std::nullopt;
                                    });
        m_thread.SetNotifyWindow(m_window);
    }
    ~LegCheckDriver() {
        m_thread.SetNotifyWindow(nullptr);
        if (IsWindow(m_window))
            DestroyWindow(m_window);
    }
    LegCheckDriver(const LegCheckDriver&) = delete;
    LegCheckDriver& operator=(const LegCheckDriver&) = delete;

    HWND Window() const { return m_window; }
    // Checks start at this level; the walk ends at the first level with dangers or after 7.
    void Start(int level) {
        m_thread.SetLevel(level);
        m_thread.StartCheck();
    }
    // Pumps until the walk has ended or `notifications` have arrived: the thread's posts wake it.
    void PumpUntil(TestWindowSystem& system, bool (LegCheckDriver::*done)() const) {
        EXPECT_TRUE(system.PumpUntil([&] { return (this->*done)(); })) << "the leg check never reported";
    }
    bool Ended() const { return m_ended; }
    bool AnyResult() const { return !m_results.empty(); }

    const std::vector<TLevelResult>& Results() const { return m_results; }
    int Notifications() const { return m_notifications; }
    bool Finished() const { return m_finished; }

private:
    void OnLevelDone() {
        ++m_notifications;
        TCriticalSection::Lock lock(m_thread.GetLock());
        if (!m_thread.IsLevelDone())
            return; // stale: the check was stopped or the leg replaced since
        TLevelResult result{m_thread.GetLevel(), m_thread.LastLevelSearch(), {}};
        for (const TDangerObject* d = m_thread.Dangers().head(); d != nullptr; d = TDangerObjectList::next(d))
            result.dangers.push_back({d->object != nullptr ? d->object->GetLabel() : -1,
                                      d->Nearest() != nullptr ? d->Nearest()->distance : -1.0});
        const bool free = result.dangers.empty();
        m_results.push_back(std::move(result));
        if (!free) {
            m_ended = true;
            return;
        }
        const int next = m_thread.GetLevel() + 1;
        if (next > 7) {
            m_finished = m_ended = true;
            return;
        }
        m_thread.SetLevel(next);
        m_thread.StartCheck();
    }

    TLegCheckingThread& m_thread;
    HWND m_window = nullptr;
    std::vector<TLevelResult> m_results;
    int m_notifications = 0;
    bool m_ended = false;
    bool m_finished = false;
};

} // namespace LegFixtures
