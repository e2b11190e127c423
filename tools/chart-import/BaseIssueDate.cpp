/*
 * Takes one date out of a binary record file without parsing the rest: it reads the leading
 * descriptive record to get past it, finds DSID through the directory of the next record and steps
 * over its variable-length texts to the fixed-width dates. Each helper returns an empty optional
 * when the input does not fit, and that passes straight up to the caller.
 */
#include "tools/chart-import/BaseIssueDate.h"

#include <cctype>
#include <fstream>
#include <string_view>

namespace {

constexpr char kUnitTerminator = 0x1f;
constexpr char kFieldTerminator = 0x1e;
constexpr size_t kLeaderSize = 24;

// Accepts digits only: an empty text, a sign or a padding space gives no value, while leading
// zeros are fine ("00123" is 123). The callers here pass at most nine characters, so the value
// fits size_t.
std::optional<size_t> Number(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    size_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        value = value * 10 + static_cast<size_t>(c - '0');
    }
    return value;
}

// One ISO 8211 record: its leader, directory and field area, read whole.
std::optional<std::string> ReadRecord(std::istream& in) {
    std::string record(kLeaderSize, '\0');
    if (!in.read(record.data(), kLeaderSize))
        return std::nullopt;
    auto length = Number(std::string_view(record).substr(0, 5));
    // The length includes the 24 leader bytes already read, so it must exceed them; the cap of 1
    // MiB keeps a garbled length from causing a huge allocation.
    if (!length || *length <= kLeaderSize || *length > (1u << 20))
        return std::nullopt;
    record.resize(*length);
    if (!in.read(record.data() + kLeaderSize, static_cast<std::streamsize>(*length - kLeaderSize)))
        return std::nullopt;
    return record;
}

// The bytes of the field named tag in a data record.
std::optional<std::string_view> Field(std::string_view record, std::string_view tag) {
    auto base = Number(record.substr(12, 5));
    auto lengthSize = Number(record.substr(20, 1));
    auto positionSize = Number(record.substr(21, 1));
    auto tagSize = Number(record.substr(23, 1));
    if (!base || !lengthSize || !positionSize || !tagSize || *base > record.size())
        return std::nullopt;
    const size_t entry = *tagSize + *lengthSize + *positionSize;
    for (size_t at = kLeaderSize; at + entry <= *base && record[at] != kFieldTerminator; at += entry) {
        if (record.substr(at, *tagSize) != tag)
            continue;
        auto length = Number(record.substr(at + *tagSize, *lengthSize));
        auto position = Number(record.substr(at + *tagSize + *lengthSize, *positionSize));
        // Positions in the directory count from the base address, not from the start of the
        // record.
        if (!length || !position || *base + *position + *length > record.size())
            return std::nullopt;
        return record.substr(*base + *position, *length);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadBaseIssueDate(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    auto descriptive = ReadRecord(in);   // field definitions: the DSID layout below is fixed
    if (!descriptive || (*descriptive)[6] != 'L')
        return std::nullopt;
    auto first = ReadRecord(in);
    if (!first)
        return std::nullopt;
    auto dsid = Field(*first, "DSID");
    // RCNM (1 byte), RCID (4), EXPP (1), INTU (1), then DSNM, EDTN and UPDN each ended by a unit
    // terminator, then UADT and ISDT of eight characters each.
    if (!dsid || dsid->size() < 7 || static_cast<unsigned char>((*dsid)[0]) != 10)
        return std::nullopt;
    // Each pass leaves at just behind a terminator. With a DSNM of 12 characters and EDTN and UPDN
    // of one each, the terminators are at 19, 21 and 23, so at ends as 24: UADT is bytes 24 to 31
    // and ISDT 32 to 39.
    size_t at = 7;
    for (int text = 0; text < 3; ++text) {
        size_t end = dsid->find(kUnitTerminator, at);
        if (end == std::string_view::npos)
            return std::nullopt;
        at = end + 1;
    }
    if (at + 16 > dsid->size())
        return std::nullopt;
    std::string_view isdt = dsid->substr(at + 8, 8);
    for (char c : isdt)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    return std::string(isdt);
}
