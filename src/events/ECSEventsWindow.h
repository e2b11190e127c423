// TECSEventsWindow: a small alarm panel: three level buttons (alarm, warning, normal) whose
// bitmaps show which levels have events, and a message line with the text of one event of the
// chosen level; a click on the line removes that event. Events expire after their own lifetime
// (at the first idle pass after it), and clients subscribe to events by type and level-word
// ranges. The system creates no events window today (the message server does this job on the
// desktop); the class is complete for the day it is wanted.
//
// Threads: AddEvent and RemoveEventsOfType may be called from any thread. They hold the list's
// lock for the list and the counts only, and tell the window by a posted message; the buttons,
// bitmaps and texts are changed in the window's own thread, which takes the lock only to read.
// So a thread adding an event never waits for the GUI thread, and the GUI thread never waits for
// the lock while another thread waits for it.
#pragma once

#include "platform/owl/Window.h"
#include "src/events/ECSEventList.h"

#include <atomic>
#include <cstdint>
#include <vector>

class TButton;
class TMessageStatic;

// A subscriber of the events window: called with every added event whose type and level word lie
// in its ranges (both ends included).
struct TECSEventsClient {
    using TCall = void (*)(void* object, const TECSEvent& event);
    void* object = nullptr;
    TCall call = nullptr;
    std::int32_t typeMin = 0;
    std::int32_t typeMax = 0;
    std::uint32_t levelMin = 0;
    std::uint32_t levelMax = 0;

    bool Accepts(const TECSEvent& event) const {
        return event.type >= typeMin && event.type <= typeMax && event.levelWord >= levelMin &&
               event.levelWord <= levelMax;
    }
    friend bool operator==(const TECSEventsClient&, const TECSEventsClient&) = default;
};

class TECSEventsWindow : public TWindow {
public:
    static constexpr int kFirstLevelButtonId = 100; // 100 alarm, 101 warning, 102 normal
    static constexpr int kMessageLineId = 201;
    static constexpr UINT kBlinkTimerId = 100;
    static constexpr UINT kBlinkPeriodMs = 500;
    // Removal modes, combined: keep events of other types, other level words, or younger than
    // their lifetime at the template's time.
    static constexpr unsigned kByType = 1;
    static constexpr unsigned kByLevelWord = 2;
    static constexpr unsigned kExpired = 4;
    enum class TLayout { OneRow, TwoRows };

    class TClientsList {
    public:
        // False when an identical client is listed already.
        bool Add(const TECSEventsClient& client);
        bool Remove(const TECSEventsClient& client);
        // The first client whose ranges hold the type and level word; false when none.
        bool Find(std::int32_t type, std::uint32_t levelWord, TECSEventsClient& found) const;
        void Notify(const TECSEvent& event) const;

    private:
        TCriticalSection m_lock;
        std::vector<TECSEventsClient> m_clients;
    };

    TECSEventsWindow(TWindow* parent, TLayout layout);
    ~TECSEventsWindow() override;

    // A copy of the event goes into the list; any thread.
    void AddEvent(const TECSEvent& event);
    void RemoveEventsOfType(std::int32_t type);
    // Every event of the template's owner (all, without one) that the modes do not keep.
    void RemoveEvents(const TECSEvent* pattern, unsigned modes);

    template <class T, void (T::*Method)(const TECSEvent&)>
    bool AddClient(T* object, std::int32_t typeMin, std::int32_t typeMax, std::uint32_t levelMin,
                   std::uint32_t levelMax) {
        return m_clients.Add(MakeClient<T, Method>(object, typeMin, typeMax, levelMin, levelMax));
    }
    bool RemoveClient(const TECSEventsClient& client) { return m_clients.Remove(client); }
    bool FindClient(std::int32_t type, std::uint32_t levelWord, TECSEventsClient& found) const {
        return m_clients.Find(type, levelWord, found);
    }
    template <class T, void (T::*Method)(const TECSEvent&)>
    static TECSEventsClient MakeClient(T* object, std::int32_t typeMin, std::int32_t typeMax,
                                       std::uint32_t levelMin, std::uint32_t levelMax) {
        return {object, [](void* o, const TECSEvent& e) { (static_cast<T*>(o)->*Method)(e); }, typeMin, typeMax,
                levelMin, levelMax};
    }

    // What the window shows, for its owner and tests (GUI thread).
    int GetCurrentLevel() const;
    int GetEventCount(int level) const;
    // The text in the message line.
    std::string GetMessageText() const;
    // The bitmap on a level's button now (it alternates while alarms blink).
    HBITMAP GetButtonBitmap(int level) const;
    bool IsButtonPushed(int level) const;
    HBITMAP GetLevelBitmap(int level) const { return m_levelBitmaps[level]; }
    HBITMAP GetBlankBitmap() const { return m_blankBitmap; }
    TButton* GetLevelButton(int level) const { return m_buttons[level]; }
    TMessageStatic* GetMessageLine() const { return m_line; }

    void SetupWindow() override;
    void CleanupWindow() override;
    bool IdleAction(long idleCount) override;

    void EvSize(UINT sizeType, const TSize& size);
    void EvTimer(UINT timerId);
    void CmLevel(WPARAM id);
    void CmMessageLine();
    LRESULT EvRefresh(WPARAM, LPARAM);

    DECLARE_RESPONSE_TABLE(TECSEventsWindow);

private:
    // Shows the first showable event of the level and pushes its button (GUI thread).
    void ShowLevel(int level);
    // Tells the window's thread that the list changed; with click, the current level is shown again.
    void PostRefresh(bool click);
    void SetButtonBitmap(int level, HBITMAP bitmap);
    int FontHeight() const;

    TLayout m_layout;
    HFONT m_font; // the application's small font, not owned
    TECSEventList m_events;
    // Under the list's lock.
    int m_counts[TECSEvent::kLevelCount] = {};
    int m_level = TECSEvent::kAlarm;
    TECSEvent* m_displayed = nullptr;
    bool m_showPending = false;

    std::atomic<HWND> m_postTarget{nullptr};
    TButton* m_buttons[TECSEvent::kLevelCount];
    TMessageStatic* m_line;
    TClientsList m_clients;
    HBITMAP m_blankBitmap = nullptr;
    HBITMAP m_levelBitmaps[TECSEvent::kLevelCount] = {};
    bool m_blinkLit = true;
};
