// The per-thread message queue: incoming sent messages, posted messages, input, the quit
// flag, the count of windows owing WM_PAINT, and the timers. A queue is made the first time
// its thread uses the window system and dies with the thread (pending senders then get 0).
//
// Locks: a queue's lock guards its lists; it is taken after WindowLock, never before, and
// never held while a window procedure runs. `sequence` grows with every change a waiting
// thread must see, so a wait never misses a wake-up.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/UserTypes.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class ThreadQueue;

// A message sent from another thread, waiting to be served by the owner of its window.
struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::shared_ptr<ThreadQueue> sender; // null for SendNotifyMessage: nobody waits
    LRESULT result = 0;                  // guarded by sender->lock
    bool done = false;                   // guarded by sender->lock
};

// Input as the devices gave it, in screen coordinates; made into mouse and key messages by
// the thread that retrieves it (ConvertInput), as it may send hit tests on the way.
struct RawInput {
    enum class Kind { MouseMove, MouseButton, MouseWheel, Key, Char };
    Kind kind = Kind::MouseMove;
    HWND target = nullptr; // the window found when the input was queued
    POINT pt{};            // cursor position on the screen
    int button = 0;        // 0 left, 1 right, 2 middle
    bool down = false;
    int wheelDelta = 0;
    int virtualKey = 0;
    UINT scanCode = 0;
    bool extended = false;
    bool repeat = false; // the key was already down
    bool altDown = false;
    unsigned char character = 0;
    WPARAM keyFlags = 0; // MK_* as the buttons and keys were when the input came
    DWORD time = 0;
};

struct QueuedInput {
    RawInput raw;
    bool converted = false;
    MSG msg{};
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT periodMs = 0;
    TIMERPROC proc = nullptr;
    DWORD lastTick = 0; // when it was set or last retrieved
};

struct KeyboardHook {
    HHOOK handle = nullptr;
    HOOKPROC proc = nullptr;
};

class ThreadQueue {
public:
    explicit ThreadQueue(DWORD id) : threadId(id) {}

    // Bumps the sequence and wakes the owner (call without holding `lock`).
    void Wake();
    std::uint64_t Sequence();
    // Waits until the sequence differs from `seen`, or for at most `timeoutMs` (< 0: forever).
    void WaitForChange(std::uint64_t seen, long timeoutMs);

    const DWORD threadId;
    std::mutex lock;
    std::condition_variable changed;
    std::uint64_t sequence = 0;
    bool alive = true;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::deque<MSG> posted;
    std::deque<QueuedInput> input;
    std::vector<Timer> timers;
    bool quitPosted = false;
    int quitCode = 0;
    std::atomic<int> paintCount{0}; // windows of this thread owing WM_PAINT

    // Guarded by WindowLock: read when input is routed from other threads.
    HWND focus = nullptr;
    HWND active = nullptr;

    // Owner thread only.
    std::vector<KeyboardHook> keyboardHooks; // most recent first
    BYTE keyState[256] = {};                 // as of the last key message retrieved
    DWORD lastMessageTime = 0;
    POINT lastMessagePos{};
    int sendDepth = 0;      // cross-thread sent messages being served
    int modalDepth = 0;     // modal loops running
};

// The calling thread's queue, made on first use.
ThreadQueue& CurrentQueue();
std::shared_ptr<ThreadQueue> CurrentQueuePtr();
// The queue of a thread, or null when it has none.
std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId);
// Every live queue (for broadcasts of the palette and the clock).
std::vector<std::shared_ptr<ThreadQueue>> AllQueues();
// The queue of a window's thread, or null.
std::shared_ptr<ThreadQueue> QueueOfWindow(HWND hwnd);

// Most posted messages a queue holds; further posts fail with ERROR_NOT_ENOUGH_QUOTA.
constexpr std::size_t kMaxPostedMessages = 10000;
