/*
 * Finds a zone's standard offset in three steps: the zone name is checked, the whole compiled file
 * is loaded, and its last line is parsed as a POSIX rule. The parser reads only the leading name
 * and offset, so any daylight saving part after them has no effect. Each failed step returns an
 * Error that names the zone, path or rule, and a parse error gets the path put before it.
 */
#include "engine/tide/TimeZoneOffset.h"

#include <cctype>
#include <fstream>
#include <iterator>

namespace tide {

namespace {

// A '/' inside the name must pass, as zones such as "America/Los_Angeles" are files in subfolders.
// An empty name would leave only the folder itself as the path.
bool isSafeZoneName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos)
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' || c == '+'))
            return false;
    return true;
}

// Reads digits starting at pos; returns -1 when there are none.
int readNumber(std::string_view text, size_t& pos) {
    if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos])))
        return -1;
    int value = 0;
    // The bound keeps value at 9999 or less, so a long run of digits cannot overflow: "12345"
    // gives 1234 and leaves pos on the 5.
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) && value < 1000)
        value = value * 10 + (text[pos++] - '0');
    return value;
}

} // namespace

ErrorOr<int> posixRuleStandardOffsetMinutes(std::string_view rule) {
    size_t pos = 0;
    if (pos < rule.size() && rule[pos] == '<') {
        // A quoted name may hold signs and digits, as in "<+0530>-5:30", so it is skipped whole
        // before the offset's own sign is looked for.
        pos = rule.find('>');
        if (pos == std::string_view::npos)
            return Error("time zone rule \"" + std::string(rule) + "\": unterminated <name>");
        ++pos;
    } else {
        while (pos < rule.size() && std::isalpha(static_cast<unsigned char>(rule[pos])))
            ++pos;
        if (pos < 3)
            return Error("time zone rule \"" + std::string(rule) + "\": no zone name");
    }
    int sign = 1;
    if (pos < rule.size() && (rule[pos] == '+' || rule[pos] == '-'))
        sign = rule[pos++] == '-' ? -1 : 1;
    // A missing sign counts as plus, which is west: "PST8PDT" gives 8 hours and the result -480.
    // The -1 for no digits falls into the range check below.
    const int hours = readNumber(rule, pos);
    if (hours < 0 || hours > 24)
        return Error("time zone rule \"" + std::string(rule) + "\": no standard offset");
    int minutes = 0;
    if (pos < rule.size() && rule[pos] == ':') {
        ++pos;
        minutes = readNumber(rule, pos);
        if (minutes < 0 || minutes > 59)
            return Error("time zone rule \"" + std::string(rule) + "\": bad offset minutes");
    }
    // POSIX counts hours west of Greenwich.
    return -sign * (hours * 60 + minutes);
}

ErrorOr<int> standardUtcOffsetMinutes(std::string_view zoneName, const std::string& zoneInfoDir) {
    if (!zoneName.empty() && zoneName.front() == ':')
        zoneName.remove_prefix(1);
    if (!isSafeZoneName(zoneName))
        return Error("time zone \"" + std::string(zoneName) + "\": not a zone name");
    const std::string path = zoneInfoDir + "/" + std::string(zoneName);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Error("time zone file " + path + ": cannot be opened");
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // TZif version 2 and later end with "\n<POSIX rule>\n".
    if (bytes.size() < 6 || bytes.compare(0, 4, "TZif") != 0 || bytes[4] < '2' || bytes.back() != '\n')
        return Error("time zone file " + path + ": not a TZif file of version 2 or later");
    // The search starts before the final newline, so it finds the one that opens the rule. The
    // size check above keeps the subtraction from wrapping.
    const size_t ruleStart = bytes.rfind('\n', bytes.size() - 2);
    if (ruleStart == std::string::npos)
        return Error("time zone file " + path + ": no POSIX rule at its end");
    // Both newlines are left out: with 100 bytes and ruleStart 90, the rule is the 8 bytes 91 to
    // 98. The view points into bytes, which must outlive it.
    const std::string_view rule(bytes.data() + ruleStart + 1, bytes.size() - ruleStart - 2);
    auto offset = posixRuleStandardOffsetMinutes(rule);
    if (!offset)
        return Error(path + ": " + offset.ErrorMessage());
    return offset.ReleaseValue();
}

} // namespace tide
