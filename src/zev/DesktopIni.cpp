/*
 * Turns the view words of the map window into text and back with the locale-independent charconv
 * functions. Each write formats its value and queues it with the process's deferred writer, so the
 * calling thread does not touch the file. Read waits for that queue to be saved, then takes and
 * checks each key on its own, so one bad key leaves the others usable.
 */
#include "src/zev/DesktopIni.h"

#include "platform/win32/kernel/Profile.h"
#include "src/zev/DeferredProfileWriter.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace DesktopIni {

namespace {

constexpr DWORD kValueBufferSize = 128;

void Write(const char* key, std::string value) {
    TDeferredProfileWriter::Instance().Set(kFileName, kSection, {{key, std::move(value)}});
}

template <typename T> std::string Decimal(T value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

// "%lf": six decimals.
std::string ScaleText(double scale) {
    // A scale too long for the buffer, such as 1e100, gives empty text, which LeadingNumber later
    // reads as no value.
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, scale, std::chars_format::fixed, 6);
    return error == std::errc() ? std::string(text, end) : std::string();
}

// The key's text without leading blanks; empty for a missing key.
std::string ReadText(const char* key) {
    char value[kValueBufferSize] = "";
    GetPrivateProfileString(kSection, key, "", value, sizeof value, kFileName);
    // std::from_chars does not skip leading blanks, so a value with a blank in front would
    // otherwise read as no number.
    std::string_view text(value);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return std::string(text);
}

void SkipBlanks(const char*& p, const char* end) {
    while (p != end && (*p == ' ' || *p == '\t'))
        ++p;
}

// The leading number of the text (what follows it is not looked at).
template <typename T> std::optional<T> LeadingNumber(const std::string& text) {
    T value{};
    // A number beyond the range of T is an error and not clamped; for an unsigned T a minus sign
    // is an error too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

// "-123 , 456" gives longitude -123 and latitude 456: blanks may stand on either side of the
// comma, and text after the latitude is ignored. If either number is missing or does not fit 32
// bits, the whole centre is absent.
std::optional<GeoPoint> ReadCentre() {
    const std::string text = ReadText("Centre");
    const char* p = text.data();
    const char* end = p + text.size();
    std::int32_t lon = 0, lat = 0;
    auto [afterLon, lonError] = std::from_chars(p, end, lon);
    if (lonError != std::errc())
        return std::nullopt;
    p = afterLon;
    SkipBlanks(p, end);
    if (p == end || *p != ',')
        return std::nullopt;
    ++p;
    SkipBlanks(p, end);
    if (std::from_chars(p, end, lat).ec != std::errc())
        return std::nullopt;
    return GeoPoint{lon, lat};
}

} // namespace

void WriteLevel(int level) {
    Write("Level", Decimal(level));
}

void WriteScale(double scale) {
    Write("Scale", ScaleText(scale));
}

void WriteScaleLevel(double scale, int level) {
    // One Set call queues both keys under a single lock, so the worker cannot take the scale
    // without its level.
    TDeferredProfileWriter::Instance().Set(kFileName, kSection, {{"Scale", ScaleText(scale)}, {"Level", Decimal(level)}});
}

void Flush() {
    TDeferredProfileWriter::Instance().Flush();
}

void WriteCentre(const GeoPoint& centre) {
    Write("Centre", Decimal(centre.lon) + "," + Decimal(centre.lat));
}

void WriteOptions(std::uint32_t options) {
    Write("Options", Decimal(options));
}

void WriteContents(std::uint32_t contents) {
    Write("Contents", Decimal(contents));
}

void WriteMode(std::uint32_t mode) {
    Write("Mode", Decimal(mode));
}

TStoredView Read() {
    Flush();
    TStoredView view;
    // Read as unsigned, so "-1" is dropped just as 8 is.
    if (const auto level = LeadingNumber<unsigned>(ReadText("Level")); level && *level <= 7)
        view.Level = static_cast<int>(*level);
    // A stored "nan" fails these comparisons and is dropped as well.
    if (const auto scale = LeadingNumber<double>(ReadText("Scale"));
        scale && *scale >= kMinScale && *scale <= kMaxScale)
        view.Scale = *scale;
    view.Centre = ReadCentre();
    view.Options = LeadingNumber<std::uint32_t>(ReadText("Options"));
    if (const auto contents = LeadingNumber<std::uint32_t>(ReadText("Contents")); contents && *contents != 0)
        view.Contents = contents;
    view.Mode = LeadingNumber<std::uint32_t>(ReadText("Mode"));
    return view;
}

} // namespace DesktopIni
