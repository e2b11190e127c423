/*
 * Answers a message box through an installed hook or, without one, through the modal dialog, and
 * maps style bits to the button ids both paths rely on. The hook is shared by all threads under
 * one mutex.
 */
#include "platform/win32/dialogs/MessageBox.h"

#include "platform/win32/dialogs/MessageBoxDialog.h"
#include "platform/win32/kernel/ThreadId.h"
#include "platform/win32/window/DialogConstants.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

std::mutex s_hookLock;

MessageBoxHook& Hook() {
    static auto* hook = new MessageBoxHook;
    return *hook;
}

} // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    std::lock_guard guard(s_hookLock);
    MessageBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

// Only as many entries as the returned count are written. A type not listed here gets a lone OK.
int MessageBoxButtons(UINT style, int ids[3]) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: ids[0] = IDOK, ids[1] = IDCANCEL; return 2;
    case MB_ABORTRETRYIGNORE: ids[0] = IDABORT, ids[1] = IDRETRY, ids[2] = IDIGNORE; return 3;
    case MB_YESNOCANCEL: ids[0] = IDYES, ids[1] = IDNO, ids[2] = IDCANCEL; return 3;
    case MB_YESNO: ids[0] = IDYES, ids[1] = IDNO; return 2;
    case MB_RETRYCANCEL: ids[0] = IDRETRY, ids[1] = IDCANCEL; return 2;
    default: ids[0] = IDOK; return 1;
    }
}

int MessageBoxDefaultButton(UINT style) {
    int ids[3];
    int count = MessageBoxButtons(style, ids);
    // The default-button bits become an index from 0. MB_YESNO with MB_DEFBUTTON3 gives 2, past
    // its two buttons, and falls back to the first, IDYES.
    int index = static_cast<int>((style & MB_DEFMASK) >> 8);
    return ids[index < count ? index : 0];
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    MessageBoxRecord box{owner, text ? text : "", caption ? caption : "Error", style, GetCurrentThreadId()};
    MessageBoxHook hook;
    {
        // Copied so that the hook runs unlocked: it may then open another box or replace the hook
        // without deadlock.
        std::lock_guard guard(s_hookLock);
        hook = Hook();
    }
    if (hook) {
        int answer = hook(box);
        int ids[3];
        int count = MessageBoxButtons(style, ids);
        // An answer the box has no button for is taken as its default button.
        if (std::find(ids, ids + count, answer) != ids + count)
            return answer;
        return MessageBoxDefaultButton(style);
    }
    // The box goes to the standard error stream too: a headless run's log says why it stopped.
    std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
    return ShowMessageBoxDialog(box);
}
