/*
 * Writes small dictionary files into a temporary folder and checks the tide file path read from
 * them, or the error when there is none. The first table covers accepted forms of the line, the
 * second the failures. Both reuse one folder, each write replacing the previous dictionary.
 */
#include "engine/tide/TideDataPath.h"

#include "tests/engine/tide/TideTestFiles.h"

#include <gtest/gtest.h>

namespace {

using tide::testing::TempFolder;

TEST(TideDataPath, FindsTheTideDataLine) {
    TempFolder folder;
    // The expected path is this folder plus the relative name, so a relative entry follows the
    // dictionary, not the working directory.
    const std::string dir = folder.path().string() + "/";
    struct Case {
        const char* name;
        std::string content;
        std::string expected;
    };
    // Blanks are trimmed at the ends only, so the space inside "a b.tcd" stays; of two matching
    // lines the first wins.
    const Case cases[] = {
        {"absolute", "TIDEDATA /data/tides.tcd\n", "/data/tides.tcd"},
        {"relative to the dictionary", "TIDEDATA tides/h.tcd\n", dir + "tides/h.tcd"},
        {"trimmed, CRLF", "TIDEDATA \t /data/a b.tcd  \r\n", "/data/a b.tcd"},
        {"among dictionary lines", "; comment TIDEDATA /no\nATTR 1 2\nTIDEDATA /yes.tcd\nTIDEDATA /second\n",
         "/yes.tcd"},
        {"longer keyword skipped", "TIDEDATAX /no\nTIDEDATA /yes\n", "/yes"},
        {"no final newline", "TIDEDATA /last", "/last"},
    };
    for (const Case& c : cases) {
        auto path = tide::readTideDataPath(folder.write("d.dic", c.content));
        ASSERT_TRUE(path.HasValue()) << c.name << ": " << path.ErrorMessage();
        EXPECT_EQ(path.Value(), c.expected) << c.name;
    }
}

TEST(TideDataPath, FailuresNameTheFileAndCause) {
    TempFolder folder;
    struct Case {
        const char* name;
        const char* content; // null: no file
        const char* cause;
    };
    // The keyword counts only at the very start of a line, so an indented one is reported as no
    // line at all.
    const Case cases[] = {
        {"missing file", nullptr, "cannot be opened"},
        {"no line", "ATTR 1\n; TIDEDATA /commented\n", "no TIDEDATA line"},
        {"indented keyword", "  TIDEDATA /x\n", "no TIDEDATA line"},
        {"no path", "TIDEDATA   \n", "line 1: TIDEDATA names no file"},
    };
    for (const Case& c : cases) {
        // absent.dic is never written, which makes the open itself fail.
        const std::string file =
            c.content ? folder.write("d.dic", c.content) : (folder.path() / "absent.dic").string();
        auto path = tide::readTideDataPath(file);
        ASSERT_FALSE(path.HasValue()) << c.name;
        EXPECT_NE(path.ErrorMessage().find(file), std::string::npos) << c.name << ": " << path.ErrorMessage();
        EXPECT_NE(path.ErrorMessage().find(c.cause), std::string::npos)
            << c.name << ": " << path.ErrorMessage();
    }
}

} // namespace
