// The generic description: the header, the placement of values by their label's length, the
// damaged and empty objects, and chart texts escaped.
#include "src/zev/ObjectInfoGenericText.h"

#include "tests/src/zev/FakeInfoObject.h"
#include "tests/src/zev/ObjectInfoTextsFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace infotext;

// Builds stand-alone objects and compares the rich text FillGenericInfo appends for them with
// strings put together from the infotext pieces. The first test runs a table in which each case
// fills a fresh object through its own function. The second covers a damaged object and text
// already in the output. Comparisons are exact, so the order of the control words and their blanks
// count as much as the words shown.
std::string Letters(size_t n, char c = 'a') { return std::string(n, c); }

TEST(ObjectInfoGenericText, Lines) {
    // 62 letters, a blank and two letters make 65 characters. That is over the 60 of a line shared
    // with a label, so it breaks at the blank, but under the 70 of a line of its own, where it
    // stays whole.
    const std::string long65 = Letters(62) + " bb";
    const std::string name29 = Letters(29, 'n');
    struct Case {
        const char* name;
        std::string printedName;
        std::function<void(FakeInfoObject&)> fill;
        std::string expected;
    } cases[] = {
        {"no attributes", "Object", [](FakeInfoObject&) {}, Header("Object") + "\\pard \\plain \\f3 \\fs20 \\b  No information"},
        {"29-character name keeps an unlabelled first value", name29,
         [](FakeInfoObject& o) { o.Attr(1, "", "v"); }, Header(Letters(29, 'n')) + Value("v")},
        {"30-character name puts it on a line of its own", Letters(30, 'n'),
         [](FakeInfoObject& o) { o.Attr(1, "", "v"); }, Header(Letters(30, 'n')) + ParValue("v")},
        {"29-character label keeps its value, wrapped at 60", name29,
         [&](FakeInfoObject& o) { o.Attr(1, Letters(29, 'l'), long65); },
         Header(Letters(29, 'n')) + Label(Letters(29, 'l') + " : ") + Value(Letters(62) + "\\par bb")},
        {"30-character label puts its value on the next line, wrapped at 70", name29,
         [&](FakeInfoObject& o) { o.Attr(1, Letters(30, 'l'), long65); },
         Header(Letters(29, 'n')) + Label(Letters(30, 'l') + " : ") + ParValue(long65)},
        {"label without value stands alone; an unlabelled first value joins it", name29,
         [](FakeInfoObject& o) {
             // The empty first value leaves "Depth : " open, so 4.5 continues that line. The next
             // unlabelled value finds nothing open and starts a paragraph.
             o.Attr(1, "Depth", "");
             o.Attr(2, "", "4.5");
             o.Attr(3, "", "later");
         },
         Header(Letters(29, 'n')) + Label("Depth : ") + Value("4.5") + ParValue("later")},
        {"chart texts escaped", name29,
         [](FakeInfoObject& o) { o.Attr(1, "N{a}me", "C:\\x \xe9"); },
         Header(Letters(29, 'n')) + Label("N\\{a\\}me : ") + Value("C:\\\\x \\'e9")},
    };
    for (const Case& c : cases) {
        FakeInfoObject object(1, c.printedName);
        c.fill(object);
        std::string attributes;
        EXPECT_TRUE(FillGenericInfo(object, false, attributes)) << c.name;
        EXPECT_EQ(attributes, c.expected) << c.name;
    }
}

TEST(ObjectInfoGenericText, DamagedObjectAndParagraphStart) {
    // The empty third argument marks the object as damaged; its attribute is then left out and
    // only the message appears.
    FakeInfoObject damaged(1, "Name", "");
    damaged.Attr(1, "Label", "value");
    std::string attributes;
    EXPECT_TRUE(FillGenericInfo(damaged, true, attributes));
    EXPECT_EQ(attributes, "\\pard \\plain \\f3 \\fs20 \\b Sorry, but the object is wrong");

    FakeInfoObject object(1, "A\\{");
    // With the flag true, text already present is kept and followed by "\par "; the empty string
    // above got no such break.
    attributes = "kept";
    EXPECT_TRUE(FillGenericInfo(object, true, attributes));
    EXPECT_EQ(attributes, "kept\\par " + Header("A\\\\\\{") + "\\pard \\plain \\f3 \\fs20 \\b  No information");
}

}  // namespace
