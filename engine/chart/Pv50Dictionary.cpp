/*
 * Parses the text of the chart dictionary into classes, attributes with their value texts, and
 * defaults, then indexes them by code and by S-57 acronym. Parse reads line by line and stops at
 * the first bad record with the origin and line number in the error. Create reads a file, hands it
 * to Parse and moves the records into a dictionary that knows its directory. The indexes refer to
 * elements of the record vectors, so BuildIndexes has to run after the last record is added, and
 * the lookups rely on it having run.
 */
#include "engine/chart/Pv50Dictionary.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace {

// Codes are stored as uint16_t, and the lookup tables have one slot for each value up to this one.
constexpr uint32_t kMaxCode = 65535;

// Splits one record into blank-separated words; a word that starts with a double quote runs
// to the closing quote and is returned without the quotes.
ErrorOr<std::vector<std::string_view>> SplitRecord(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos)
                return Error("a text has no closing quote");
            // The words are views into the caller's text, so records copy what they keep. There is
            // no escape for a quote inside a text, and an empty pair of quotes gives an empty
            // word.
            words.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            ++end;
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

// Takes decimal, or hexadecimal after 0x: "0x1F" gives 31. The whole word must be digits, so "12a"
// and "-1" fail, as does a number above max. After a failure value is not to be used.
bool ParseUnsigned(std::string_view word, uint32_t& value, uint32_t max) {
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
        base = 16;
    }
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    return ec == std::errc() && end == word.data() + word.size() && value <= max;
}

// Letters add up in any order: "PA" gives 1 | 4 = 5. A lone "-" gives 0 and succeeds, while an
// empty quoted word fails.
bool ParseGeometry(std::string_view word, uint8_t& geometry) {
    geometry = 0;
    if (word == "-")
        return true;
    for (char c : word) {
        if (c == 'P')
            geometry |= kGeometryPoint;
        else if (c == 'L')
            geometry |= kGeometryLine;
        else if (c == 'A')
            geometry |= kGeometryArea;
        else
            return false;
    }
    return !word.empty();
}

bool ParseType(std::string_view word, EGdbValueType& type) {
    if (word == "N")
        type = EGdbValueType::Number;
    else if (word == "C")
        type = EGdbValueType::Code;
    else if (word == "L")
        type = EGdbValueType::List;
    else if (word == "T")
        type = EGdbValueType::Text;
    else
        return false;
    return true;
}

}  // namespace

ErrorOr<std::unique_ptr<TPv50Dictionary>> TPv50Dictionary::Create(std::string_view name, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Error("cannot open the chart dictionary " + path);
    std::ostringstream text;
    text << file.rdbuf();
    auto dictionary = Parse(name, text.str(), path);
    if (!dictionary)
        return dictionary;
    // The slash stays on the directory: "data/PV50ATTR.DIC" gives "data/", and a path without a
    // slash gives an empty directory.
    size_t slash = path.find_last_of('/');
    std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // The directory is set through the constructor, so a second dictionary is made and takes over
    // the parsed records.
    auto result = std::unique_ptr<TPv50Dictionary>(new TPv50Dictionary(name, directory));
    auto& parsed = *dictionary.Value();
    result->m_classes = std::move(parsed.m_classes);
    result->m_attrs = std::move(parsed.m_attrs);
    result->m_defaults = std::move(parsed.m_defaults);
    // Only the records were moved; the indexes of the new dictionary are still empty.
    result->BuildIndexes();
    return result;
}

ErrorOr<std::unique_ptr<TPv50Dictionary>> TPv50Dictionary::Parse(std::string_view name, std::string_view text,
                                                                 std::string_view origin) {
    auto dictionary = std::unique_ptr<TPv50Dictionary>(new TPv50Dictionary(name, ""));
    size_t lineNumber = 0;
    size_t pos = 0;
    // Marks the codes already defined, to refuse duplicates and to check the DEFAULT records at
    // the end. The size covers every code that ParseUnsigned lets through.
    std::vector<bool> classSeen(kMaxCode + 1), attrSeen(kMaxCode + 1);
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // When the last line has no newline this passes the end of the text, which ends the loop.
        pos = end + 1;
        ++lineNumber;
        auto fail = [&](std::string_view why) {
            return Error(std::string(origin) + ":" + std::to_string(lineNumber) + ": " + std::string(why));
        };
        // A comment needs its semicolon in the first column; after leading blanks it would be read
        // as an unknown record.
        if (line.empty() || line[0] == ';')
            continue;
        if (line.starts_with("TIDEDATA"))
            continue;  // the tide engine's entry
        auto split = SplitRecord(line);
        if (!split)
            return fail(split.ErrorMessage());
        auto& words = split.Value();
        // Catches lines of blanks only, including the carriage return left of an empty line in a
        // CRLF file.
        if (words.empty())
            continue;
        std::string_view keyword = words[0];
        if (keyword == "CLASS") {
            TPv50ClassInfo info;
            uint32_t code, category, priority, flags;
            // The keyword is a word too, so seven fields make eight words.
            if (words.size() != 8)
                return fail("a CLASS record has 7 fields: code source geometry category priority flags \"name\"");
            if (!ParseUnsigned(words[1], code, kMaxCode) || code == 0)
                return fail("bad class code '" + std::string(words[1]) + "'");
            if (classSeen[code])
                return fail("class " + std::to_string(code) + " is defined twice");
            classSeen[code] = true;
            if (!ParseGeometry(words[3], info.Geometry))
                return fail("bad geometry '" + std::string(words[3]) + "' (letters P, L, A or '-')");
            if (!ParseUnsigned(words[4], category, 0xFFFFFFFF) || !ParseUnsigned(words[5], priority, 0xFFFFFFFF) ||
                !ParseUnsigned(words[6], flags, 0xFFFFFFFF))
                return fail("bad category, priority or flags");
            std::string_view source = words[2];
            if (source != "-") {
                // A source is an acronym, with an optional condition after a slash:
                // "BOYSPP/CATSPM=16" gives source BOYSPP, attribute CATSPM and value 16. Without a
                // slash substr takes the whole word.
                size_t slash = source.find('/');
                info.Source = std::string(source.substr(0, slash));
                if (slash != std::string_view::npos) {
                    std::string_view condition = source.substr(slash + 1);
                    size_t equals = condition.find('=');
                    uint32_t value;
                    // An empty attribute name is refused here, and an empty value fails in
                    // ParseUnsigned.
                    if (equals == std::string_view::npos || equals == 0 ||
                        !ParseUnsigned(condition.substr(equals + 1), value, 255))
                        return fail("bad condition '" + std::string(condition) + "' (ATTR=value)");
                    info.ConditionAttr = std::string(condition.substr(0, equals));
                    info.ConditionValue = static_cast<int>(value);
                }
            }
            info.Code = static_cast<uint16_t>(code);
            info.Category = category;
            info.Priority = priority;
            info.Flags = flags;
            info.Name = std::string(words[7]);
            dictionary->m_classes.push_back(std::move(info));
        } else if (keyword == "ATTR") {
            TPv50AttrInfo info;
            uint32_t code;
            if (words.size() != 5)
                return fail("an ATTR record has 4 fields: code source type \"label\"");
            if (!ParseUnsigned(words[1], code, kMaxCode) || code == 0)
                return fail("bad attribute code '" + std::string(words[1]) + "'");
            if (attrSeen[code])
                return fail("attribute " + std::to_string(code) + " is defined twice");
            attrSeen[code] = true;
            if (!ParseType(words[3], info.Type))
                return fail("bad attribute type '" + std::string(words[3]) + "' (N, C, L or T)");
            info.Code = static_cast<uint16_t>(code);
            if (words[2] != "-")
                info.Source = std::string(words[2]);
            info.Label = std::string(words[4]);
            dictionary->m_attrs.push_back(std::move(info));
        } else if (keyword == "VALUE") {
            uint32_t code, value;
            if (words.size() != 4 || !ParseUnsigned(words[1], code, kMaxCode) || !ParseUnsigned(words[2], value, 255))
                return fail("a VALUE record is: attribute value \"text\" (value 0 to 255)");
            // Only the latest ATTR record counts, so comments or CLASS records may stand between
            // it and its values. A value given twice keeps the later text.
            if (dictionary->m_attrs.empty() || dictionary->m_attrs.back().Code != code)
                return fail("a VALUE record must follow its attribute's ATTR record");
            dictionary->m_attrs.back().Values[static_cast<int>(value)] = std::string(words[3]);
        } else if (keyword == "DEFAULT") {
            uint32_t classCode, attrCode;
            if (words.size() != 4 || !ParseUnsigned(words[1], classCode, kMaxCode) ||
                !ParseUnsigned(words[2], attrCode, kMaxCode))
                return fail("a DEFAULT record is: class attribute \"value\"");
            // The codes are not checked yet, because a default may come before the class or
            // attribute it names.
            dictionary->m_defaults.push_back(
                {static_cast<uint16_t>(classCode), static_cast<uint16_t>(attrCode), std::string(words[3])});
        } else {
            return fail("unknown record '" + std::string(keyword) + "'");
        }
    }
    // By now every definition has been read. The error names the codes instead of a line, since
    // the records do not keep their line numbers.
    for (const auto& d : dictionary->m_defaults) {
        if (!classSeen[d.ClassCode] || !attrSeen[d.AttrCode])
            return Error(std::string(origin) + ": DEFAULT names class " + std::to_string(d.ClassCode) +
                         " or attribute " + std::to_string(d.AttrCode) + ", which are not defined");
    }
    if (dictionary->m_classes.empty())
        return Error(std::string(origin) + ": the dictionary defines no class");
    dictionary->BuildIndexes();
    return dictionary;
}

// Builds the indexes from scratch. The maps hold pointers into m_classes and m_attrs, so adding a
// record afterwards could leave them dangling.
void TPv50Dictionary::BuildIndexes() {
    m_classByCode.assign(kMaxCode + 1, -1);
    m_attrByCode.assign(kMaxCode + 1, -1);
    m_classesBySource.clear();
    m_attrBySource.clear();
    for (size_t i = 0; i < m_classes.size(); ++i) {
        m_classByCode[m_classes[i].Code] = static_cast<int32_t>(i);
        if (!m_classes[i].Source.empty())
            m_classesBySource[m_classes[i].Source].push_back(&m_classes[i]);
    }
    // Classes with a condition go before those without, so a caller that takes the first match
    // reaches the general class last. The stable sort keeps file order within both groups.
    for (auto& [source, list] : m_classesBySource)
        std::stable_sort(list.begin(), list.end(), [](const TPv50ClassInfo* a, const TPv50ClassInfo* b) {
            return !a->ConditionAttr.empty() && b->ConditionAttr.empty();
        });
    for (size_t i = 0; i < m_attrs.size(); ++i) {
        m_attrByCode[m_attrs[i].Code] = static_cast<int32_t>(i);
        if (!m_attrs[i].Source.empty())
            m_attrBySource[m_attrs[i].Source] = &m_attrs[i];
    }
}

const TPv50ClassInfo* TPv50Dictionary::FindClass(uint32_t code) const {
    // The range is tested first because the parameter is wider than a code and would index past
    // the table.
    if (code > kMaxCode || m_classByCode[code] < 0)
        return nullptr;
    return &m_classes[m_classByCode[code]];
}

const TPv50AttrInfo* TPv50Dictionary::FindAttr(uint32_t code) const {
    if (code > kMaxCode || m_attrByCode[code] < 0)
        return nullptr;
    return &m_attrs[m_attrByCode[code]];
}

const TPv50AttrInfo* TPv50Dictionary::FindAttrBySource(std::string_view acronym) const {
    // The map's std::less<> comparator lets it search by string_view without building a string.
    auto it = m_attrBySource.find(acronym);
    return it == m_attrBySource.end() ? nullptr : it->second;
}

// The span views the list held in the index and is empty for an unknown acronym.
std::span<const TPv50ClassInfo* const> TPv50Dictionary::ClassesForSource(std::string_view acronym) const {
    auto it = m_classesBySource.find(acronym);
    if (it == m_classesBySource.end())
        return {};
    return it->second;
}

// An unknown attribute also gives an empty text. The view points into the dictionary and must not
// outlive it.
std::string_view TPv50Dictionary::ValueText(uint32_t attrCode, int value) const {
    const TPv50AttrInfo* attr = FindAttr(attrCode);
    if (!attr)
        return {};
    auto it = attr->Values.find(value);
    return it == attr->Values.end() ? std::string_view() : std::string_view(it->second);
}

uint32_t TPv50Dictionary::GetPriority(uint32_t classCode) const {
    const TPv50ClassInfo* info = FindClass(classCode);
    return info ? info->Priority : 0;
}
