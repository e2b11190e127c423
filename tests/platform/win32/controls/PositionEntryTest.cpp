/*
 * Types into and sets a position entry control, then compares its text, its angle and its answers
 * to the GPM_ messages. Angles are signed 32-bit fractions of a circle in which 2^31 stands for
 * 180 degrees, with south and west negative. The tests follow two ways in: typed text, which the
 * entry reads and rewrites when focus leaves, and GPM_SETVALUE, which hands it an angle to show
 * and keep. ReadValue turns the entry's answer into an optional, so a refused text and a missing
 * value compare alike. The axis comes from the style or, without one, from the window text given
 * at creation.
 */
#include "platform/win32/controls/PositionEntry.h"

#include "platform/win32/controls/PositionText.h"
#include "tests/platform/win32/controls/EditFixture.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

constexpr int kId = 102;

// Empty when the entry answers 0, meaning it has no value to give.
std::optional<std::int32_t> ReadValue(HWND entry) {
    // A recognisable filler, so an entry that reports success without writing an angle shows up as
    // a mismatch and not as 0.
    std::int32_t angle = 0x12345678;
    if (!SendMessageA(entry, GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&angle)))
        return std::nullopt;
    return angle;
}

// An entry created as the dialogs create it, focused and typed into.
HWND TypeInto(ControlFixture& f, DWORD style, LPCSTR name, const char* typed) {
    // The name is the window text of the template: "Lat" or "Lon" there picks the axis when the
    // style does not.
    HWND entry = f.Create(GEOPOSITION_CLASS, style | WS_BORDER | WS_TABSTOP, {10, 10, 170, 32}, kId, name);
    // Injected characters go to the focused window, so the focus must be set before the text.
    SetFocus(entry);
    Inject::Text(typed);
    f.system.PumpUntilIdle();
    return entry;
}

} // namespace

TEST(PositionEntry, TypedPositionsReadBackAsAnglesOrNoValue) {
    // For example, 53 17.364 N is 53.2894 degrees, and times 2^31 / 180 that gives 635767306;
    // 21.84 seconds are the same 0.364 of a minute. 180 W gives INT32_MIN because +2^31 does not
    // fit. The literal with the degree mark is split after \xB0, since a hex escape would swallow
    // the digits 3 and 4 that follow.
    struct Case {
        const char* name;
        DWORD style;
        LPCSTR windowText;
        const char* typed;
        std::optional<std::int32_t> expected;
    } cases[] = {
        {"latitude by style", GPS_LATITUDE, "", "53 17.364 N", 635767306},
        {"latitude by template text", 0, "Lat", "53 17.364 s", -635767306},
        {"longitude by template text", 0, "Lon", "002 34.345 W", -30690126},
        {"longitude with marks", GPS_LONGITUDE, "",
         "2\xB0"
         "34.345'W",
         -30690126},
        {"seconds", GPS_LATITUDE, "", "53 17 21.84 N", 635767306},
        {"no letter is north", GPS_LATITUDE, "", "30.5", 363879174},
        {"either, told by the letter", 0, "", "45 15 E", 539853528},
        {"the antimeridian", GPS_LONGITUDE, "", "180 W", INT32_MIN},
        {"past the pole refused", GPS_LATITUDE, "", "90 00.5 N", std::nullopt},
        {"60 minutes refused", 0, "Lat", "53 60 N", std::nullopt},
        {"longitude letter in a latitude", 0, "Lat", "53 17 E", std::nullopt},
        {"latitude letter in a longitude", GPS_LONGITUDE, "", "53 17 N", std::nullopt},
        {"either without a letter", 0, "", "45 15", std::nullopt},
        {"malformed", GPS_LATITUDE, "", "53 1x N", std::nullopt},
    };
    for (const Case& c : cases) {
        ControlFixture f;
        HWND entry = TypeInto(f, c.style, c.windowText, c.typed);
        EXPECT_EQ(ReadValue(entry), c.expected) << c.name;
        // Typing counts as entering even if the text is refused, so a caller can tell a wrong
        // entry from an untouched one.
        EXPECT_NE(SendMessageA(entry, GPM_ISENTERED, 0, 0), 0) << c.name;
        // Leaving the entry keeps a refused text for correction.
        SetFocus(f.parent);
        f.system.PumpUntilIdle();
        // An accepted text may be rewritten on leaving, so the typed characters are compared for
        // refused ones alone.
        if (!c.expected) {
            EXPECT_EQ(ControlFixture::Text(entry), c.typed) << c.name;
        }
        EXPECT_EQ(ReadValue(entry), c.expected) << c.name << " after leaving";
    }
}

// A dialog refusing what the mariner typed asks the entry why it gives no value: the reading's
// reason for the text, for the entry's own axis, cut to the buffer; nothing for a text that reads.
TEST(PositionEntry, ARefusedTextTellsWhyWhenAsked) {
    struct Case {
        DWORD style;
        LPCSTR windowText;
        const char* typed;
        std::string problem; // empty: the text reads
    } cases[] = {
        {0, "Lat", "95 70.000 N", "minutes must be below 60 and a latitude is at most 90 degrees"},
        {GPS_LONGITUDE, "", "53 17 N", "a longitude takes E or W"},
        {0, "", "45 15", "the letter N, S, E or W is missing"},
        {GPS_LONGITUDE, "", "002 34.345 W", ""},
    };
    for (const Case& c : cases) {
        ControlFixture f;
        HWND entry = TypeInto(f, c.style, c.windowText, c.typed);
        char text[80];
        // The filler reveals whether anything was written: for a text that reads, not even a
        // terminator may be put into the buffer.
        std::fill(std::begin(text), std::end(text), '#');
        const LRESULT length =
            SendMessageA(entry, GPM_GETPROBLEM, sizeof text, reinterpret_cast<LPARAM>(text));
        // The answer is the length without the terminator, and 0 means there is no problem.
        EXPECT_EQ(length, static_cast<LRESULT>(c.problem.size())) << c.typed;
        if (c.problem.empty()) {
            EXPECT_EQ(text[0], '#') << c.typed << ": nothing written";
        } else {
            EXPECT_EQ(std::string(text), c.problem) << c.typed;
        }
    }

    ControlFixture f;
    HWND entry = TypeInto(f, 0, "Lat", "95 70.000 N");
    char cut[8];
    // The full length is returned although the text is cut: eight bytes hold the seven letters of
    // "minutes" and the terminator. A caller can thus ask with size 0 first and allocate 61 + 1
    // bytes.
    EXPECT_EQ(SendMessageA(entry, GPM_GETPROBLEM, sizeof cut, reinterpret_cast<LPARAM>(cut)), 61);
    EXPECT_STREQ(cut, "minutes");
    EXPECT_EQ(SendMessageA(entry, GPM_GETPROBLEM, 0, 0), 61) << "the length alone";
    // A value set reads whatever was typed before.
    SendMessageA(entry, GPM_SETVALUE, 0, 635767306);
    EXPECT_EQ(SendMessageA(entry, GPM_GETPROBLEM, sizeof cut, reinterpret_cast<LPARAM>(cut)), 0);
}

TEST(PositionEntry, SetValueShowsItAndReadsBackExactly) {
    // 0x40000000 is 90 degrees and 0x60000000 is 135, which is too large for a latitude and so
    // appears as a longitude with three degree digits.
    struct Case {
        DWORD style;
        std::int32_t angle;
        const char* shown;
    } cases[] = {
        {GPS_LATITUDE, 635767309, "53 17.364 N"}, // finer than the thousandth of a minute shown
        {GPS_LATITUDE, -0x40000000, "90 00.000 S"},
        {GPS_LATITUDE, 0, "00 00.000 N"},
        {GPS_LONGITUDE, -30690126, "002 34.345 W"},
        {GPS_LONGITUDE, INT32_MIN, "180 00.000 W"},
        {0, 539853528, "45 15.000 N"}, // an entry for either shows a value within 90 degrees as a latitude
        {0, 0x60000000, "135 00.000 E"},
    };
    for (const Case& c : cases) {
        ControlFixture f;
        HWND entry = f.Create(GEOPOSITION_CLASS, c.style, {10, 10, 170, 32}, kId);
        EXPECT_EQ(SendMessageA(entry, GPM_SETVALUE, 0, static_cast<LPARAM>(c.angle)), 1) << c.shown;
        EXPECT_EQ(ControlFixture::Text(entry), c.shown);
        // The first case shows why the entry must keep the angle it was given: reading its shown
        // text back would yield 635767306, three units less.
        EXPECT_EQ(ReadValue(entry), c.angle) << c.shown;
        // A value set by the program does not count as entered by the user.
        EXPECT_EQ(SendMessageA(entry, GPM_ISENTERED, 0, 0), 0) << c.shown;
    }
}

TEST(PositionEntry, LatitudePastThePoleIsNotShown) {
    ControlFixture f;
    // "Lat" chooses the axis but must not appear as the content of the entry.
    HWND entry = f.Create(GEOPOSITION_CLASS, 0, {10, 10, 170, 32}, kId, "Lat");
    EXPECT_EQ(ControlFixture::Text(entry), "");
    EXPECT_EQ(ReadValue(entry), std::nullopt);
    // A good value goes in first, so the refusal below has something to clear.
    ASSERT_EQ(SendMessageA(entry, GPM_SETVALUE, 0, 635767306), 1);
    // The no-position mark of the logbook.
    EXPECT_EQ(SendMessageA(entry, GPM_SETVALUE, 0, 0x41000000), 0);
    EXPECT_EQ(ControlFixture::Text(entry), "");
    EXPECT_EQ(ReadValue(entry), std::nullopt);
}

TEST(PositionEntry, LeavingRewritesATypedValueInTheShownFormKeepingItsAngle) {
    ControlFixture f;
    HWND entry = TypeInto(f, 0, "Lat", "n53 17.36412");
    // The digits past the thousandth are worth about 24 units (0.00012 of a minute at 198841 units
    // each), so an angle taken from the rewritten text would differ.
    const std::int32_t typed = ParseGeoCoordinate("53 17.36412 N", GeoAxisChoice::Latitude)->angleNrm;
    SetFocus(f.parent);
    f.system.PumpUntilIdle();
    EXPECT_EQ(ControlFixture::Text(entry), "53 17.364 N");
    EXPECT_EQ(ReadValue(entry), typed);
    EXPECT_NE(SendMessageA(entry, GPM_ISENTERED, 0, 0), 0);

    // A correction after a set value is read from the new text, not the held angle.
    SendMessageA(entry, GPM_SETVALUE, 0, 0);
    SetFocus(entry);
    // The entry shows "00 00.000 N"; deleting its first digit and typing 1 there makes it "10
    // 00.000 N".
    Inject::KeyPress(VK_HOME);
    Inject::KeyPress(VK_DELETE);
    Inject::Text("1");
    f.system.PumpUntilIdle();
    EXPECT_EQ(ControlFixture::Text(entry), "10 00.000 N");
    EXPECT_EQ(ReadValue(entry), 0x071C71C7); // 10 degrees
}
