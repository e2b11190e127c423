/*
 * Drives the date entry control through its messages and through injected keys and clicks, then
 * reads the date back to see what it took. Each test makes its own fixture and an entry that
 * starts at 18 December 2026, so the expected dates are changes from that day. Injected input
 * takes effect when the message queue is pumped, so the tests pump before they read.
 */
#include "platform/win32/controls/DateEntry.h"

#include "tests/platform/win32/controls/EditFixture.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

constexpr int kId = 1618;
// 100 ns from 1601-01-01 to 1970-01-01.
constexpr std::uint64_t kUnixEpochFileTime = 116444736000000000ull;
// 24 * 3600 seconds of 10,000,000 units each.
constexpr std::uint64_t kFileTimePerDay = 864000000000ull;

struct Date {
    int year, month, day;
    bool operator==(const Date&) const = default;
};

// Gives nullopt when the control answers 0, so a failed read cannot pass for a date of zeros.
std::optional<Date> ReadDate(HWND entry) {
    SYSTEMTIME time{};
    if (!SendMessageA(entry, DTE_GETDATE, DTE_SYSTEMTIME, reinterpret_cast<LPARAM>(&time)))
        return std::nullopt;
    return Date{time.wYear, time.wMonth, time.wDay};
}

// Returns the control's own answer, 1 for a date taken and 0 for one refused. The members not set
// here stay 0, the day of the week among them.
LRESULT SetDate(HWND entry, int year, int month, int day) {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    return SendMessageA(entry, DTE_SETDATE, DTE_SYSTEMTIME, reinterpret_cast<LPARAM>(&time));
}

// The date is set with an EXPECT, so a failure is reported but the caller still gets the window.
HWND MakeEntry(ControlFixture& f) {
    HWND entry = f.Create(DATEENTRY_CLASS, WS_BORDER | WS_TABSTOP, {10, 10, 130, 32}, kId);
    EXPECT_EQ(SetDate(entry, 2026, 12, 18), 1);
    return entry;
}

// One user action: typed characters or a key.
struct Step {
    const char* text = nullptr;
    int vk = 0;
};
Step Type(const char* text) {
    return Step{text};
}
Step Key(int vk) {
    return Step{nullptr, vk};
}

} // namespace

TEST(DateEntry, SetsAndReadsBothFormsAndRefusesDatesNotInTheCalendar) {
    ControlFixture f;
    HWND entry = MakeEntry(f);
    EXPECT_EQ(ReadDate(entry), (Date{2026, 12, 18}));
    SYSTEMTIME full{};
    ASSERT_EQ(SendMessageA(entry, DTE_GETDATE, DTE_SYSTEMTIME, reinterpret_cast<LPARAM>(&full)), 1);
    // SetDate left this member 0, which would be Sunday, so the 5 must be worked out from the
    // date.
    EXPECT_EQ(full.wDayOfWeek, 5); // a Friday
    EXPECT_EQ(full.wHour + full.wMinute + full.wSecond + full.wMilliseconds, 0);

    struct Refused {
        int year, month, day;
    } refused[] = {{2026, 2, 31}, {2027, 2, 29}, {2026, 13, 1}, {2026, 0, 10},
                   {2026, 5, 0},  {1900, 1, 1},  {2100, 1, 1}};
    // After each refusal the date is read again, since a refused set must leave the old one whole
    // and not change some of its fields.
    for (const Refused& r : refused) {
        EXPECT_EQ(SetDate(entry, r.year, r.month, r.day), 0) << r.year << '-' << r.month << '-' << r.day;
        EXPECT_EQ(ReadDate(entry), (Date{2026, 12, 18}));
    }
    EXPECT_EQ(SetDate(entry, 2024, 2, 29), 1);
    EXPECT_EQ(ReadDate(entry), (Date{2024, 2, 29}));

    // The 64-bit form counts 100 ns from 1601; a time of day is dropped.
    const std::uint64_t march1st2025 = kUnixEpochFileTime + 20148 * kFileTimePerDay;
    // 20148 days after 1970-01-01 is 2025-03-01, and this adds 13 hours to it. Reading back must
    // give midnight of that day.
    std::uint64_t value = march1st2025 + 13 * 3600 * 10'000'000ull;
    EXPECT_EQ(SendMessageA(entry, DTE_SETDATE, DTE_FILETIME, reinterpret_cast<LPARAM>(&value)), 1);
    EXPECT_EQ(ReadDate(entry), (Date{2025, 3, 1}));
    // Cleared so that the value compared below can only come from the control.
    value = 0;
    EXPECT_EQ(SendMessageA(entry, DTE_GETDATE, DTE_FILETIME, reinterpret_cast<LPARAM>(&value)), 1);
    EXPECT_EQ(value, march1st2025);
    value = 0; // 1601 is before the entry's years
    EXPECT_EQ(SendMessageA(entry, DTE_SETDATE, DTE_FILETIME, reinterpret_cast<LPARAM>(&value)), 0);
    EXPECT_EQ(ReadDate(entry), (Date{2025, 3, 1}));

    EXPECT_EQ(SendMessageA(entry, DTE_GETDATE, 2, reinterpret_cast<LPARAM>(&full)), 0) << "unknown form";
    EXPECT_EQ(SendMessageA(entry, DTE_GETDATE, DTE_SYSTEMTIME, 0), 0) << "no record";
    EXPECT_EQ(SendMessageA(entry, DTE_SETDATE, DTE_SYSTEMTIME, 0), 0) << "no record";
}

TEST(DateEntry, KeysChangeTheFocusedField) {
    // A field takes two digits for a day or month and then moves on: "0502" sets day 5, then month
    // 2. A refused field keeps its old value while earlier ones stay, so "2902" leaves 29 December
    // 2026. In the month case, 31 is typed, the focus moves to the month, and two steps up go from
    // 31 December to 31 January and then to 28 February, all in 2026.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Date expected;
    } cases[] = {
        {"up changes the day", {Key(VK_UP)}, {2026, 12, 19}},
        {"right then up changes the month and wraps", {Key(VK_RIGHT), Key(VK_UP)}, {2026, 1, 18}},
        {"end then down changes the year", {Key(VK_END), Key(VK_DOWN)}, {2025, 12, 18}},
        {"typed day moves on to the month", {Type("0502")}, {2026, 2, 5}},
        {"typed whole date", {Type("01/03/2027")}, {2027, 3, 1}},
        {"typed whole date without separators", {Type("01032027")}, {2027, 3, 1}},
        {"separator moves on", {Type("7."), Type("9")}, {2026, 9, 7}},
        {"backspace drops a digit", {Type("2\b3"), Key(VK_RIGHT)}, {2026, 12, 3}},
        {"31 February is refused", {Key(VK_RIGHT), Type("02"), Key(VK_HOME), Type("31")}, {2026, 2, 18}},
        {"29 February of a common year is refused", {Type("2902")}, {2026, 12, 29}},
        {"a year beyond the entry is refused", {Key(VK_END), Type("2150")}, {2026, 12, 18}},
        {"month up keeps the day in the month", {Type("31"), Key(VK_UP), Key(VK_UP)}, {2026, 2, 28}},
        {"letters do nothing", {Type("ab")}, {2026, 12, 18}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so that neither the date nor the focused field carries
        // over.
        ControlFixture f;
        HWND entry = MakeEntry(f);
        SetFocus(entry);
        f.system.PumpUntilIdle();
        for (const Step& step : c.steps) {
            if (step.text)
                Inject::Text(step.text);
            else
                Inject::KeyPress(step.vk);
            // Each step is handled before the next is injected.
            f.system.PumpUntilIdle();
        }
        EXPECT_EQ(ReadDate(entry), c.expected) << c.name;
    }
}

TEST(DateEntry, ClickPicksTheFieldAndLeavingTakesPendingDigits) {
    ControlFixture f;
    HWND entry = MakeEntry(f);
    RECT client{};
    GetClientRect(entry, &client);
    // Past the end of the text is the year; the first pixels are the day.
    POINT year = ControlFixture::OnScreen(entry, client.right - 4, client.bottom / 2);
    Inject::Click(year.x, year.y);
    f.system.PumpUntilIdle();
    // The key shows which field the click chose: the year goes from 2026 to 2027 while day and
    // month stay.
    Inject::KeyPress(VK_UP);
    f.system.PumpUntilIdle();
    EXPECT_EQ(GetFocus(), entry);
    EXPECT_EQ(ReadDate(entry), (Date{2027, 12, 18}));

    POINT day = ControlFixture::OnScreen(entry, 3, client.bottom / 2);
    Inject::Click(day.x, day.y);
    Inject::Text("9");
    f.system.PumpUntilIdle();
    // No second digit, separator or key follows the 9. The entry loses the focus with the digit
    // typed, and the day must then be 9 instead of 18.
    SetFocus(f.parent);
    f.system.PumpUntilIdle();
    EXPECT_EQ(ReadDate(entry), (Date{2027, 12, 9}));
}
