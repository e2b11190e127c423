// The About box: the version block of the build (its translation key and values) shown in the
// box's statics, and a program without a version block, or with some values missing, that
// leaves the resource texts alone.
#include "src/AboutDialog.h"

#include "platform/owl/FrameWindow.h"
#include "platform/owl/Module.h"
#include "platform/win32/resources/DialogTemplate.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/resources/VersionInfo.h"
#include "platform/win32/windows.h"
#include "src/ProjectRCVersion.h"
#include "src/ZevResources.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Shows an About box on a test window system and compares its three statics and its caption with a
// version block. AboutFixture keeps the window system and the owner window alive for a whole test,
// while each call of Texts makes a box for one module and reads it back. The first test takes its
// expected values from the build's own block through StringOf. The second swaps the program's
// resources for a small table per row, so it has to read the About template out beforehand.
std::string StringOf(const VersionSpec& version, const std::string& name) {
    for (const auto& [key, value] : version.strings)
        if (key == name)
            return value;
    return {};
}

// The window system is declared before the owner, so it is there when the owner window is created
// and goes after it.
struct AboutFixture {
    TestWindowSystem system;
    TFrameWindow owner{nullptr, "Owner"};
    AboutFixture() {
        InstallZevResources();
        owner.Attr.W = 640;
        owner.Attr.H = 480;
        owner.Create();
    }
    // The statics 101 to 103 of an About box of the module, made modeless and shown.
    std::vector<std::string> Texts(TModule* module) {
        TAboutDialog about(&owner, module);
        about.Create();
        about.Show(SW_SHOW);
        system.PumpUntilIdle();
        std::vector<std::string> texts;
        for (int id : {kAboutVersionId, kAboutCopyrightId, kAboutSpecialBuildId}) {
            // Starts empty for each control, so a control that yields nothing adds an empty string
            // and not the text of the one before.
            char text[256] = "";
            about.GetDlgItemText(id, text, sizeof text);
            texts.push_back(text);
        }
        // The caption goes last, at index 3, where the first test reads it and the second drops it
        // with pop_back.
        char caption[64] = "";
        GetWindowTextA(about.GetHandle(), caption, sizeof caption);
        texts.push_back(caption);
        return texts;
    }
};

TEST(AboutDialog, ShowsTheBuildsVersionBlock) {
    AboutFixture f;
    TModule program("zev");
    ProjectRCVersion version(&program);
    char key[16];
    // Padding to eight digits keeps the leading zero of 040904e4, which a plain %lx would drop.
    std::snprintf(key, sizeof key, "%08lx", static_cast<unsigned long>(version.TranslationKey()));
    EXPECT_STREQ(key, "040904e4");
    const VersionSpec built = ZevVersion();
    const char* name = nullptr;
    const char* number = nullptr;
    // ASSERT and not EXPECT: the pointers are null until the calls succeed, and a std::string must
    // not be made from null.
    ASSERT_TRUE(version.GetProductName(&name));
    ASSERT_TRUE(version.GetProductVersion(&number));
    EXPECT_EQ(std::string(name), "Pelvant ZEV");
    EXPECT_EQ(std::string(number), StringOf(built, "ProductVersion"));

    const std::vector<std::string> texts = f.Texts(&program);
    EXPECT_EQ(texts[0], "Pelvant ZEV Version " + StringOf(built, "ProductVersion"));
    EXPECT_EQ(texts[1], StringOf(built, "LegalCopyright"));
    EXPECT_EQ(texts[2], StringOf(built, "SpecialBuild"));
    EXPECT_EQ(texts[3], "About Pelvant ZEV");
}

TEST(AboutDialog, ValuesMissingFromTheBlockLeaveTheResourceTexts) {
    AboutFixture f;
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> strings;
        bool withBlock;
        std::vector<std::string> expected;
    };
    // In the second row a name without a version still leaves "Version"; in the third both are
    // there and are joined to "Pelvant ZEV Version 2.1".
    const Row rows[] = {
        {"no version block", {}, false, {"Version", "", ""}},
        {"only the product name", {{"ProductName", "Pelvant ZEV"}}, true, {"Version", "", ""}},
        {"name and version, no special build",
         {{"ProductName", "Pelvant ZEV"}, {"ProductVersion", "2.1"}, {"LegalCopyright", "(C) crew"}},
         true,
         {"Pelvant ZEV Version 2.1", "(C) crew", ""}},
    };
    // Looked up before the loop, because each row installs its own table for the null module that
    // this search uses.
    HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(kAboutDialogId), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, found)));
    auto parsed = ParseDialogTemplate(std::span<const std::uint8_t>(bytes, SizeofResource(nullptr, found)));
    ASSERT_FALSE(parsed.IsError()) << parsed.ErrorMessage();
    const DialogSpec about = parsed.ReleaseValue();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The program's About template with the row's version block (or none) in its place.
        ResourceTable library;
        library.Dialog(kAboutDialogId, about);
        if (row.withBlock) {
            VersionSpec version;
            version.strings = row.strings;
            library.Version(version);
        }
        // Must come after the fixture's constructor, which installs the program's full resources,
        // and before this row's version reader and box are made.
        InstallResources(nullptr, std::move(library));
        TModule module("zev");
        ProjectRCVersion version(&module);
        const char* value = nullptr;
        // Holds because each row with a block also has a ProductName; a row with a block but no
        // name would need its own expectation.
        EXPECT_EQ(version.GetProductName(&value), row.withBlock);
        std::vector<std::string> texts = f.Texts(&module);
        texts.pop_back(); // the caption
        EXPECT_EQ(texts, row.expected);
    }
}

} // namespace
