/*
 * Tests the read-out gadgets for positions, ranges, scales, courses, speeds and plain numbers. A
 * gadget takes a value through its setter, and FormatTexts turns it into one or two texts, which
 * most checks here compare directly without a window. The other tests put gadgets into a window to
 * see when a setter asks for a repaint and how the gadgets are laid out, or paint one into a
 * bitmap. All of them build on one fixture with the window system, fonts and state bitmaps.
 */
#include "src/framework/ValueGadgets.h"

#include "engine/geo/Angles.h"
#include "platform/win32/windows.h"
#include "src/framework/PvGadgetWindow.h"
#include "tests/support/WindowTest.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string First(const TValueGadget& gadget) {
    TValueTexts texts;
    EXPECT_TRUE(gadget.FormatTexts(texts));
    return texts.First;
}

// Joins both texts with a slash so that one comparison covers the two.
std::string Both(const TValueGadget& gadget) {
    TValueTexts texts;
    EXPECT_TRUE(gadget.FormatTexts(texts));
    return std::string(texts.First) + " / " + texts.Second;
}

// Bitmaps for the states 0 to 3, each a square of one colour.
struct StateBitmaps {
    // The bitmaps are made compatible with the screen and not with a new memory DC, which would
    // give monochrome ones. Each memory DC ends with its round of the loop, so no bitmap is still
    // selected when the destructor deletes it.
    explicit StateBitmaps(const TDC& screen) {
        const COLORREF colours[] = {RGB(128, 128, 128), RGB(0, 255, 0), RGB(255, 0, 0), RGB(0, 255, 255)};
        for (int i = 0; i < 4; ++i) {
            handles[i] = CreateCompatibleBitmap(screen, 13, 13);
            TMemoryDC dc(handles[i], &screen);
            TBrush brush(colours[i]);
            dc.FillRect(TRect(0, 0, 13, 13), brush);
        }
    }
    ~StateBitmaps() {
        for (HBITMAP bitmap : handles)
            DeleteObject(bitmap);
    }
    HBITMAP handles[4];
};

// The order of the members matters: the window system comes up before the fonts, the screen DC and
// the bitmaps, and bitmaps needs screen. Destruction runs the other way round.
struct ValueFixture {
    TestWindowSystem system{640, 480};
    TFont large{"Arial", -16};
    TFont normal{"Arial", -12};
    TScreenDC screen;
    StateBitmaps bitmaps{screen};
};

} // namespace

TEST(ValueGadgets, TextsFollowTheirFormatsAndTheReservedCases) {
    ValueFixture f;
    using TCoordForm = TGeoCoordGadget::TCoordForm;
    using TLines = TGeoCoordGadget::TLines;
    // The text is a function, so each gadget is built only when its row is checked.
    struct Row {
        const char* name;
        std::function<std::string()> text;
        std::string expected;
    };
    const GeoPoint origin{0, 0};
    // A GeoPoint takes the longitude first, then the latitude, with west and south negative. The
    // texts show the latitude first.
    const GeoPoint nearPoleAndDateLine{deg2nrm(179.75), deg2nrm(-89.5)};
    // Chosen to test the carry when minutes round up. With 2 decimals the latitude's 59.9999
    // minutes become 60.00, which must read 90 degrees 00.00 and not 89 degrees 60.00, while the
    // longitude's 59.99 stays. With 4 decimals nothing is rounded up.
    const GeoPoint westOfDateLine{deg2nrm(-(179 + 59.99 / 60)), deg2nrm(89 + 59.9999 / 60)};
    auto coord = [&](TCoordForm form, int decimals, GeoPoint position) {
        // Copies the arguments, because the function runs after coord has returned. Only the
        // fixture, which outlives the rows, is held by reference.
        return [=, &f] {
            TGeoCoordGadget gadget(1, f.large, form, TLines::Two, TGadget::Recessed);
            gadget.SetDecimals(decimals);
            gadget.SetPosition(position);
            return Both(gadget);
        };
    };
    const std::vector<Row> rows = {
        {"origin, 3 decimals", coord(TCoordForm::Minutes, 3, origin), "  0\xB0" "00.000'N /   0\xB0" "00.000'E"},
        {"south pole side, 2 decimals", coord(TCoordForm::Minutes, 2, nearPoleAndDateLine),
         " 89\xB0" "30.00'S / 179\xB0" "45.00'E"},
        {"4 decimals", coord(TCoordForm::Minutes, 4, westOfDateLine), " 89\xB0" "59.9999'N / 179\xB0" "59.9900'W"},
        {"decimals below 2 are 2", coord(TCoordForm::Minutes, 1, westOfDateLine), " 90\xB0" "00.00'N / 179\xB0" "59.99'W"},
        {"decimals above 4 are 4", coord(TCoordForm::Minutes, 9, origin), "  0\xB0" "00.0000'N /   0\xB0" "00.0000'E"},
        {"seconds", coord(TCoordForm::Seconds, 3, nearPoleAndDateLine), " 89\xB0" "30'00\"S / 179\xB0" "45'00\"E"},
        {"range and bearing",
         [&] {
             TRangeBearingGadget gadget(2, f.normal, "DTWOP %3.2f NM", "HTS %5.1f\xB0     ", TLines::Two,
                                        TGadget::Recessed);
             gadget.SetValues(1.5f, 45.0f);
             return Both(gadget);
         },
         "DTWOP 1.50 NM / HTS  45.0\xB0     "},
        {"an unreachable range",
         [&] {
             TRangeBearingGadget gadget(2, f.normal, "1: %6.2fnm", "%5.1f\xB0", TLines::One, TGadget::Recessed);
             // A negative range stands for one that cannot be reached. The word replaces the whole
             // first text, so the "1:" of the format is gone too, while the bearing is formatted
             // as usual.
             gadget.SetValues(-1.0f, 270.0f);
             return Both(gadget);
         },
         "DTWOP reachless / 270.0\xB0"},
        {"scale",
         [&] {
             TScaleGadget gadget(3, f.normal, "%lu", TGadget::Recessed);
             // The digits are grouped in threes behind a "1: " that the gadget adds itself. Until
             // a scale is set the text is empty, yet FormatTexts still returns true.
             gadget.SetScale(1500000);
             return First(gadget);
         },
         "1: 1 500 000"},
        {"no scale",
         [&] { return First(TScaleGadget(3, f.normal, "%lu", TGadget::Recessed)); },
         ""},
        {"float",
         [&] {
             TFloatGadget gadget(4, f.normal, "RNG %7.2fnm", 4444.444f, TGadget::Recessed);
             // The value set here replaces the 4444.444 given to the constructor. The width of 7
             // puts two blanks before "12.35".
             gadget.SetValue(12.345f);
             return First(gadget);
         },
         "RNG   12.35nm"},
        {"float without data shows 0",
         [&] {
             TFloatGadget gadget(4, f.normal, "DLAT %4.2f'", 0, TGadget::Recessed, TPvGadget::HasStateBitmaps,
                                 f.bitmaps.handles);
             // With state bitmaps the gadget starts in the state without data, so the value is
             // kept back and 0 is formatted until SetState says otherwise.
             gadget.SetValue(1.0f);
             return First(gadget);
         },
         "DLAT 0.00'"},
        {"float with data",
         [&] {
             TFloatGadget gadget(4, f.normal, "DLAT %4.2f'", 0, TGadget::Recessed, TPvGadget::HasStateBitmaps,
                                 f.bitmaps.handles);
             gadget.SetValue(1.0f);
             gadget.SetState(2);
             return First(gadget);
         },
         "DLAT 1.00'"},
        {"course from radians, also without data",
         [&] {
             TCourseGadget gadget(5, f.large, "COG %5.1f\xB0", TGadget::Recessed, TPvGadget::HasStateBitmaps,
                                  f.bitmaps.handles);
             // 0.5 radians are about 28.65 degrees, so the course is 331.35 and shows as 331.4.
             // Unlike the float gadget, this one shows its value without any SetState.
             gadget.SetCourse(2 * kPi - 0.5, TCourseGadget::TAngleUnit::Radians);
             return First(gadget);
         },
         "COG 331.4\xB0"},
        {"speed",
         [&] {
             TSpeedGadget gadget(6, f.large, "SOG %4.1f kn", TGadget::Recessed);
             gadget.SetSpeed(12.34f);
             return First(gadget);
         },
         "SOG 12.3 kn"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.text(), row.expected) << row.name;
}

// The formats the read-out windows pass, each through the kind of gadget that shows it.
TEST(ValueGadgets, TheReadOutFormatsWithSampleValues) {
    ValueFixture f;
    enum Kind { Course, Speed, Number };
    struct Row {
        Kind kind;
        const char* format;
        double value;
        const char* expected;
    };
    // 5.25 is exact in binary and lies halfway, and the expected text takes the even digit, 5.2. A
    // course of 359.96 rounds to 360.0 and is not wrapped to 0. Widths are minimums: 105.5 and
    // 1234.50 are longer than their fields and are shown whole.
    const Row rows[] = {
        {Course, "COG %5.1f\xB0", 5.25, "COG   5.2\xB0"},
        {Course, "HDG %5.1f\xB0", 359.96, "HDG 360.0\xB0"},
        {Speed, "SOG %4.1f kn", 0.04, "SOG  0.0 kn"},
        {Speed, "Log %4.1f kn", 105.54, "Log 105.5 kn"},
        {Number, "DLAT %4.2f'", -1.5, "DLAT -1.50'"},
        {Number, "DLON %4.2f'", 0.25, "DLON 0.25'"},
        {Number, "RNG %7.2fnm", 4444.444, "RNG 4444.44nm"},
        {Number, "BRG to  :%5.1f\xB0", 12.5, "BRG to  : 12.5\xB0"},
        {Number, "BRG from:%5.1f\xB0", 192.5, "BRG from:192.5\xB0"},
        {Number, "2: %6.2fnm", 1.5, "2:   1.50nm"},
        {Number, "3: %6.2fnm", 1234.5, "3: 1234.50nm"},
    };
    for (const Row& row : rows) {
        std::string text;
        if (row.kind == Course) {
            TCourseGadget gadget(1, f.large, row.format, TGadget::Recessed);
            gadget.SetCourse(row.value, TCourseGadget::TAngleUnit::Degrees);
            text = First(gadget);
        } else if (row.kind == Speed) {
            TSpeedGadget gadget(1, f.large, row.format, TGadget::Recessed);
            gadget.SetSpeed(static_cast<float>(row.value));
            text = First(gadget);
        } else {
            // Made without state bitmaps, so the value shows at once and needs no SetState.
            TFloatGadget gadget(1, f.normal, row.format, 0, TGadget::Recessed);
            gadget.SetValue(static_cast<float>(row.value));
            text = First(gadget);
        }
        EXPECT_EQ(text, row.expected) << row.format;
    }
}

TEST(ValueGadgets, SettersRepaintOnlyOnChangeExceptTheAlwaysRepaintingOnes) {
    ValueFixture f;
    TWindow desktop(nullptr, "desktop");
    desktop.Attr.Style = WS_POPUP | WS_VISIBLE;
    desktop.Attr.W = 640;
    desktop.Attr.H = 480;
    desktop.Create();
    auto* window = new TPvGadgetWindow(&desktop, TGadgetWindow::Vertical, TRect(2, 2, 2, 2), 0, 0,
                                       TPvGadgetWindow::kNoFrame, TPvGadgetWindow::TEqualWidth::On);
    window->Attr.W = 300;
    window->Create();
    auto* course = new TCourseGadget(1, f.large, "COG %5.1f\xB0", TGadget::Recessed);
    auto* range = new TRangeBearingGadget(2, f.normal, "DTWOP %3.2f NM", "HTS %5.1f\xB0", TGeoCoordGadget::TLines::One,
                                          TGadget::Recessed);
    auto* position = new TGeoCoordGadget(3, f.large, TGeoCoordGadget::TCoordForm::Minutes,
                                         TGeoCoordGadget::TLines::Two, TGadget::Recessed);
    window->Insert(*course);
    window->Insert(*range);
    window->Insert(*position);
    // Lets the first paint finish, so that the checks below see only what a setter has
    // invalidated.
    f.system.PumpUntilIdle();
    // Tells whether a repaint is pending and then carries it out. The update region has to be read
    // before pumping, since painting empties it. Pumping afterwards gives the next check a fresh
    // start, so each call answers only for the setters since the last one.
    auto repainted = [&] {
        RECT update{};
        const bool any = GetUpdateRect(window->GetHandle(), &update, FALSE) != FALSE;
        f.system.PumpUntilIdle();
        return any;
    };

    course->SetCourse(1.0, TCourseGadget::TAngleUnit::Radians);
    // The course is kept in degrees whatever unit it was set in: 1 radian is 57.29578 degrees.
    EXPECT_FLOAT_EQ(course->GetCourse(), 57.29578f);
    EXPECT_TRUE(repainted());
    course->SetCourse(1.0, TCourseGadget::TAngleUnit::Radians);
    EXPECT_FALSE(repainted());
    range->SetValues(1, 2);
    EXPECT_TRUE(repainted());
    range->SetValues(1, 2);
    EXPECT_TRUE(repainted()) << "range and bearing repaint always";
    position->SetPosition({deg2nrm(10), deg2nrm(54)});
    EXPECT_TRUE(repainted());
    // An equal position in a new object must count as unchanged, so the comparison goes by value.
    position->SetPosition({deg2nrm(10), deg2nrm(54)});
    EXPECT_FALSE(repainted());

    // The decimals change the size the sample text asks for.
    const int width3 = position->GetExtraSize().cx;
    position->SetDecimals(4);
    EXPECT_GT(position->GetExtraSize().cx, width3);
    // The window goes before its parent, which is a local and ends with the test.
    delete window;
}

TEST(ValueGadgets, HugeInfiniteAndUndefinedValuesPaintACutText) {
    ValueFixture f;
    // The guards lie around the whole set of texts, so a write before the first or behind the last
    // shows up in them.
    struct Guarded {
        char before[16];
        TValueTexts texts;
        char after[16];
    };
    const float values[] = {1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    TRangeBearingGadget range(1, f.normal, "RNG %7.2fnm to %7.2f", "BRG %5.1f\xB0 and some words", TGeoCoordGadget::TLines::One,
                              TGadget::Recessed);
    TFloatGadget number(2, f.normal, "RNG %7.2fnm of a long read-out", 4444.444f, TGadget::Recessed);
    // The field of 25 asks for at least 30 characters in all, so the text is long even where
    // infinity or an undefined value prints as a short word. The speed's format does the same with
    // 24.
    TCourseGadget course(3, f.large, "COG %25.1f\xB0", TGadget::Recessed);
    TSpeedGadget speed(4, f.large, "SOG %24.1f kn", TGadget::Recessed);
    for (float value : values) {
        SCOPED_TRACE(value);
        range.SetValues(value, value);
        number.SetValue(value);
        course.SetCourse(value, TCourseGadget::TAngleUnit::Degrees);
        speed.SetSpeed(value);
        for (const TValueGadget* gadget : std::vector<const TValueGadget*>{&range, &number, &course, &speed}) {
            Guarded guarded;
            std::memset(guarded.before, 0x5A, sizeof guarded.before);
            std::memset(guarded.after, 0x5A, sizeof guarded.after);
            EXPECT_TRUE(gadget->FormatTexts(guarded.texts));
            // Strictly less than the size, so the terminating zero has its place too. The second
            // text is measured for gadgets that show only one as well, so it must also be
            // terminated.
            EXPECT_LT(std::strlen(guarded.texts.First), sizeof guarded.texts.First);
            EXPECT_LT(std::strlen(guarded.texts.Second), sizeof guarded.texts.Second);
            for (int i = 0; i < 16; ++i) {
                EXPECT_EQ(guarded.before[i], 0x5A);
                EXPECT_EQ(guarded.after[i], 0x5A);
            }
        }
    }
    // 1e30 has 31 digits before the point. The text overruns its buffer and must fill it up to the
    // last byte, which holds the terminating zero.
    range.SetValues(1e30f, 0);
    EXPECT_EQ(First(range).size(), static_cast<std::size_t>(kValueTextSize - 1)) << "cut at the buffer";

    // And they paint: the cut texts go through the gadget's own drawing.
    TMemoryDC canvas(f.screen);
    // Made from the screen DC, because a bitmap compatible with the new memory DC would be
    // monochrome.
    HBITMAP surface = CreateCompatibleBitmap(f.screen, 400, 40);
    canvas.SelectObject(surface);
    speed.SetBounds(TRect(0, 0, 400, 40));
    // The speed still holds the undefined value from the last round of the loop, so that is the
    // text painted here.
    speed.Paint(canvas);
    // Takes the bitmap out of the DC first, since GDI does not delete one that is still selected.
    canvas.RestoreObjects();
    DeleteObject(surface);
}

// The sensors window's kind of read-out in each of the states 0 (no data), 1 (valid) and 2 (lost).
TEST(ValueGadgets, AVerticalWindowOfEachKindInItsStates) {
    ValueFixture f;
    TWindow desktop(nullptr, "desktop");
    desktop.Attr.Style = WS_POPUP | WS_VISIBLE;
    desktop.Attr.W = 640;
    desktop.Attr.H = 480;
    desktop.Create();
    desktop.SetBkgndColor(GetSysColor(COLOR_3DFACE));
    std::vector<TPvGadgetWindow*> windows;
    for (unsigned state = 0; state < 3; ++state) {
        // One window for each state, with a frame of 3. The equal width asked for here is what the
        // width check at the end relies on.
        auto* window = new TPvGadgetWindow(&desktop, TGadgetWindow::Vertical, TRect(2, 2, 2, 2), 0, 0, 3,
                                           TPvGadgetWindow::TEqualWidth::On);
        // Windows of 200 with gaps of 5 start at 10, 215 and 420, so the last ends at 620, inside
        // the desktop's 640.
        window->Attr.X = 10 + 205 * static_cast<int>(state);
        window->Attr.Y = 10;
        window->Attr.W = 200;
        window->Create();
        const auto flags = TPvGadget::HasStateBitmaps;
        auto* position = new TGeoCoordGadget(1, f.large, TGeoCoordGadget::TCoordForm::Minutes,
                                             TGeoCoordGadget::TLines::Two, TGadget::Recessed, flags, f.bitmaps.handles);
        // Longitude 4 degrees 35.125 minutes west, latitude 53 degrees 17.364 minutes north.
        position->SetPosition({deg2nrm(-(4 + 35.125 / 60)), deg2nrm(53 + 17.364 / 60)});
        auto* cog = new TCourseGadget(3, f.large, "COG %5.1f\xB0", TGadget::Recessed, flags, f.bitmaps.handles);
        cog->SetCourse(4.2, TCourseGadget::TAngleUnit::Radians);
        auto* sog = new TSpeedGadget(2, f.large, "SOG %4.1f kn", TGadget::Recessed, flags, f.bitmaps.handles);
        sog->SetSpeed(12.4f);
        auto* dlat = new TFloatGadget(6, f.normal, "DLAT %4.2f'", 0, TGadget::Recessed, flags, f.bitmaps.handles);
        dlat->SetValue(1.0f);
        auto* range = new TRangeBearingGadget(7, f.normal, "DTWOP %3.2f NM", "HTS %5.1f\xB0     ",
                                              TGeoCoordGadget::TLines::Two, TGadget::Recessed, flags, f.bitmaps.handles);
        // Only the window for state 2 gets the negative range, so the screenshot shows the word
        // for an unreachable range beside two ordinary ones.
        range->SetValues(state == 2 ? -1.0f : 3.25f, 87.5f);
        auto* scale = new TScaleGadget(8, f.normal, "%lu", TGadget::Recessed, flags, f.bitmaps.handles);
        scale->SetScale(50000);
        for (TPvGadget* gadget : std::vector<TPvGadget*>{position, cog, sog, dlat, range, scale}) {
            gadget->SetState(state);
            window->Insert(*gadget);
        }
        windows.push_back(window);
    }
    f.system.PumpUntilIdle();
    // The path is relative to the working directory. A directory that already exists is no error.
    std::filesystem::create_directories("build/artefacts");
    EXPECT_TRUE(f.system.Screenshot("build/artefacts/value-gadgets.png"));

    // Every gadget lies inside its window, all of one width.
    for (TPvGadgetWindow* window : windows) {
        TRect inner;
        window->GetInnerRect(inner);
        for (TGadget* gadget : window->Gadgets()) {
            // Compared with the first gadget of the same window, so the width itself is not fixed
            // by the test.
            EXPECT_EQ(gadget->GetBounds().Width(), window->Gadgets().front()->GetBounds().Width());
            EXPECT_TRUE(inner.Contains(gadget->GetBounds().TopLeft()));
            // The bottom edge of a rectangle is exclusive, so a gadget may end exactly on that of
            // the inner area.
            EXPECT_LE(gadget->GetBounds().bottom, inner.bottom);
        }
    }
}
