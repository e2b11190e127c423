// The description of lighthouse and beacon structures: titles before the joined sections in
// their fixed order whatever the order of the parts, the sector table with each light on its
// own full line, the rules before further parts, and the choice of text by class.
#include "src/zev/ObjectInfoStructureText.h"

#include "src/zev/ObjectInfoDocument.h"
#include "tests/src/zev/FakeInfoObject.h"
#include "tests/src/zev/ObjectInfoTextsFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace infotext;

// Builds structures from parts, runs FillStructureInfo on them and compares the whole document
// with one written out piece by piece. Parts and attributes are added in a different order from
// the one expected, so the tests fix the order of the sections as well as their wording. The last
// test checks which text ObjectInfoTextFor picks for a class and how BuildObjectInfoDocument
// frames the generic one.
const std::string SectorHeading = "\\par \\pard \\tx568\\tx1846\\tx2982\\tx4260 \\plain \\f3 \\fs20 Sectors  and characteristics :"
                                  "\\pard \\tx852\\tx1704\\tx2840\\tx3976\\tx4828\\tx5680 \\plain \\f3 \\fs20 \\b ";
// Follows the colour column of a sector row; \plain ends the light's colour, and bold, font and
// size are then set again. The order of words differs from Value(), so the two cannot be swapped
// in an exact comparison.
const std::string PlainBold = "\\plain \\b \\f3 \\fs20 ";

TEST(ObjectInfoStructureText, LighthouseWithSectors) {
    FakeInfoObject structure(185);
    // A light before the lighthouse, and one without sectors, colour or characteristic.
    FakeInfoObject& first = structure.Part(86, "Light");
    first.Attr(100, "Sector 1", "045.0");
    first.Attr(101, "Sector 2", "120.5");
    // List code 3 selects \cf1, the red entry of the colour table.
    first.Attr(59, "Colour", "red").List({3});
    first.Attr(115, "Orientation", "90");
    // The text is empty, so the word comes from code 2, "Fl"; with the group below it the row
    // reads "Fl(3)".
    first.Attr(58, "Character", "").Code(2);
    first.Attr(72, "Group", "(3)");
    first.Attr(86, "Period", "10s");
    first.Attr(102, "Range", "12");
    first.Attr(25, "Category of light", "directional");
    // Added after a light, yet its title, name and other lines come before the sector table.
    FakeInfoObject& lighthouse = structure.Part(13, "Tower");
    lighthouse.Attr(80, "Name", "").Text("Point {No} Point");
    lighthouse.Attr(59, "Colour", "white\r\nred");
    lighthouse.Attr(73, "Height", "52");
    // The marked number is taken out and gets a line of its own, "N° J 1234". What stood on either
    // side becomes the information line, joined as "Tower ; lit 1852".
    lighthouse.Attr(78, "", "").Text("Tower LL#J 1234 lit 1852");
    // Code 0 has no characteristic word and is written "Unkn". Missing limits become 0° to 360°,
    // and the remaining columns stay empty but keep their tabs.
    structure.Part(86, "Light").Attr(58, "Character", "").Code(0);
    FakeInfoObject& sectorOnly = structure.Part(86, "Light");  // a first limit without a second
    sectorOnly.Attr(100, "Sector 1", "200");
    // No characteristic attribute at all leaves that column blank, unlike the code 0 above.
    sectorOnly.Attr(59, "Colour", "green").List({4});
    // Parts that are neither lighthouse nor light follow with their generic text. The first is set
    // off by a rule of "=" and the next by one of "-".
    structure.Part(300, "Fog signal");
    structure.Part(301, "Radar reflector");

    std::string rtf;
    FillStructureInfo(structure, rtf);
    const std::string expected =
        Frame() + Title("\\tab ", "Lighthouse ") + Line("Name : ", "Point \\{No\\} Point") +
        Line("Number : ", "N\xb0 J 1234") + Line("Colour : ", "white - red") + Line("Height : ", "52") +
        SectorHeading + "\\par 045.0\\tab 120.5\\tab \\cf1 RED\\tab " + PlainBold + "90\\tab Fl(3)\\tab 10s\\tab 12" +
        "\\par   0\xb0\\tab 360\xb0\\tab \\tab " + PlainBold + "\\tab Unkn\\tab \\tab " +
        "\\par 200\\tab \\tab \\cf2 GREEN\\tab " + PlainBold + "\\tab \\tab \\tab " +
        Line("Category of light : ", "directional") + Line("Information : ", "Tower ; lit 1852") +
        "\\par \\b ===============\\par " + Header("Fog signal") + "\\pard \\plain \\f3 \\fs20 \\b  No information" +
        "\\par \\b ------------\\par " + Header("Radar reflector") + "\\pard \\plain \\f3 \\fs20 \\b  No information" +
        "}";
    EXPECT_EQ(rtf, expected);
}

// Each of the four parts gives a title, in the order they were added. Then the values are grouped
// by kind: both names, the three categories, and after them IALA system, shape and colour,
// although the beacon received its colour first.
TEST(ObjectInfoStructureText, BeaconsAndAids) {
    FakeInfoObject structure(188);
    FakeInfoObject& beacon = structure.Part(7, "Cardinal beacon");
    beacon.Attr(60, "Colour", "black, yellow");
    beacon.Attr(84, "IALA", "A");
    beacon.Attr(103, "Shape", "stake");
    beacon.Attr(80, "Name", "").Text("N1");
    structure.Part(5, "Lateral beacon");        // no category attribute: its printed name
    structure.Part(201, "Aid").Attr(24, "Category", "");  // an empty category adds nothing
    structure.Part(203, "Special beacon").Attr(80, "Name", "").Text("");  // an empty name is still a line
    // The value's own leading blank separates it from the title word, giving "Beacon north". The
    // beacon is still used after further parts were added, so references returned by Part() must
    // stay valid.
    beacon.Attr(24, "Category", " north");
    std::string rtf;
    FillStructureInfo(structure, rtf);
    const std::string expected = Frame() + Title("\\tab ", "Beacon") + Title("\\tab ", "Beacon") +
                                 Title("\\tab ", "Aid to navigation") + Title("\\tab ", "Beacon") +
                                 Line("Name : ", "N1") + Line("Name : ", "") + Line("Category : ", "Beacon north") +
                                 Line("Category : ", "Beacon : Lateral beacon") + Line("Category : ", "Aid to navigation") +
                                 Line("IALA system : ", "A") + Line("Shape : ", "stake") +
                                 Line("Colour : ", "black, yellow") + "}";
    EXPECT_EQ(rtf, expected);

    // A structure without parts gets the damaged-object message, here with a paragraph break in
    // the middle, unlike the generic text's single line.
    FakeInfoObject empty(185);
    rtf.clear();
    FillStructureInfo(empty, rtf);
    EXPECT_EQ(rtf, Frame() + "\\par \\pard \\plain \\f3 \\fs20 \\b Sorry, but the object \\par is wrong}");
}

TEST(ObjectInfoDocument, TextChosenByClass) {
    using E = EObjectInfoText;
    // The codes sit on both sides of each limit: 4, 10, 14 and 21 are generic while 5, 9, 15 and
    // 20 are buoys. Class 5 on its own is a buoy text, although as a part of structure 188 it is
    // titled "Beacon".
    struct Case {
        int32_t classCode;
        E text;
    } cases[] = {{185, E::Structure}, {188, E::Structure}, {187, E::LightedBuoy}, {201, E::Aid},   {5, E::Buoy},
                 {9, E::Buoy},        {15, E::Buoy},       {20, E::Buoy},         {200, E::Buoy},  {203, E::Buoy},
                 {4, E::Generic},     {10, E::Generic},    {14, E::Generic},      {21, E::Generic}, {186, E::Generic},
                 {189, E::Generic},   {199, E::Generic},   {202, E::Generic},     {204, E::Generic}, {999, E::Generic}};
    for (const Case& c : cases)
        EXPECT_EQ(ObjectInfoTextFor(c.classCode), c.text) << c.classCode;

    FakeInfoObject wreck(159, "Wreck");
    wreck.Attr(1, "Category", "dangerous");
    EXPECT_EQ(BuildObjectInfoDocument(wreck), Frame() + Header("Wreck") + Label("Category : ") + Value("dangerous") + "}");
    FakeInfoObject damaged(159, "Wreck", "");
    EXPECT_EQ(BuildObjectInfoDocument(damaged), Frame() + "\\pard \\plain \\f3 \\fs20 \\b Sorry, but the object is wrong}");
}

}  // namespace
