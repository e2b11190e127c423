/*
 * Drives the rich edit control through its window messages and checks its text, scroll positions
 * and painted pixels. Rich text goes in by EM_STREAMIN: StreamIn hands the control a callback and
 * a pointer to a Source, the control calls ReadSource until it gets nothing or an error, and
 * TextOf reads the result back. Painting is checked on the test screen, whose pixels are palette
 * indices, so expected and actual colours are both brought to what the palette can show. A
 * TestWindowSystem has to exist before a window is created, and PumpUntilIdle has to run before
 * pixels are read.
 */
#include "platform/win32/controls/RichEdit.h"

#include "platform/win32/gdi/Screen.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Hands the text out in chunks of at most `chunk` bytes; fails with `error` after `failAfter`.
struct Source {
    std::string text;
    std::size_t at = 0;
    LONG chunk = 4096;
    // The default is larger than any position, so a source fails only when a test sets this.
    std::size_t failAfter = std::string::npos;
    DWORD error = 0;
};

DWORD CALLBACK ReadSource(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    auto& source = *reinterpret_cast<Source*>(cookie);
    // Tested before anything is copied, so the bytes before the failure point have already been
    // handed out by an earlier call. It also keeps failAfter - at below from wrapping around.
    if (source.at >= source.failAfter) {
        *done = 0;
        return source.error;
    }
    // The smallest of four limits: the control's buffer, the chunk, the text left and the distance
    // to the failure. With 23 bytes of text and failAfter 8, the first call gives 8 bytes and the
    // second returns the error. At the end of the text the count is 0 with a return of 0, which
    // ends the stream normally.
    std::size_t count = std::min({static_cast<std::size_t>(size), static_cast<std::size_t>(source.chunk),
                                  source.text.size() - source.at, source.failAfter - source.at});
    std::copy_n(source.text.data() + source.at, count, buffer);
    source.at += count;
    *done = static_cast<LONG>(count);
    return 0;
}

LRESULT StreamIn(HWND edit, Source& source, UINT format = SF_RTF, EDITSTREAM* used = nullptr) {
    // The cookie is the address of the caller's Source. SendMessageA returns after the stream has
    // ended, so a local Source lives long enough.
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadSource};
    LRESULT read = SendMessageA(edit, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
    // The control reports a callback's error in dwError of the structure it was given, so a test
    // that wants it needs this copy.
    if (used)
        *used = stream;
    return read;
}

std::string TextOf(HWND hwnd) {
    // One byte more than the length, because GetWindowTextA counts the terminating null in the
    // buffer size. The resize to the returned length drops it again.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Two paragraphs with a bold word, a colour from the table, a tab stop and a closing \par. Their
// plain text is 23 characters, with the paragraph break counted as CR LF.
const char* const kDocument =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0 MS Sans Serif;}{\f3 Arial;}}{\colortbl;\red255\green0\blue0;})"
    R"(\pard\plain\f3\fs20\b Light\plain\f3\fs20 : {\cf1 red}\par \pard\tx1440 Height\tab 12 m\par })";

COLORREF RgbAt(const TestWindowSystem& system, int x, int y) {
    auto entry = Screen::Instance().Palette()[static_cast<std::size_t>(system.PixelAt(x, y))];
    return RGB(entry.peRed, entry.peGreen, entry.peBlue);
}

// The colour the screen shows for `colour`.
COLORREF OnScreen(COLORREF colour) {
    // A palette screen may lack the exact colour, so expectations go through the same nearest
    // match as the drawing.
    HDC screen = GetDC(nullptr);
    COLORREF nearest = GetNearestColor(screen, colour);
    ReleaseDC(nullptr, screen);
    return nearest;
}

} // namespace

TEST(RichEdit, LibraryLoadsByItsFileNameAndIsFreedOncePerLoad) {
    HMODULE library = LoadLibraryA("riched32.dll");
    ASSERT_NE(library, nullptr);
    // The full path in capitals names the module already loaded, so the handle is the same and its
    // load count becomes 2. Two frees succeed and the third finds nothing to free.
    EXPECT_EQ(LoadLibraryA("C:\\WINDOWS\\SYSTEM\\RICHED32.DLL"), library);
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_FALSE(FreeLibrary(library));
    EXPECT_EQ(LoadLibraryA("NOSUCH.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    // The window class is still found after the last free.
    WNDCLASSA windowClass{};
    EXPECT_TRUE(GetClassInfoA(nullptr, "RichEdit", &windowClass));
}

TEST(RichEdit, StreamInChunksOfAnySizeGivesTheSameDocument) {
    TestWindowSystem system;
    HWND edit = CreateWindowExA(0, RICHEDIT_CLASS, "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, 0, 0, 300,
                                100, CreateTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300}), nullptr,
                                nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    Source whole{kDocument};
    LRESULT read = StreamIn(edit, whole);
    std::string expected = TextOf(edit);
    EXPECT_EQ(expected, "Light: red\r\nHeight\t12 m");
    // The return value counts characters of the resulting text, not bytes of RTF read.
    EXPECT_EQ(read, static_cast<LRESULT>(expected.size()));
    LRESULT lines = SendMessageA(edit, EM_GETLINECOUNT, 0, 0);
    // Small chunks end inside control words, parameters and table groups, so the parser has to
    // carry its state from one call to the next. Each stream replaces the whole document; if it
    // were added to the old one, the text would grow with every round.
    for (LONG chunk = 1; chunk <= 17; ++chunk) {
        Source source{kDocument};
        source.chunk = chunk;
        StreamIn(edit, source);
        EXPECT_EQ(TextOf(edit), expected) << "chunks of " << chunk;
        EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), lines) << "chunks of " << chunk;
    }
}

TEST(RichEdit, AStreamErrorKeepsWhatCameBeforeIt) {
    TestWindowSystem system;
    HWND edit = CreateWindowExA(0, RICHEDIT_CLASS, "old", WS_CHILD | ES_MULTILINE,
                                0, 0, 300, 100, CreateTestWindow(WS_OVERLAPPEDWINDOW, {0, 0, 400, 300}), nullptr,
                                nullptr, nullptr);
    EXPECT_EQ(TextOf(edit), "old");
    Source failing{"plain line one\nline two"};
    failing.failAfter = 8;
    failing.error = 5;
    EDITSTREAM used{};
    StreamIn(edit, failing, SF_TEXT, &used);
    EXPECT_EQ(used.dwError, 5u);
    // The first 8 bytes replace "old" even though the stream then fails.
    EXPECT_EQ(TextOf(edit), "plain li");
}

TEST(RichEdit, PaintsTheChosenBackgroundAndColouredText) {
    TestWindowSystem system(320, 200);
    HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 320, 200});
    HWND edit = CreateWindowExA(0, RICHEDIT_CLASS, "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, 10, 10,
                                300, 100, parent, nullptr, nullptr, nullptr);
    // The empty first entry of the colour table is index 0, so \cf1 picks red. \fs48 is 24 points,
    // big enough to give solid areas of pure red.
    Source source{R"({\rtf1{\colortbl;\red255\green0\blue0;}\fs48\cf1 MMMM})"};
    StreamIn(edit, source);
    SendMessageA(edit, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_3DFACE)));
    system.PumpUntilIdle();

    COLORREF face = OnScreen(GetSysColor(COLOR_3DFACE));
    COLORREF red = OnScreen(RGB(255, 0, 0));
    EXPECT_EQ(RgbAt(system, 300, 100), face); // below and right of the text
    // The threshold is far below what four large letters cover, so the exact glyph shapes do not
    // matter.
    int redPixels = 0;
    for (int y = 11; y < 50; ++y)
        for (int x = 11; x < 150; ++x)
            redPixels += RgbAt(system, x, y) == red;
    EXPECT_GT(redPixels, 50);
    // Asking for the system colour again paints the window colour.
    SendMessageA(edit, EM_SETBKGNDCOLOR, 1, 0);
    system.PumpUntilIdle();
    EXPECT_EQ(RgbAt(system, 300, 100), OnScreen(GetSysColor(COLOR_WINDOW)));
}

TEST(RichEdit, ScrollsByKeysWheelAndScrollBar) {
    TestWindowSystem system;
    HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
    HWND edit = CreateWindowExA(0, RICHEDIT_CLASS, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 0, 0, 200,
                                60, parent, nullptr, nullptr, nullptr);
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "line " + std::to_string(i) + "\n";
    SetWindowTextA(edit, text.c_str());
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), 0);
    SendMessageA(edit, WM_KEYDOWN, VK_DOWN, 0);
    // The height of a line depends on the font, so one key press measures it, and the wheel step
    // is checked as a multiple.
    int line = GetScrollPos(edit, SB_VERT);
    EXPECT_GT(line, 0);
    // The wheel distance is the signed high word, and a negative one scrolls down. One notch moves
    // three lines, which with the line from the key makes four.
    SendMessageA(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), 4 * line);
    SendMessageA(edit, WM_VSCROLL, SB_BOTTOM, 0);
    int bottom = GetScrollPos(edit, SB_VERT);
    SendMessageA(edit, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), bottom); // clamped at the end
    SendMessageA(edit, WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_LT(GetScrollPos(edit, SB_VERT), bottom);
    SendMessageA(edit, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), 0);
}

TEST(RichEdit, BrokenRichTextShowsWhatItCanAndNeverCrashes) {
    TestWindowSystem system;
    HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
    HWND edit = CreateWindowExA(0, RICHEDIT_CLASS, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 0, 0, 120,
                                80, parent, nullptr, nullptr, nullptr);
    // A fixed seed gives the same inputs in each run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::string alphabet = "{}\\ab0123 \t\n'xfcsl-";
    for (int round = 0; round < 200; ++round) {
        // Odd rounds put a prefix of the real document before the noise, which takes the parser
        // into tables and groups; even rounds are noise alone.
        std::string rtf = round % 2 ? std::string(kDocument).substr(0, static_cast<std::size_t>(round) % 160) : "";
        for (int i = 0; i < 60; ++i)
            rtf += alphabet[random() % alphabet.size()];
        Source source{rtf};
        source.chunk = 1 + static_cast<LONG>(random() % 9);
        StreamIn(edit, source);
        // Repainting makes the layout and drawing code work on the broken document too, not just
        // the parser.
        InvalidateRect(edit, nullptr, TRUE);
        system.PumpUntilIdle();
    }
    // 120 characters end just behind the backslash that follows "Light", so the text is complete
    // but the next control word is cut off.
    Source truncated{std::string(kDocument).substr(0, 120)};
    StreamIn(edit, truncated);
    EXPECT_EQ(TextOf(edit).substr(0, 5), "Light");
}
