/*
 * Makes the text pieces of the danger messages; the two that read a chart object call it twice,
 * first without a buffer for the length, then to fill one.
 */
#include "src/safety/DangerTexts.h"

#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"

#include <cstdio>
#include <string>

namespace {
constexpr int kPrintNameForm = -5;
} // namespace

std::string PrintedName(const TGdbObject& object) {
    const int length = object.PrintName(nullptr, 0, kPrintNameForm);
    if (length <= 0)
        return {};
    // Room for a terminating null: a name of length 4 gets 5 characters.
    std::string name(static_cast<std::size_t>(length) + 1, '\0');
    object.PrintName(name.data(), length + 1, kPrintNameForm);
    // Cuts at the first null, so neither the spare character nor an unfilled tail stays in the
    // string.
    name.resize(std::char_traits<char>::length(name.c_str()));
    return name;
}

std::string ValueText(const TGdbAttribute& attribute) {
    const int length = attribute.GetValueText(nullptr, 0);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    attribute.GetValueText(text.data(), length + 1);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

std::string DistanceText(double distNm) {
    char text[64];
    // One decimal, rounded: 0.46 gives "0.5".
    std::snprintf(text, sizeof text, " Distance: %1.1f nm ", distNm);
    return text;
}

std::string UnsearchedCellsText(const std::vector<std::string>& cells) {
    std::string names;
    for (const std::string& cell : cells)
        names += (names.empty() ? "" : ", ") + cell;
    return (cells.size() == 1 ? "Chart cell " : "Chart cells ") + names + " could not be searched";
}
