// The descriptions of aids, buoys and lighted buoys: titles, attribute lines, number and
// information, the light table and the rule lines of further parts, and the damaged values
// that count as absent.
#include "src/zev/ObjectInfoBuoyTexts.h"

#include "tests/src/zev/FakeInfoObject.h"
#include "tests/src/zev/ObjectInfoTextsFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace infotext;

// Fills fake objects with numbered attributes and compares the complete RTF string that the fill
// functions produce, so a changed space or control word fails a test. Single aids and buoys run
// from one table, where class 201 goes to FillAidInfo and the other classes to FillBuoyInfo.
// Lighted buoys are built from child parts, with AddLight supplying the rows of the light table,
// and go to FillLightedBuoyInfo. Expected strings are put together from the fixture's helpers,
// from Frame() to the closing brace.
const std::string AidTitle = "\\tab ";
const std::string BuoyIndent = "\\li284 ";

// An attribute that supplies the title gets no line of its own. For the aid, 24 wins over 7 and
// neither is repeated below; the class 15 buoy takes 22, while the class 6 buoy keeps its printed
// name although it has a 7. Without a title attribute the aid falls back to a fixed phrase and the
// buoy to its printed name.
TEST(ObjectInfoBuoyTexts, AidAndBuoyDocuments) {
    struct Case {
        const char* name;
        int32_t classCode;
        std::function<void(FakeInfoObject&)> fill;
        std::string body;
    } cases[] = {
        {"aid without title attributes", 201, [](FakeInfoObject&) {}, Title(AidTitle, "Aid to navigation")},
        {"aid with 7 and 24 takes 24", 201,
         [](FakeInfoObject& o) {
             o.Attr(7, "Seven", "seven");
             o.Attr(24, "Twenty-four", "twenty-four");
         },
         Title(AidTitle, "twenty-four")},
        {"buoy of class 6 titled by its printed name", 6, [](FakeInfoObject& o) { o.Attr(7, "Seven", "seven"); },
         Title(BuoyIndent, "Object")},
        {"buoy titled by 22 and 22 left out", 15, [](FakeInfoObject& o) { o.Attr(22, "Shape", "conical"); },
         Title(BuoyIndent, "conical")},
        {"buoy without title attributes", 15, [](FakeInfoObject&) {}, Title(BuoyIndent, "Object")},
        {"number before attributes, information last", 201,
         [](FakeInfoObject& o) {
             // The word after LL# becomes the number and a semicolon marks where it was cut out: "
             // Racon LL#E1234 visible" gives "N° E1234" and "Racon ; visible", with the leading
             // blanks gone. In the expected text the blank after \xb0 also ends the hex escape,
             // which would otherwise swallow the E and the digits.
             o.Attr(78, "Information", "").Text("  Racon LL#E1234 visible");
             // Both sides of the length limit: a label of 29 characters keeps its value on the
             // same line, one of 30 moves it to a new paragraph. An empty label leaves the bare
             // value, an empty value leaves the bare label.
             o.Attr(1, std::string(29, 'l'), "v29");
             o.Attr(2, std::string(30, 'l'), "v30");
             o.Attr(3, "", "bare");
             o.Attr(4, "Empty", "");
         },
         Title(AidTitle, "Aid to navigation") + Line("Number : ", "N\xb0 E1234") + Label(std::string(29, 'l') + " : ") +
             Value("v29") + Label(std::string(30, 'l') + " : ") + ParValue("v30") + ParValue("bare") +
             Label("Empty : ") + Line("Information : ", "Racon ; visible")},
        {"information without marker, and a marker without text before it", 201,
         [](FakeInfoObject& o) { o.Attr(78, "", "").Text("Fog signal {horn}"); },
         Title(AidTitle, "Aid to navigation") + Line("Information : ", "Fog signal \\{horn\\}")},
        {"number only", 201, [](FakeInfoObject& o) { o.Attr(78, "", "").Text("LL#J 12"); },
         Title(AidTitle, "Aid to navigation") + Line("Number : ", "N\xb0 J 12")},
        {"information without stored text counts as absent", 201,
         [](FakeInfoObject& o) { o.Attr(78, "", "").NullText(); }, Title(AidTitle, "Aid to navigation")},
    };
    for (const Case& c : cases) {
        FakeInfoObject object(c.classCode);
        c.fill(object);
        std::string rtf;
        if (c.classCode == 201)
            FillAidInfo(object, rtf);
        else
            FillBuoyInfo(object, rtf);
        // The brace that closes the document is added here, so the bodies in the table leave it
        // out.
        EXPECT_EQ(rtf, Frame() + c.body + "}") << c.name;
    }
}

// Adds one light as a part of class 86. A null pointer or a negative characteristic leaves that
// attribute off the part altogether, which is a different input from an attribute with an empty
// value; colours are used only together with colourName.
void AddLight(FakeInfoObject& buoy, std::vector<unsigned char> colours, const char* colourName, int characteristic,
              const char* suffix, const char* period) {
    FakeInfoObject& light = buoy.Part(86, "Light");
    if (colourName)
        light.Attr(59, "Colour", colourName).List(std::move(colours));
    // Zero counts as a code, so only a negative number can mean "no characteristic".
    if (characteristic >= 0)
        light.Attr(58, "Character", "").Code(static_cast<unsigned char>(characteristic));
    if (suffix)
        light.Attr(72, "Group", suffix);
    if (period)
        light.Attr(86, "Period", period);
}

const std::string LightHeading = Label("Light : ") + "\\pard \\tx284\\tx1420\\tx2130 \\plain \\f3 \\fs20 \\b ";
// \plain resets the character formatting, colour included, so only the colour name is tinted and
// bold, font and size have to be set again for the rest of the row.
const std::string PlainBold = "\\plain \\b \\f3 \\fs20 ";

// The first part describes the buoy itself, the lights form one table, and the remaining parts
// follow under rule lines: a row of "=" before the first, a row of "-" before the next.
TEST(ObjectInfoBuoyTexts, LightedBuoy) {
    FakeInfoObject buoy(187);
    FakeInfoObject& body = buoy.Part(17, "Lateral buoy");
    body.Attr(80, "Name", "").Text("G \"1\"");
    body.Attr(105, "Shape", "pillar");
    // One text feeds two places: J123 becomes the number line above the shape, and "seasonal" is
    // printed only after the light table.
    body.Attr(78, "", "").Text("LL#J123 seasonal");
    // Expected rows: colour code 4 gives \cf2 and code 3 gives \cf1, a name without codes gives
    // \cf0, and no colour at all gives no \cf. Characteristic 2 with its suffix reads "Fl(2)", 12
    // reads "M0(K)" and 28 reads "Unkn". A missing characteristic or period still writes its tab,
    // so the columns stay aligned.
    AddLight(buoy, {4}, "green", 2, "(2)", "4s");
    AddLight(buoy, {}, nullptr, 12, nullptr, nullptr);              // no colour: its own line all the same
    AddLight(buoy, {}, "white", 28, nullptr, "6s");                  // a colour list without codes
    AddLight(buoy, {3}, "red", -1, nullptr, "2.5s");                 // no characteristic: the column is kept
    buoy.Part(42, "Topmark").Attr(1, "Shape", "cone");
    buoy.Part(43, "Fog signal");
    std::string rtf;
    FillLightedBuoyInfo(buoy, rtf);
    const std::string expected =
        Frame() + Title(BuoyIndent, "Lateral buoy") + Line("Name : ", "G \"1\"") + Line("Number : ", "N\xb0 J123") +
        Line("Shape : ", "pillar") + LightHeading + "\\par \\cf2 \\tab GREEN" + PlainBold + "\\tab Fl(2)\\tab 4s" +
        "\\par \\tab " + PlainBold + "\\tab M0(K)\\tab " + "\\par \\cf0 \\tab WHITE" + PlainBold + "\\tab Unkn\\tab 6s" +
        "\\par \\cf1 \\tab RED" + PlainBold + "\\tab \\tab 2.5s" + Line("Information : ", "seasonal") +
        "\\par \\b ================" + "\\par " + Header("Topmark") + Line("Shape : ", "cone") + "\\par \\b ------------" +
        "\\par " + Header("Fog signal") + "\\pard \\plain \\f3 \\fs20 \\b  No information" + "}";
    EXPECT_EQ(rtf, expected);

    // Without parts there is nothing to take a title from, and the document holds just the error
    // sentence.
    FakeInfoObject empty(187);
    rtf.clear();
    FillLightedBuoyInfo(empty, rtf);
    EXPECT_EQ(rtf, Frame() + "\\par \\pard \\plain \\f3 \\fs20 \\b Sorry, but the object \\par is wrong}");
}

TEST(ObjectInfoBuoyTexts, BuoyPartTitlesAndMissingName) {
    FakeInfoObject buoy(187);
    buoy.Part(15, "Printed").Attr(80, "Name", "").NullText();  // a name without stored text is left out
    // Attribute 51 titles the part of class 16 but not the one of class 200, which keeps its
    // printed name; in neither case does it appear as a line.
    buoy.Part(16, "Printed").Attr(51, "Category", "cardinal");
    buoy.Part(200, "Printed name").Attr(51, "Category", "ignored");
    std::string rtf;
    FillLightedBuoyInfo(buoy, rtf);
    EXPECT_EQ(rtf, Frame() + Title(BuoyIndent, "Printed") + Title(BuoyIndent, "cardinal") +
                       Title(BuoyIndent, "Printed name") + "}");
}

}  // namespace
