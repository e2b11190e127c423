/*
 * Pumps the calling thread's messages until the caller's condition holds, WM_QUIT arrives or
 * retrieval fails, and counts the nesting in that thread's queue.
 */
#include "platform/win32/window/ModalLoop.h"

#include "platform/win32/window/MessageQueue.h"
#include "platform/win32/window/Messages.h"

ModalEnd RunModalLoop(const std::function<bool()>& done, const std::function<bool(MSG&)>& filter) {
    ThreadQueue& queue = CurrentQueue();
    ++queue.modalDepth;
    ModalEnd end = ModalEnd::Done;
    while (!done()) {
        MSG msg;
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            end = ModalEnd::Quit;
            break;
        }
        // A failed retrieval leaves the loop with `end` still Done, and the depth is restored
        // below as usual.
        if (got < 0)
            break;
        if (filter && filter(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    --queue.modalDepth;
    return end;
}

int ModalLoopDepth() { return CurrentQueue().modalDepth; }
