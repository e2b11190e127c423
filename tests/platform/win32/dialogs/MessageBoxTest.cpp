/*
 * Answers message boxes through a hook instead of on screen, and checks the helpers that derive
 * buttons and default from a style. The hook gets a record of each call, whichever thread made it,
 * and its result is the answer if the box has that button; otherwise the default button is. The
 * hook outlives a test, so each test removes it at its end.
 */
#include "platform/win32/windows.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

TEST(MessageBox, HookRecordsAndAnswersEveryBox) {
    std::mutex lock;
    std::vector<MessageBoxRecord> boxes;
    SetMessageBoxHook([&](const MessageBoxRecord& box) {
        std::lock_guard guard(lock);
        boxes.push_back(box);
        // The mask drops icon and modality bits, so MB_YESNO with MB_ICONQUESTION still matches.
        // The MB_OK box is given IDCANCEL, which it lacks, and therefore answers IDOK.
        return (box.style & MB_TYPEMASK) == MB_YESNO ? IDNO : IDCANCEL;
    });
    // Before any window exists, without an owner, and from another thread.
    EXPECT_EQ(MessageBox(nullptr, "File dosn't opened", "NMEA.INI", MB_ICONERROR | MB_OKCANCEL), IDCANCEL);
    // A null caption is recorded as "Error".
    EXPECT_EQ(MessageBox(nullptr, "Save the route?", nullptr, MB_YESNO | MB_ICONQUESTION), IDNO);
    DWORD otherThread = 0;
    std::thread([&] {
        otherThread = GetCurrentThreadId();
        EXPECT_EQ(MessageBox(nullptr, "Port lost", "Autopilot", MB_OK | MB_SYSTEMMODAL | MB_TOPMOST), IDOK);
    }).join();
    // The hook refers to the local mutex and vector, so it must go before they do.
    SetMessageBoxHook(nullptr);

    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "File dosn't opened");
    EXPECT_EQ(boxes[0].caption, "NMEA.INI");
    EXPECT_EQ(boxes[0].style, MB_ICONERROR | MB_OKCANCEL);
    EXPECT_EQ(boxes[1].caption, "Error");
    EXPECT_EQ(boxes[2].threadId, otherThread);
    EXPECT_NE(boxes[2].threadId, GetCurrentThreadId());
}

TEST(MessageBox, ButtonsAndDefaultsFollowTheStyle) {
    struct Case {
        UINT style;
        int count;
        int defaultId;
    } cases[] = {
        {MB_OK, 1, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, 2, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, 3, IDCANCEL},
        {MB_YESNO, 2, IDYES},
        {MB_RETRYCANCEL, 2, IDRETRY},
        {MB_OK | MB_DEFBUTTON3, 1, IDOK}, // no third button: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        int ids[3];
        EXPECT_EQ(MessageBoxButtons(c.style, ids), c.count);
        EXPECT_EQ(MessageBoxDefaultButton(c.style), c.defaultId);
    }
    // A hook answering with a button the box lacks gets the default.
    SetMessageBoxHook([](const MessageBoxRecord&) { return IDYES; });
    // IDYES is not on an OK/Cancel box. With the second button as default the fallback is
    // IDCANCEL, which tells it apart from simply taking the first button.
    EXPECT_EQ(MessageBox(nullptr, "text", "caption", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    SetMessageBoxHook(nullptr);
}

} // namespace
