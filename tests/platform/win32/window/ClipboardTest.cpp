/*
 * The clipboard takes global memory blocks by handle and owns them once they are set, which the
 * tests check by asking for the size of blocks it should have freed. The rest covers the open and
 * close protocol: nothing works while it is closed, and one thread at a time holds it.
 */
#include "platform/win32/window/Clipboard.h"

#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

// A movable block is reached through a handle, so it must be locked to get a pointer. The size
// includes the closing null that CF_TEXT needs.
HGLOBAL TextBlock(const char* text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
    GlobalUnlock(block);
    return block;
}

std::string ReadText() {
    std::string text;
    // The marker keeps a failed open apart from an empty clipboard, which gives "".
    if (!OpenClipboard(nullptr))
        return "<not opened>";
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

} // namespace

TEST(Clipboard, TextRoundTripsAndEmptyingFreesTheBlocks) {
    TestWindowSystem system;
    HWND owner = CreateTestWindow(WS_POPUP, {0, 0, 10, 10});
    ASSERT_TRUE(OpenClipboard(owner));
    ASSERT_TRUE(EmptyClipboard());
    // From a successful set on, the block belongs to the clipboard, so the test must not free it.
    HGLOBAL first = TextBlock("Waypoint 1\r\nWaypoint 2");
    EXPECT_EQ(SetClipboardData(CF_TEXT, first), first);
    ASSERT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(GetClipboardOwner(), owner);
    EXPECT_EQ(ReadText(), "Waypoint 1\r\nWaypoint 2");

    // Replacing the text frees the block the clipboard held.
    ASSERT_TRUE(OpenClipboard(owner));
    HGLOBAL second = TextBlock("second");
    SetClipboardData(CF_TEXT, second);
    // A size of 0 shows that the handle no longer names a live block.
    EXPECT_EQ(GlobalSize(first), 0u);
    EXPECT_EQ(GetClipboardData(CF_TEXT), second);
    EmptyClipboard();
    EXPECT_EQ(GlobalSize(second), 0u);
    EXPECT_EQ(CountClipboardFormats(), 0);
    CloseClipboard();
    EXPECT_EQ(ReadText(), "");
}

TEST(Clipboard, NeedsOpeningAndIsHeldByOneThreadAtATime) {
    TestWindowSystem system;
    HGLOBAL block = TextBlock("x");
    // A refused block stays with the caller, so the same one can be tried again below and is freed
    // at the end.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr) << "not open";
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(OpenClipboard(nullptr)) << "the same thread may open it again";
    BOOL otherOpened = TRUE;
    // Joining at once means the result is read after the thread has ended, so a plain BOOL is
    // enough.
    std::thread([&] { otherOpened = OpenClipboard(nullptr); }).join();
    EXPECT_FALSE(otherOpened);
    EXPECT_EQ(SetClipboardData(0, block), nullptr) << "format 0 is no format";
    // One close releases the clipboard although this thread opened it twice; opens do not nest.
    CloseClipboard();
    std::thread([&] {
        otherOpened = OpenClipboard(nullptr);
        CloseClipboard();
    }).join();
    EXPECT_TRUE(otherOpened);
    GlobalFree(block);
}
