// The three application fonts: the font texts of [FONTS] field by field, the fonts made from
// them, and font files installed only for faces that are missing, announced to every window.
#include "src/FontLoader.h"

#include "platform/win32/gdi/FontResources.h"
#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// One case of the table: the font text handed to LoadFont for a slot, and what the font made from
// it must report. Heights follow the GDI convention: negative asks for a character height,
// positive for a cell height.
struct FontRow {
    const char* name;
    int slot;
    std::string text;
    std::string face;
    LONG height;
    LONG weight;
};

TEST(FontLoaderTest, FontTextsGiveTheFontsAttributes) {
    // LOGFONTA holds 32 characters of face name with the closing null, so 40 letters must come
    // back as 31.
    const std::string longFace(40, 'F');
    // A field left out and a field left empty differ for the weight. In slot 0 "Arial|-12" has no
    // weight field and keeps the default 400, while "Arial||" in slot 2 has an empty one and turns
    // the default 700 into 0. An empty or zero height keeps the default either way, here -16.
    const FontRow rows[] = {
        {"no text: small default", 0, "", "MS Sans Serif", -9, 400},
        {"no text: normal default", 1, "", "Courier", -10, 700},
        {"no text: large default", 2, "", "Arial", -16, 700},
        {"face and height", 0, "Arial|-12", "Arial", -12, 400},
        {"height 0 keeps the default, weight by name", 1, "Courier New|0|FW_BOLD", "Courier New", -10, 700},
        {"empty height and weight fields", 2, "Arial||", "Arial", -16, 0},
        {"weight by number", 0, "Arial|-12|600", "Arial", -12, 600},
        {"weight neither name nor number", 0, "Arial|-12|heavy", "Arial", -12, 0},
        {"weight name after blanks", 0, "Arial|-12| \tFW_SEMIBOLD", "Arial", -12, 600},
        {"weight name from the first F", 0, "Arial|-12|xFW_LIGHT", "Arial", -12, 300},
        {"FW_DONTCARE", 2, "Arial|-12|FW_DONTCARE", "Arial", -12, 0},
        {"positive height asks for the cell", 0, "Arial|14", "Arial", 14, 400},
        {"empty face still replaces the default", 0, "|-12", "", -12, 400},
        {"face cut to 31 characters", 1, longFace, longFace.substr(0, 31), -10, 700},
    };
    TestWindowSystem windows;
    for (const FontRow& row : rows) {
        SCOPED_TRACE(row.name);
        LoadFont(row.slot, row.text.c_str());
        HFONT font = GetAppFont(row.slot);
        ASSERT_NE(font, nullptr);
        LOGFONTA made{};
        // GetObjectA returns the attributes the font was asked for, not those of the substitute
        // that draws it, so even a made-up face such as the row of F's can be compared.
        ASSERT_EQ(GetObjectA(font, sizeof made, &made), static_cast<int>(sizeof made));
        EXPECT_EQ(std::string(made.lfFaceName), row.face);
        EXPECT_EQ(made.lfHeight, row.height);
        EXPECT_EQ(made.lfWeight, row.weight);
        EXPECT_EQ(made.lfCharSet, DEFAULT_CHARSET);
        EXPECT_EQ(made.lfItalic, 0);
        // Rows share slots, and a slot that is already loaded ignores LoadFont; without this the
        // next row for the slot would be checked against the old font.
        FreeFonts();
        EXPECT_EQ(GetAppFont(row.slot), nullptr);
    }
}

TEST(FontLoaderTest, FileFieldIsTrimmedAndCut) {
    EXPECT_STREQ(ParseFontText(0, "Arial|-12|400| \tfonts\\Zev.ttf \t").File, "fonts\\Zev.ttf");
    EXPECT_STREQ(ParseFontText(0, "Arial|-12|400|").File, "");
    EXPECT_STREQ(ParseFontText(0, "Arial|-12").File, "");
    const std::string longFile(300, 'f');
    // The 300 characters are cut to 259, which with the closing null fill a MAX_PATH buffer of
    // 260.
    EXPECT_EQ(std::string(ParseFontText(0, ("Arial|-12|400|" + longFile).c_str()).File), longFile.substr(0, 259));
    // Only the first 1023 characters of a text are read: a file field beyond them is not seen.
    const std::string padded = "Arial|-12|400" + std::string(1010, ' ') + "|x.ttf";
    // "Arial|-12|400" has 13 characters and the blanks add 1010, so the bar before the file name
    // is character 1024, the first one not read.
    EXPECT_STREQ(ParseFontText(0, padded.c_str()).File, "");
}

TEST(FontLoaderTest, SlotsOutsideTheThreeAndLoadedSlotsAreLeftAlone) {
    TestWindowSystem windows;
    LoadFont(3, "Arial|-12");
    LoadFont(-1, "Arial|-12");
    EXPECT_EQ(GetAppFont(3), nullptr);
    LoadFont(0, "Arial|-12");
    HFONT first = GetAppFont(0);
    LoadFont(0, "Courier|-20");
    // The same handle must come back, so whoever already took the font of a loaded slot can go on
    // using it.
    EXPECT_EQ(GetAppFont(0), first);
    FreeFonts();
}

// Watches the two outward effects of font files: a window counts the WM_FONTCHANGE messages and a
// hook collects the message boxes.
class FontFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kFontFile))
            GTEST_SKIP() << kFontFile << " is not installed (fonts-dejavu-core)";
        // The window is a popup without a parent because broadcasts reach top-level windows only.
        m_window = CreateTestWindow(WS_POPUP, {0, 0, 20, 20}, nullptr, [this](HWND, UINT message, WPARAM, LPARAM) {
            if (message == WM_FONTCHANGE)
                ++m_fontChanges;
            return std::optional<LRESULT>();
        });
        // The hook answers IDOK itself, so a failing load can't stop the test at a modal box.
        m_previousHook = SetMessageBoxHook([this](const MessageBoxRecord& box) {
            m_boxes.push_back(box);
            return IDOK;
        });
    }
    void TearDown() override {
        FreeFonts();
        SetMessageBoxHook(m_previousHook);
    }
    static bool FamilyInstalled(const char* family) {
        bool found = false;
        HDC screen = GetDC(nullptr);
        // The callback runs once for each font found, so a single call proves the family exists.
        // It captures nothing, as a plain function pointer is needed, and reaches the flag through
        // lParam.
        EnumFontFamilies(screen, family,
                         [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lParam) -> int {
                             *reinterpret_cast<bool*>(lParam) = true;
                             // Zero ends the enumeration after the first hit.
                             return 0;
                         },
                         reinterpret_cast<LPARAM>(&found));
        ReleaseDC(nullptr, screen);
        return found;
    }

    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Declared ahead of the other members, so it is destroyed after them and still stands while
    // TearDown frees the fonts.
    TestWindowSystem m_windows;
    HWND m_window = nullptr;
    int m_fontChanges = 0;
    std::vector<MessageBoxRecord> m_boxes;
    MessageBoxHook m_previousHook;
};

TEST_F(FontFileTest, MissingFaceInstallsTheFileUntilTheFontsAreFreed) {
    // The file holds another face than the one named, yet a font is still made. The blanks around
    // the path must be trimmed for the file to be found.
    LoadFont(1, (std::string("Zev Console|-10|700| ") + kFontFile + " ").c_str());
    EXPECT_NE(GetAppFont(1), nullptr);
    EXPECT_EQ(m_fontChanges, 1);
    EXPECT_TRUE(m_boxes.empty());
    // Removing it proves it was added: a file that was never added cannot be removed.
    FreeFonts();
    // The count runs on: one message for adding the file, one for removing it.
    EXPECT_EQ(m_fontChanges, 2);
    EXPECT_EQ(GetAppFont(1), nullptr);
    EXPECT_FALSE(RemoveFontResource(kFontFile)) << "the loader has removed the file already";
}

TEST_F(FontFileTest, InstalledFaceAddsNothing) {
    // If Arial were missing, the loader would try the file and the checks below would fail for the
    // wrong reason.
    ASSERT_TRUE(FamilyInstalled("Arial"));
    LoadFont(2, "Arial|-16|700|no-such-file.ttf");
    EXPECT_NE(GetAppFont(2), nullptr);
    EXPECT_EQ(m_fontChanges, 0);
    EXPECT_TRUE(m_boxes.empty()) << "the missing file was not even tried";
    // The face is compared exactly: another spelling counts as missing.
    LoadFont(0, "arial|-9|400|no-such-file.ttf");
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Font no-such-file.ttf not found");
    EXPECT_EQ(m_boxes[0].caption, "Loading fonts...");
    EXPECT_EQ(m_boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(m_boxes[0].owner, nullptr);
    EXPECT_NE(GetAppFont(0), nullptr) << "the font is made with a substitute";
    // A file that could not be added changes no fonts, so nothing is announced.
    EXPECT_EQ(m_fontChanges, 0);
}

} // namespace
