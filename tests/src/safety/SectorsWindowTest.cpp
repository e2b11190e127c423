// The sectors window: its tick steps, the view it keeps around the course, and what it draws on
// a headless screen in the application palette (danger intervals, the grey band of sectors not
// searched, "NO POSITION"), with a picture of each look in build/artefacts.
#include "src/safety/SectorsWindow.h"

#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/geo/Angles.h"
#include "platform/owl/DC.h"
#include "src/FontLoader.h"
#include "src/PaletteManager.h"
#include "src/navigation/NaviWindows.h"
#include "src/safety/SafetySectorsThread.h"
#include "src/zev/ChartCatalog.h"
#include "tests/support/SharedData.h"
#include "tests/support/WindowTest.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>

namespace {

// The window is moved to fill this whole screen, so the size here also sets how many columns the
// view has.
constexpr int kScreenW = 400;
constexpr int kScreenH = 60;
// Half of the 2^32 units of a full circle, that is 180 degrees as an unsigned span.
constexpr std::uint32_t kHalfCircle = 0x80000000u;
// Realised with only black and white static, application entry k is system entry k + 1; chart
// colour c is application entry c + 9.
constexpr int kWaterPixel = TSectorsWindow::kFreeChartColour + 9 + 1;
// Holds only while the fixture keeps the palette in SYSPAL_NOSTATIC mode; with more static entries
// the application colours would land elsewhere.
constexpr int kDangerPixel = TSectorsWindow::kDangerChartColour + 9 + 1;

std::int32_t Deg(double degrees) {
    return deg2nrm(degrees);
}

// Sets up palette, font and a sectors window on a headless screen, and turns bearings and window
// parts into pixel positions. The expected positions are computed here from the view limits, apart
// from the window's own drawing, so the tests compare two separate calculations.
struct SectorsFixture {
    SectorsFixture() {
        InitPalette(ZEV_SOURCE_DIR "/data");
        HDC screen = GetDC(nullptr);
        // Leaves only black and white static, which the pixel constants above rely on. It is set
        // before any window exists, so the first painting already uses it.
        SetSystemPaletteUse(screen, SYSPAL_NOSTATIC);
        ReleaseDC(nullptr, screen);
        LoadFont(SMALL_FONT, nullptr);
        top = new TWindow(nullptr, "Top");
        top->Attr.Style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        top->Attr.W = kScreenW;
        top->Attr.H = kScreenH;
        // Constructed as a child before the parent is created, so that the OWL parent creates it
        // along with itself and it has a handle when it is moved below.
        window = new TSectorsWindow(top);
        top->Create();
        window->MoveWindow(0, 0, kScreenW, kScreenH, true);
        system.PumpUntilIdle();
    }
    // Undoes the constructor in reverse. The sectors window is not deleted separately, as an OWL
    // parent deletes its children, and both windows go before the fonts and palette they draw
    // with.
    ~SectorsFixture() {
        delete top;
        FreeFonts();
        HDC screen = GetDC(nullptr);
        SetSystemPaletteUse(screen, SYSPAL_STATIC);
        ReleaseDC(nullptr, screen);
        DonePalette();
    }

    // Size of an H in the small font, from which the tests derive the strip height and the tick
    // spacing. The previous font is selected back before the DC is released.
    SIZE Letter() const {
        TClientDC dc(window->GetHandle());
        HGDIOBJ old = SelectObject(dc, GetSmallFont());
        SIZE size{};
        GetTextExtentPoint32(dc, "H", 1, &size);
        SelectObject(dc, old);
        return size;
    }
    // Screen coordinates of the client area.
    TRect Client() const {
        // Only the origin is converted, since pixels are read in screen coordinates while the size
        // is the same in both.
        POINT origin{0, 0};
        ClientToScreen(window->GetHandle(), &origin);
        const TRect client = window->GetClientRect();
        return TRect(origin.x, origin.y, origin.x + client.Width(), origin.y + client.Height());
    }
    // The scale with ticks and labels takes the letter height plus 5 pixels at the bottom; the
    // band of sectors lies above it.
    int StripTop() const { return Client().bottom - (Letter().cy + 5); }
    int BandMiddle() const { return (Client().top + StripTop()) / 2; }
    // The client column of a bearing in the current view (the expected mapping).
    int Column(std::int32_t bearing) const {
        // Unsigned subtraction wraps, so a view across 180 degrees gives the right distance from
        // its left edge. At a width of 400 with a view from -90 to 90, bearing 0 is 2^30 units in,
        // of a span of 2^31, and falls in column 200. A bearing behind the vessel gives a column
        // beyond the width.
        const std::uint64_t offset =
            static_cast<std::uint32_t>(bearing) - static_cast<std::uint32_t>(window->GetViewFrom());
        const std::uint32_t span = static_cast<std::uint32_t>(window->GetViewTo()) -
                                   static_cast<std::uint32_t>(window->GetViewFrom());
        // The product is taken in 64 bits, because an offset of 2^30 times 400 no longer fits in
        // 32. The view must not be empty, as its span is the divisor.
        return static_cast<int>(offset * static_cast<std::uint64_t>(Client().Width()) / span);
    }
    // The column counts from the client's left edge, but the row is already a screen row, as
    // StripTop and BandMiddle return it.
    int Pixel(int clientX, int screenY) const { return system.PixelAt(Client().left + clientX, screenY); }
    // Background colour, read from the bottom row near the left corner. It is right only while
    // nothing is drawn there, which the labels respect by keeping clear of the ends.
    int Face() const { return system.PixelAt(Client().left + 1, Client().bottom - 1); }
    // Invalidating only marks the window; the pumping delivers the paint message, so pixels may be
    // read afterwards.
    void Paint() {
        window->Invalidate(true);
        system.PumpUntilIdle();
    }
    // Saves a picture for a person to look at. The test fails if it cannot be written, but the
    // picture is not compared with anything.
    void Keep(const char* name) {
        std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
        EXPECT_TRUE(system.Screenshot(std::string(ZEV_SOURCE_DIR "/build/artefacts/") + name));
    }

    // Being a member, it exists before the constructor body runs and is destroyed after the
    // destructor body, so the windows have their screen throughout.
    TestWindowSystem system{kScreenW, kScreenH};
    TWindow* top = nullptr;
    TSectorsWindow* window = nullptr;
};

} // namespace

// With letters 8 pixels wide, four take 32 pixels. Across 180 degrees that is 28.8 degrees at 200
// pixels, so the step is 30, and 14.4 at 400, so it is 15. At 60 pixels it would be 96 degrees,
// and the widest step, 90, is kept. A width of 0 must also give 90.
TEST(SectorsWindow, TickStepIsTheFirstThatFourLetterWidthsDoNotExceed) {
    const struct {
        int widthPx;
        int step;
    } cases[] = {{200, 30}, {400, 15}, {1000, 5}, {100, 90}, {60, 90}, {0, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widthPx);
        EXPECT_EQ(TSectorsWindow::TickStep(kHalfCircle, c.widthPx, 8), c.step);
    }
}

TEST(SectorsWindow, CourseUpViewKeepsItsSpanCentredOnTheCourse) {
    SectorsFixture f;
    const struct {
        double courseDeg;
        // Each view reaches 90 degrees to either side. The rows for 170 and 180 cross the point
        // where normalized angles change sign, and the row for 350 crosses north.
        double fromDeg, toDeg;
    } cases[] = {{0, -90, 90}, {170, 80, 260}, {350, 260, 80}, {180, 90, 270}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.courseDeg);
        f.window->SetCourse(Deg(c.courseDeg));
        EXPECT_EQ(f.window->GetViewFrom(), Deg(c.fromDeg));
        EXPECT_EQ(f.window->GetViewTo(), Deg(c.toDeg));
    }
    // Course-up keeps the span of a range asked for; without it the range is taken as given.
    f.window->SetCourse(0);
    // The course is 0 at this point, so the range asked for is already centred on it and comes
    // back unchanged.
    f.window->SetRange(Deg(-30), Deg(30));
    EXPECT_EQ(f.window->GetViewFrom(), Deg(-30));
    EXPECT_EQ(f.window->GetViewTo(), Deg(30));
    f.window->SetCourseUp(false);
    f.window->SetRange(Deg(10), Deg(100));
    // With course-up off, the new course must leave the view alone, although 200 lies outside 10
    // to 100.
    f.window->SetCourse(Deg(200));
    EXPECT_EQ(f.window->GetViewFrom(), Deg(10));
    EXPECT_EQ(f.window->GetViewTo(), Deg(100));
}

TEST(SectorsWindow, SettersRepaintOnlyOnChangeExceptTheCoverEveryTime) {
    SectorsFixture f;
    // Asks whether the window has an update region. FALSE means no erasing, and the query leaves
    // the region in place.
    auto invalidated = [&] {
        RECT update{};
        return GetUpdateRect(f.window->GetHandle(), &update, FALSE) != FALSE;
    };
    // Bearings are held as longitudes, and the latitudes -1 to 1 only give the interval some
    // height.
    const GeoCover cover(GeoRect{{Deg(5), -1}, {Deg(6), 1}});
    // The rows run in order on one window, and the last needs the cover set by the row before it.
    // The setters are plain function pointers and cannot capture, so the cover is passed to them.
    const struct {
        const char* what;
        void (*set)(TSectorsWindow&, const GeoCover&);
        bool repaints;
    } cases[] = {
        {"the same course", [](TSectorsWindow& w, const GeoCover&) { w.SetCourse(w.GetCourse()); }, false},
        {"a new course", [](TSectorsWindow& w, const GeoCover&) { w.SetCourse(Deg(12)); }, true},
        {"the same validity", [](TSectorsWindow& w, const GeoCover&) { w.SetSectorsValid(w.SectorsValid()); },
         false},
        {"the same position state",
         [](TSectorsWindow& w, const GeoCover&) { w.SetHasPosition(w.HasPosition()); }, false},
        {"a mark outside 0..2", [](TSectorsWindow& w, const GeoCover&) { w.SetSector(3, true, Deg(4)); },
         false},
        {"a new mark", [](TSectorsWindow& w, const GeoCover&) { w.SetSector(0, true, Deg(4)); }, true},
        {"a cover", [](TSectorsWindow& w, const GeoCover& c) { w.SetDangerCover(c); }, true},
        {"the same cover again", [](TSectorsWindow& w, const GeoCover& c) { w.SetDangerCover(c); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Pumping paints what the previous row invalidated, so that the check after the setter
        // sees this setter's effect alone.
        f.system.PumpUntilIdle();
        ASSERT_FALSE(invalidated());
        c.set(*f.window, cover);
        EXPECT_EQ(invalidated(), c.repaints);
    }
    // The cover was set twice and still holds one interval.
    EXPECT_EQ(f.window->GetDangerCover().count(), 1u);
}

TEST(SectorsWindow, TicksRunAcrossTheViewWithoutAGapAndLabelsKeepClearOfTheEnds) {
    SectorsFixture f;
    f.window->SetSectorsValid(true);
    const SIZE letter = f.Letter();
    const int width = f.Client().Width();
    // Uses the measured letter width, so the expected ticks follow the font that was loaded.
    const int step = TSectorsWindow::TickStep(kHalfCircle, width, letter.cx);
    const int tickRow = f.StripTop() + 2;
    for (double course : {0.0, 170.0}) {
        SCOPED_TRACE(course);
        f.window->SetCourse(Deg(course));
        f.Paint();
        // Every multiple of the step in the view, across north and across 180 degrees alike.
        std::set<int> expected;
        for (int n = 0; n < 360; n += step) {
            // Degrees clockwise from the left end of the view; adding 720 keeps the value positive
            // for fmod. For course 170 the view starts at 80: 90 lies 10 degrees in and is kept,
            // 270 lies 190 in and is left out. Both ends of the view count.
            const double ahead = std::fmod(n - (course - 90.0) + 720.0, 360.0);
            if (ahead <= 180.0)
                expected.insert(f.Column(Deg(n)));
        }
        // Guards against a comparison of two nearly empty sets, which would pass without proving
        // anything.
        ASSERT_GE(expected.size(), 180u / step);
        std::set<int> drawn;
        for (int x = 0; x < width; ++x)
            if (f.Pixel(x, tickRow) != f.Face())
                drawn.insert(x);
        // The course marker is drawn over the middle tick; the tick at the view's right end
        // lies one column past the client area.
        const int middle = f.Column(Deg(course));
        for (int x = middle - 1; x <= middle + 1; ++x)
            drawn.erase(x);
        // The marker's columns were taken out of the drawn set, so the middle tick must leave the
        // expected set as well.
        expected.erase(middle);
        expected.erase(width);
        EXPECT_EQ(drawn, expected);
        // Labels: nothing printed within two letter widths of either end.
        const int labelRow = f.StripTop() + 5 + letter.cy / 2;
        for (int x : {0, 1, width - 2, width - 1})
            EXPECT_EQ(f.Pixel(x, labelRow), f.Face()) << x;
    }
}

TEST(SectorsWindow, DangerIntervalsFillTheirColumnsAndAOneBearingIntervalShowsThreeWide) {
    SectorsFixture f;
    f.window->SetSectorsValid(true);
    f.window->SetCourse(Deg(170));
    // Four intervals for a view from 80 to 260: a single bearing, one fully in view, one cut off
    // by the right end, and one wholly behind.
    GeoCover cover;
    cover.add(GeoRect{{Deg(200), -1}, {Deg(200), 1}}); // one bearing
    cover.add(GeoRect{{Deg(140), -1}, {Deg(160), 1}}); // twenty degrees
    cover.add(GeoRect{{Deg(250), -1}, {Deg(290), 1}}); // runs out of the view at 260
    cover.add(GeoRect{{Deg(300), -1}, {Deg(330), 1}}); // behind the vessel
    f.window->SetDangerCover(cover);
    f.Paint();
    const int y = f.BandMiddle();
    const int width = f.Client().Width();
    std::vector<int> dangerColumns;
    for (int x = 1; x < width - 1; ++x) {
        const int pixel = f.Pixel(x, y);
        // The band may show only these two colours, so a stray tick or frame line in it fails
        // here.
        EXPECT_TRUE(pixel == kWaterPixel || pixel == kDangerPixel) << x << ": " << pixel;
        if (pixel == kDangerPixel)
            dangerColumns.push_back(x);
    }
    // Counts danger columns from one column to another, both included.
    auto count = [&](int from, int to) {
        return std::count_if(dangerColumns.begin(), dangerColumns.end(),
                             [&](int x) { return x >= from && x <= to; });
    };
    const int one = f.Column(Deg(200));
    // Five columns are searched and exactly three must be filled, so the widening is neither
    // missing nor larger than one column to each side.
    EXPECT_EQ(count(one - 2, one + 2), 3);
    EXPECT_EQ(f.Pixel(one - 1, y), kDangerPixel);
    EXPECT_EQ(f.Pixel(one + 1, y), kDangerPixel);
    // Both end columns are filled, hence the 1 added to their difference.
    EXPECT_EQ(count(f.Column(Deg(140)), f.Column(Deg(160))), f.Column(Deg(160)) - f.Column(Deg(140)) + 1);
    // The scan above ended at column width - 2, so from column c there are width - 2 - c + 1 =
    // width - 1 - c columns.
    EXPECT_EQ(count(f.Column(Deg(250)), width - 2), width - 1 - f.Column(Deg(250)));
    // The sum of the three visible intervals must account for all danger columns, which shows that
    // the interval from 300 to 330 was not drawn anywhere.
    EXPECT_EQ(static_cast<int>(dangerColumns.size()),
              3 + (f.Column(Deg(160)) - f.Column(Deg(140)) + 1) + (width - 1 - f.Column(Deg(250))))
        << "nothing else, nothing behind the vessel";
    f.Keep("sectors-window-valid.png");
}

TEST(SectorsWindow, SectorsNotValidGreyTheBandAndKeepTheScale) {
    SectorsFixture f;
    f.window->SetSectorsValid(true);
    f.window->SetDangerCover(GeoCover(GeoRect{{Deg(-10), -1}, {Deg(10), 1}}));
    f.Paint();
    // Proves that the danger was showing first; without this the grey check below could pass on a
    // band that was never filled.
    ASSERT_EQ(f.Pixel(f.Column(0), f.BandMiddle()), kDangerPixel);

    f.window->SetSectorsValid(false);
    f.system.PumpUntilIdle();
    for (int x = 1; x < f.Client().Width() - 1; ++x)
        ASSERT_EQ(f.Pixel(x, f.BandMiddle()), f.Face()) << x;
    const int marker = f.Column(0);
    EXPECT_NE(f.Pixel(marker, f.StripTop() + 4), f.Face()) << "course marker";
    // At -45 there is a tick only while the step divides 45, so a much wider font or narrower
    // window would break this check.
    EXPECT_NE(f.Pixel(f.Column(Deg(-45)), f.StripTop() + 1), f.Face()) << "a tick";
    f.Keep("sectors-window-invalid.png");

    f.window->SetSectorsValid(true);
    f.system.PumpUntilIdle();
    // No cover is set again here. Three columns left of the course still lie within the 10 degrees
    // of the interval and avoid its exact centre.
    EXPECT_EQ(f.Pixel(f.Column(0) - 3, f.BandMiddle()), kDangerPixel) << "the last cover comes back";
}

TEST(SectorsWindow, WithoutPositionOnlyNoPositionIsShownCentred) {
    SectorsFixture f;
    f.window->SetSectorsValid(true);
    // The sectors stay valid, so this shows that a missing position takes precedence over them.
    f.window->SetHasPosition(false);
    f.system.PumpUntilIdle();
    const TRect client = f.Client();
    // The box starts inside out, with left at the right edge and so on, so that the first pixel of
    // text sets all four sides. With no text it stays so, and the check that left is less than
    // right fails.
    int left = client.right, right = client.left, topRow = client.bottom, bottomRow = client.top;
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x) {
            const int pixel = f.system.PixelAt(x, y);
            ASSERT_NE(pixel, kWaterPixel);
            if (pixel == f.Face())
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            topRow = std::min(topRow, y);
            bottomRow = std::max(bottomRow, y);
        }
    ASSERT_LT(left, right) << "some text";
    // Three pixels are allowed because the box encloses the visible strokes, not the full letter
    // cells.
    EXPECT_NEAR((left + right) / 2.0, (client.left + client.right) / 2.0, 3.0);
    EXPECT_NEAR((topRow + bottomRow) / 2.0, (client.top + client.bottom) / 2.0, 3.0);
    // Eight widths of an H for eleven characters leaves room for narrower letters but rules out a
    // text that was cut short.
    EXPECT_GT(right - left, 8 * f.Letter().cx) << "\"NO POSITION\" is eleven letters";
    f.Keep("sectors-window-no-position.png");
}

TEST(SectorsWindow, HeightNeverDropsBelowTheLetterAndItsScale) {
    SectorsFixture f;
    const int least = f.Letter().cy + 15;
    // Asking for 4 pixels must give the least height; the second move, 7 pixels above the least,
    // must be granted as asked, so the limit is a minimum and not a fixed height.
    f.window->MoveWindow(0, 0, 200, 4, true);
    EXPECT_EQ(f.window->GetWindowRect().Height(), least);
    f.window->MoveWindow(0, 0, 200, least + 7, true);
    EXPECT_EQ(f.window->GetWindowRect().Height(), least + 7);
}

// The safety sectors thread searching the approach cell US4MD81M, its result handed over as the
// desktop does on the thread's message: every danger it found shows at the bearing of its nearest
// point, the water between stays clear, and a run that searched nothing greys the band.
TEST(SectorsWindow, FedByTheSafetyThreadShowsTheDangersItFoundOverTheApproachCell) {
    const TImportedCharts& charts = ImportedCharts();
    if (!charts.Available)
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells are not in ../shared/data/s57";
    auto dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
    ASSERT_FALSE(dictionary.IsError()) << dictionary.ErrorMessage();
    auto db = TPv50Db::Create(*dictionary.Value(), charts.Root, 0);
    ASSERT_FALSE(db.IsError()) << db.ErrorMessage();
    TChartCatalog catalog(charts.Root.c_str());

    SectorsFixture f;
    const UINT message = NVS::NavigationServerMessage();
    // Declared after the database, the catalog and the window fixture, so it is destroyed before
    // them, and neither its search nor its message outlives what they use.
    TSafetySectorsThread thread({*db.Value(), catalog, nullptr}, f.top->GetHandle(), message, 0x7f00, 0);
    // Feeds the thread, waits for its message and passes the result to the window. A failed
    // assertion in here leaves only this lambda, not the whole test.
    auto run = [&](const TSectorParams& params) {
        thread.Feed(params);
        MSG msg;
        bool posted = false;
        // At least a minute of waiting in steps of a millisecond. Only the navigation message is
        // taken from the queue; paint messages stay there for PumpUntilIdle.
        for (int i = 0; i < 60000 && !posted; ++i) {
            posted =
                PeekMessageA(&msg, f.top->GetHandle(), message, message, PM_REMOVE) && msg.wParam == 0x7f00;
            if (!posted)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(posted) << "the thread's result";
        TCriticalSection::Lock lock(thread.Lock());
        // A run that was not valid leaves the previous cover in the window and changes only the
        // validity, which the last check of the test relies on.
        if (thread.IsValid())
            f.window->SetDangerCover(thread.bearings);
        f.window->SetSectorsValid(thread.IsValid());
    };
    const double courseRad = deg2rad(30.0);
    const TSectorParams params{.position = {deg2nrm(-76.45), deg2nrm(38.85)},
                               .courseRad = courseRad,
                               .speedKn = 6.0,
                               .prognoseTimeH = 10.0 / 60.0,
                               .safetyDepthM = 4.0};
    // The window takes normalized units and the thread radians. Both must come from the same
    // course, or the fan would not line up with the view.
    f.window->SetCourse(rad2nrm(courseRad));
    run(params);
    f.system.PumpUntilIdle();
    const int y = f.BandMiddle();
    std::vector<int> expected;
    {
        // The list belongs to the thread, so it is read under its lock; the columns are copied out
        // and the lock is released before any pixel is read.
        TCriticalSection::Lock lock(thread.Lock());
        ASSERT_TRUE(thread.IsValid());
        for (const TDangerObject* danger = thread.dangers.head(); danger != nullptr;
             danger = TDangerObjectList::next(danger))
            if (const TDangerObject::TDistCourse* nearest = danger->Nearest())
                expected.push_back(f.Column(rad2nrm(nearest->course)));
    }
    ASSERT_FALSE(expected.empty()) << "shallow water ahead";
    for (int x : expected) {
        // One column to either side is accepted, as a single bearing is drawn three columns wide.
        const bool shown = f.Pixel(x - 1, y) == kDangerPixel || f.Pixel(x, y) == kDangerPixel ||
                           f.Pixel(x + 1, y) == kDangerPixel;
        EXPECT_TRUE(shown) << "danger at column " << x;
    }
    int water = 0;
    // Adds up the comparisons as 0 or 1, which counts the water columns.
    for (int x = 1; x < f.Client().Width() - 1; ++x)
        water += f.Pixel(x, y) == kWaterPixel;
    EXPECT_GT(water, 0) << "clear water between the dangers";
    f.Keep("sectors-window-us4md81m.png");

    // A position in no chart cell, so the run ends without a valid result and the window is told
    // so.
    run({.position = {deg2nrm(-40.0), deg2nrm(40.0)},
         .courseRad = courseRad,
         .speedKn = 6.0,
         .prognoseTimeH = 10.0 / 60.0,
         .safetyDepthM = 10.0});
    f.system.PumpUntilIdle();
    // Looks at a column where a danger was expected before, so the band must really have been
    // repainted.
    EXPECT_EQ(f.Pixel(expected.front(), y), f.Face()) << "outside every cell nothing was searched";
    EXPECT_FALSE(f.window->GetDangerCover().isEmpty()) << "the last valid cover is kept";
}
