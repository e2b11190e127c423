/*
 * Shows navigation values as text in gadgets of a fixed size. A setter stores its value and
 * invalidates the gadget; Paint in the base class then asks the derived FormatTexts for one or two
 * texts and draws them. The room comes from CalcExtraSize, which measures sample texts instead of
 * the current value, so the layout stays put while values change. It also sets m_secondTextOffset
 * for the gadgets with two texts, and so must run again whenever the font, the format or the
 * number of decimals changes.
 */
#include "src/framework/ValueGadgets.h"

#include "engine/geo/CoordText.h"
#include "platform/owl/GadgetWindow.h"
#include "platform/win32/windows.h"
#include "src/framework/ValueTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr COLORREF kLightRed = RGB(255, 0, 0);
constexpr double kDegreesPerRadian = 57.29577951308232;

// The system's sizing border serves as the unit of the margins in this code, so the spacing
// follows the user's window settings.
int FrameWidth() { return GetSystemMetrics(SM_CXSIZEFRAME); }
int FrameHeight() { return GetSystemMetrics(SM_CYSIZEFRAME); }

// Degrees and minutes with 2, 3 or 4 decimals, or degrees, minutes and seconds; "\" stands for
// the hemisphere letter, 0xB0 is the degree sign.
struct TCoordFormat {
    const char* Format;
    // The parts of a minute that the last number counts: half a minute is 30 with 60 and 500 with
    // 1000. It must agree with the digits in Format, or leading zeros go wrong.
    long Divisor;
};
// Indexed by the number of decimals less two, so the order of the entries matters.
constexpr TCoordFormat kMinuteFormats[] = {
    {"%3lu\xB0%02lu.%02lu'\\", 100},
    {"%3lu\xB0%02lu.%03lu'\\", 1000},
    {"%3lu\xB0%02lu.%04lu'\\", 10000},
};
constexpr TCoordFormat kSecondsFormat = {"%3lu\xB0%02lu'%02lu\"\\", 60};

} // namespace

void TValueGadget::Paint(TDC& dc) {
    // A gadget made without a font takes a copy of its window's font at the first painting. Its
    // samples measured as zero until then, so the size is worked out again here. If there is no
    // window either, nothing is painted.
    if (Font == nullptr && GetGadgetWindow() != nullptr) {
        Font = std::make_unique<TFont>(TFont(GetGadgetWindow()->GetFont()));
        CalcExtraSize();
    }
    if (Font == nullptr)
        return;
    TRect inner;
    GetInnerRect(inner);
    const bool bitmapLeft = DrawsStateBitmaps() && (Flags & BitmapRight) == 0;
    // The text starts two frame widths inside the border, and further right by the bitmap's width
    // when a state bitmap stands on the left.
    const int x = inner.left + 2 * FrameWidth() + (bitmapLeft ? BitmapSize().cx : 0);
    const int y = inner.top;

    PaintBorder(dc);
    const HGDIOBJ previousFont = ::SelectObject(dc, static_cast<HFONT>(*Font));
    dc.SetBkColor(GetSysColor(COLOR_3DFACE));
    // State affects the colour only in gadgets with state bitmaps: 0 is grey, 2 is red, and other
    // states keep the normal button text colour.
    COLORREF colour = GetSysColor(COLOR_BTNTEXT);
    if ((Flags & HasStateBitmaps) != 0 && State == 0)
        colour = GetSysColor(COLOR_GRAYTEXT);
    else if ((Flags & HasStateBitmaps) != 0 && State == 2)
        colour = kLightRed;
    dc.SetTextColor(colour);

    TValueTexts texts;
    // Without texts the background is still filled, so that no stale value stays on the screen.
    const bool made = ShownTexts(texts);
    // Only real values are fitted to the width left between the text's start and the inner edge; a
    // dashed text is drawn as it is.
    if (made && HasValue())
        FitTexts(texts, inner.right - x);
    const char* first = made ? texts.First : "";
    ExtTextOut(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &inner, first, static_cast<UINT>(std::strlen(first)), nullptr);
    // Drawn without ETO_OPAQUE, because a second fill of the rectangle would wipe out the first
    // text.
    if (made && texts.Second[0] != '\0')
        ExtTextOut(dc, x + m_secondTextOffset.x, y + m_secondTextOffset.y, ETO_CLIPPED, &inner, texts.Second,
                   static_cast<UINT>(std::strlen(texts.Second)), nullptr);
    // Has to follow the opaque text output, which fills the whole inner rectangle and would cover
    // the bitmap.
    PaintStateBitmap(dc);
    ::SelectObject(dc, previousFont);
}

void TValueGadget::SetHasValue(bool hasValue) {
    if (hasValue == m_hasValue)
        return;
    m_hasValue = hasValue;
    Invalidate();
}

// The dashed form replaces every digit, and the hemisphere letter that follows a coordinate's
// minute sign, so that neither a number nor "0 N 0 E" is left to read.
bool TValueGadget::ShownTexts(TValueTexts& texts) const {
    if (!FormatTexts(texts))
        return false;
    if (m_hasValue)
        return true;
    // The test c > text keeps c[-1] inside the buffer. Only a letter straight after a minute or
    // second sign counts, so " 54°07.25'N" becomes " --°--.--'-" while the letters of ordinary
    // words stay.
    auto hemisphere = [](const char* c, const char* text) {
        return c > text && (c[-1] == '\'' || c[-1] == '"') && std::strchr("NSEW", *c) != nullptr;
    };
    for (char* text : {texts.First, texts.Second})
        for (char* c = text; *c != '\0'; ++c)
            if ((*c >= '0' && *c <= '9') || hemisphere(c, text))
                *c = '-';
    return true;
}

// A gadget that does not override this leaves an overlong text to the clipping in Paint.
void TValueGadget::FitTexts(TValueTexts&, int) const {}

// Measures on a screen context, since the constructors need sizes before there is a painting
// context. Without a font the extent is zero, and Paint has the size calculated again once it has
// found one.
TSize TValueGadget::SampleExtent(const char* text) const {
    if (Font == nullptr)
        return {};
    TScreenDC dc;
    dc.SelectObject(static_cast<HFONT>(*Font));
    return dc.GetTextExtent(text, static_cast<int>(std::strlen(text)));
}

// The sample goes through the same formatter as the real value, so units or fixed words in the
// format are measured too. The frames add spare width beside the text.
void TValueGadget::AddSampleSize(const char* format, double sample, int frames) {
    char text[kValueTextSize];
    FormatValueText(text, format, sample);
    const TSize extent = SampleExtent(text);
    AddExtraSize(extent.cx + frames * FrameWidth(), extent.cy + FrameHeight());
}

// Position.

TGeoCoordGadget::TGeoCoordGadget(int id, const TFont& font, TCoordForm form, TLines lines, TBorderStyle borderStyle,
                                 std::uint32_t flags, std::span<const HBITMAP> stateBitmaps)
    : TValueGadget(font, id, borderStyle, flags, stateBitmaps), m_lines(lines), m_form(form) {
    CalcExtraSize();
}

void TGeoCoordGadget::SetPosition(const GeoPoint& position) {
    if (position == m_position)
        return;
    m_position = position;
    Invalidate();
}

int TGeoCoordGadget::SetDecimals(int decimals) {
    // The limits keep the index into kMinuteFormats between 0 and 2. A request for 7 decimals is
    // stored and returned as 4.
    m_decimals = std::clamp(decimals, 2, 4);
    CalcExtraSize();
    Invalidate();
    return m_decimals;
}

bool TGeoCoordGadget::FormatTexts(TValueTexts& texts) const {
    static_assert(kValueTextSize > kCoordTextMax);
    const TCoordFormat& form = m_form == TCoordForm::Seconds ? kSecondsFormat : kMinuteFormats[m_decimals - 2];
    // If either coordinate cannot be written the result is false, and Paint then shows an empty
    // field instead of half a position.
    return _crd2str(m_position.lat, texts.First, form.Format, kLatitudeLetters, kLatitudeRange, 3, 90, 60,
                    form.Divisor) != 0 &&
           _crd2str(m_position.lon, texts.Second, form.Format, kLongitudeLetters, kLongitudeRange, 3, 90, 60,
                    form.Divisor) != 0;
}

void TGeoCoordGadget::CalcExtraSize() {
    TPvGadget::CalcExtraSize();
    // Three degree digits and a W stand for a wide coordinate; three decimals give "444°44.444'W
    // ". The literals are split after the degree sign because a hex escape takes in all hex digits
    // that follow and would swallow the 44.
    const std::string sample = m_form == TCoordForm::Seconds
                                   ? std::string("444\xB0" "44'44W")
                                   : "444\xB0" "44." + std::string(static_cast<std::size_t>(m_decimals), '4') + "'W ";
    const TSize extent = SampleExtent(sample.c_str());
    if (m_lines == TLines::One) {
        // Both coordinates get the width of one sample. With a sample of 100 pixels and a frame of
        // 4, the second text starts 104 to the right of the first and the extra width is 208.
        AddExtraSize(2 * extent.cx + 2 * FrameWidth(), extent.cy + FrameHeight());
        m_secondTextOffset = TPoint(extent.cx + FrameWidth(), 0);
    } else {
        AddExtraSize(extent.cx + 3 * FrameWidth(), 2 * extent.cy + 4);
        m_secondTextOffset = TPoint(0, extent.cy);
    }
}

// Range and bearing.

TRangeBearingGadget::TRangeBearingGadget(int id, const TFont& font, const char* rangeFormat,
                                         const char* bearingFormat, TGeoCoordGadget::TLines lines,
                                         TBorderStyle borderStyle, std::uint32_t flags,
                                         std::span<const HBITMAP> stateBitmaps)
    : TValueGadget(font, id, borderStyle, flags, stateBitmaps), m_rangeFormat(rangeFormat),
      m_bearingFormat(bearingFormat), m_lines(lines) {
    CalcExtraSize();
}

// Repaints even when both values are unchanged, unlike the setters that compare first.
void TRangeBearingGadget::SetValues(float range, float bearing) {
    m_range = range;
    m_bearing = bearing;
    Invalidate();
}

bool TRangeBearingGadget::FormatTexts(TValueTexts& texts) const {
    // A negative range means that there is no distance to show, so a fixed text takes its place;
    // the bearing is still written.
    if (m_range < 0)
        std::snprintf(texts.First, sizeof texts.First, "%s", "DTWOP reachless");
    else
        FormatValueText(texts.First, m_rangeFormat, m_range);
    FormatValueText(texts.Second, m_bearingFormat, m_bearing);
    return true;
}

void TRangeBearingGadget::CalcExtraSize() {
    TPvGadget::CalcExtraSize();
    TValueTexts samples;
    FormatValueText(samples.First, m_rangeFormat, 444.4);
    FormatValueText(samples.Second, m_bearingFormat, 444.4);
    const TSize range = SampleExtent(samples.First);
    const TSize bearing = SampleExtent(samples.Second);
    // The second text is placed by the sample's extent, not by that of the current range, so the
    // bearing does not move as the range changes. A range sample of 60 pixels and a frame of 4 put
    // it at 68 on one line.
    if (m_lines == TGeoCoordGadget::TLines::One) {
        AddExtraSize(range.cx + bearing.cx + 8 * FrameWidth(), std::max(range.cy, bearing.cy) + FrameHeight());
        m_secondTextOffset = TPoint(range.cx + 2 * FrameWidth(), 0);
    } else {
        AddExtraSize(std::max(range.cx, bearing.cx) + 2 * FrameWidth(), range.cy + bearing.cy + 2 * FrameHeight());
        m_secondTextOffset = TPoint(0, range.cy + FrameHeight());
    }
}

// Scale.

TScaleGadget::TScaleGadget(int id, const TFont& font, const char* format, TBorderStyle borderStyle,
                           std::uint32_t flags, std::span<const HBITMAP> stateBitmaps)
    : TValueGadget(font, id, borderStyle, flags, stateBitmaps), m_format(format) {
    CalcExtraSize();
}

void TScaleGadget::SetScale(std::uint32_t denominator) {
    m_scale = denominator;
    Invalidate();
}

bool TScaleGadget::FormatTexts(TValueTexts& texts) const {
    // Without a scale or a format the text is empty but the result is true: the field is blank,
    // not in error.
    if (m_scale == 0 || m_format == nullptr) {
        texts.First[0] = '\0';
        return true;
    }
    char digits[kGroupDigitsBufferSize];
    // The argument is passed as unsigned long, so the caller's format must contain a matching
    // conversion such as %lu.
    std::snprintf(digits, sizeof digits, m_format, static_cast<unsigned long>(m_scale));
    GroupDigits(digits, 0);
    const std::string text = std::string("1: ") + digits;
    // Cuts an overlong text and keeps one byte for the terminating null, which memcpy does not
    // add.
    const std::size_t length = std::min(text.size(), sizeof texts.First - 1);
    std::memcpy(texts.First, text.data(), length);
    texts.First[length] = '\0';
    return true;
}

void TScaleGadget::CalcExtraSize() {
    TPvGadget::CalcExtraSize();
    // Reserves room for eight digits in groups, whatever the format given.
    const TSize extent = SampleExtent("1: 44 444 444");
    AddExtraSize(extent.cx + 3 * FrameWidth(), extent.cy + FrameHeight());
}

// Any number.

TFloatGadget::TFloatGadget(int id, const TFont& font, const char* format, float sampleValue,
                           TBorderStyle borderStyle, std::uint32_t flags, std::span<const HBITMAP> stateBitmaps)
    : TValueGadget(font, id, borderStyle, flags, stateBitmaps), m_format(format), m_sampleValue(sampleValue) {
    CalcExtraSize();
}

void TFloatGadget::SetValue(float value) {
    if (value == m_value)
        return;
    m_value = value;
    Invalidate();
}

void TFloatGadget::SetFormat(const char* format) {
    // Compares the pointers, not the characters, so new contents in the same buffer go unnoticed.
    // Only the pointer is kept, and the string must live as long as the gadget uses it. A gadget
    // whose format is null takes no new one.
    if (m_format == nullptr || format == m_format)
        return;
    m_format = format;
    CalcExtraSize();
    Invalidate();
}

bool TFloatGadget::FormatTexts(TValueTexts& texts) const {
    // In state 0 the stored value is not shown; the format is filled with zero, which Paint draws
    // in grey.
    const bool noData = (Flags & HasStateBitmaps) != 0 && State == 0;
    FormatValueText(texts.First, m_format, noData ? 0.0f : m_value);
    return true;
}

void TFloatGadget::CalcExtraSize() {
    TPvGadget::CalcExtraSize();
    // The caller's sample value decides the width, so it should have as many digits as the longest
    // value expected.
    AddSampleSize(m_format, m_sampleValue, 4);
}

// Course.

TCourseGadget::TCourseGadget(int id, const TFont& font, const char* format, TBorderStyle borderStyle,
                             std::uint32_t flags, std::span<const HBITMAP> stateBitmaps)
    : TValueGadget(font, id, borderStyle, flags, stateBitmaps), m_format(format) {
    CalcExtraSize();
}

void TCourseGadget::SetCourse(double course, TAngleUnit unit) {
    // Converted to degrees before the comparison, so m_courseDeg has one unit whatever the caller
    // uses: half of pi in radians is stored as about 90. Changes too small for a float cause no
    // repaint.
    const auto courseDeg = static_cast<float>(unit == TAngleUnit::Radians ? course * kDegreesPerRadian : course);
    if (courseDeg == m_courseDeg)
        return;
    m_courseDeg = courseDeg;
    Invalidate();
}

bool TCourseGadget::FormatTexts(TValueTexts& texts) const {
    FormatValueText(texts.First, m_format, m_courseDeg);
    return true;
}

void TCourseGadget::CalcExtraSize() {
    TPvGadget::CalcExtraSize();
    // Three digits before the decimal point cover courses up to 360.
    AddSampleSize(m_format, 444.4, 3);
}

// Speed.

TSpeedGadget::TSpeedGadget(int id, const TFont& font, const char* format, TBorderStyle borderStyle,
                           std::uint32_t flags, std::span<const HBITMAP> stateBitmaps)
    : TValueGadget(font, id, borderStyle, flags, stateBitmaps), m_format(format) {
    CalcExtraSize();
}

void TSpeedGadget::SetSpeed(float speedKn) {
    if (speedKn == m_speedKn)
        return;
    m_speedKn = speedKn;
    Invalidate();
}

bool TSpeedGadget::FormatTexts(TValueTexts& texts) const {
    FormatValueText(texts.First, m_format, m_speedKn);
    return true;
}

void TSpeedGadget::CalcExtraSize() {
    TPvGadget::CalcExtraSize();
    // The sample has two digits before the decimal point, one fewer than for a course; the four
    // frame widths are the only reserve for a longer number.
    AddSampleSize(m_format, 44.4, 4);
}
