/*
 * Holds INI text as a list of classified lines and does its lookups and edits on that list. A
 * lookup goes from a section name to the index of its header, then searches only the lines up to
 * the next header, so the first match wins. Edits replace, insert or erase entries, and Text()
 * joins the entries again. Indexes hold only until the next insert or erase, so each edit looks up
 * its own.
 */
#include "platform/win32/kernel/ProfileFile.h"

namespace {

constexpr std::size_t npos = std::string::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's text, which must outlive it. A CR is cut only at the end,
// where a second one before a line end can remain.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Windows-1252 lower case: ASCII letters and the accented capitals 0xC0-0xDE except 0xD7 (the
// multiplication sign); 0x8A, 0x8C, 0x8E and 0x9F pair with 0x9A, 0x9C, 0x9E and 0xFF.
unsigned char Lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

} // namespace

bool ProfileNamesEqual(std::string_view a, std::string_view b) {
    // Lower maps one byte to one byte, so names of different lengths cannot match.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(static_cast<unsigned char>(a[i])) != Lower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The name is copied and valueStart is an offset, not a view, so a Line stays valid when the
// vector moves it.
ProfileFile::Line ProfileFile::Classify(std::string text) {
    Line line;
    line.text = std::move(text);
    std::string_view view = Trimmed(line.text);
    if (view.empty() || view.front() == ';')
        return line;
    if (view.front() == '[') {
        std::string_view inside = view.substr(1);
        // Without a ']' the position is npos and substr takes the whole rest, so "[Main" still
        // opens the section Main. Text after the ']' is ignored.
        std::size_t close = inside.find(']');
        line.kind = Kind::Section;
        line.name = std::string(Trimmed(inside.substr(0, close)));
        return line;
    }
    // Searched in the untrimmed text, because valueStart counts from its beginning: " Size = 12"
    // gives the name "Size" and valueStart 7.
    std::size_t equals = line.text.find('=');
    if (equals == npos)
        return line;
    line.kind = Kind::Key;
    line.name = std::string(Trimmed(std::string_view(line.text).substr(0, equals)));
    line.valueStart = equals + 1;
    return line;
}

ProfileFile ProfileFile::Parse(std::string_view text) {
    ProfileFile file;
    bool firstEnd = true;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        bool crlf = !raw.empty() && raw.back() == '\r';
        if (crlf)
            raw.remove_suffix(1);
        // Only the first line that has an end decides m_crlf; text without a line feed keeps the
        // default.
        if (end != npos && firstEnd) {
            file.m_crlf = crlf;
            firstEnd = false;
        }
        file.m_lines.push_back(Classify(std::string(raw)));
        if (end == npos)
            break;
        // A line end at the very end leaves the text empty and stops the loop, so "a=1\n" is one
        // line, not two.
        text.remove_prefix(end + 1);
    }
    return file;
}

std::size_t ProfileFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::Section && ProfileNamesEqual(m_lines[i].name, section))
            return i;
    return npos;
}

// For the last section this is the number of lines, which is also a valid insert position.
std::size_t ProfileFile::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return i;
}

// The header must be a real index: npos + 1 wraps to 0 and would search the lines above the first
// section.
std::size_t ProfileFile::FindKey(std::size_t header, std::string_view key) const {
    std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Kind::Key && ProfileNamesEqual(m_lines[i].name, key))
            return i;
    return npos;
}

std::optional<std::string> ProfileFile::Value(std::string_view section, std::string_view key) const {
    std::size_t header = FindSection(section);
    if (header == npos)
        return std::nullopt;
    std::size_t at = FindKey(header, key);
    if (at == npos)
        return std::nullopt;
    std::string_view value = Trimmed(std::string_view(m_lines[at].text).substr(m_lines[at].valueStart));
    // The size test keeps a lone quote from counting as its own partner: a value of one " stays as
    // it is, while "" becomes empty.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::vector<std::string> ProfileFile::SectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : m_lines) {
        if (line.kind != Kind::Section)
            continue;
        bool seen = false;
        // The comparison ignores case, so [Main] followed by [MAIN] is listed once, as Main.
        for (const std::string& name : names)
            seen = seen || ProfileNamesEqual(name, line.name);
        if (!seen)
            names.push_back(line.name);
    }
    return names;
}

std::vector<std::string> ProfileFile::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    std::size_t header = FindSection(section);
    if (header == npos)
        return names;
    std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (m_lines[i].kind != Kind::Key)
            continue;
        bool seen = false;
        for (const std::string& name : names)
            seen = seen || ProfileNamesEqual(name, m_lines[i].name);
        if (!seen)
            names.push_back(m_lines[i].name);
    }
    return names;
}

std::optional<std::vector<std::string>> ProfileFile::SectionLines(std::string_view section) const {
    std::size_t header = FindSection(section);
    if (header == npos)
        return std::nullopt;
    std::vector<std::string> lines;
    std::size_t end = SectionEnd(header);
    // Lines are rebuilt from the trimmed name and value, so " Size = 12" comes out as "Size=12".
    for (std::size_t i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Kind::Key)
            lines.push_back(m_lines[i].name + "=" +
                            std::string(Trimmed(std::string_view(m_lines[i].text).substr(m_lines[i].valueStart))));
    return lines;
}

std::size_t ProfileFile::InsertionPoint(std::size_t header) const {
    std::size_t at = SectionEnd(header);
    // Steps back over the blank lines that separate this section from the next. With the header at
    // 0, a key at 1, a blank at 2 and the next header at 3, the result is 2. It never goes above
    // the line after the header.
    while (at > header + 1 && Trimmed(m_lines[at - 1].text).empty())
        --at;
    return at;
}

// The new header is the last line, so its section starts empty and its index can be used at once.
std::size_t ProfileFile::AppendSection(std::string_view section) {
    m_lines.push_back(Classify("[" + std::string(section) + "]"));
    return m_lines.size() - 1;
}

void ProfileFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    std::size_t header = FindSection(section);
    if (header == npos)
        header = AppendSection(section);
    // Classifying the joined text keeps name and valueStart in step with it. A replaced line loses
    // its old spacing and spelling.
    Line line = Classify(std::string(key) + "=" + std::string(value));
    std::size_t at = FindKey(header, key);
    if (at != npos)
        m_lines[at] = std::move(line);
    else
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(InsertionPoint(header)), std::move(line));
}

bool ProfileFile::DeleteKey(std::string_view section, std::string_view key) {
    std::size_t header = FindSection(section);
    if (header == npos)
        return false;
    std::size_t at = FindKey(header, key);
    if (at == npos)
        return false;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

bool ProfileFile::DeleteSection(std::string_view section) {
    std::size_t header = FindSection(section);
    if (header == npos)
        return false;
    // The range runs to the next header, so comments and blank lines inside the section go too.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(header),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
    return true;
}

void ProfileFile::ReplaceSection(std::string_view section, const std::vector<std::string>& lines) {
    std::size_t header = FindSection(section);
    if (header == npos)
        header = AppendSection(section);
    std::size_t end = SectionEnd(header);
    // Goes backwards so that an erase does not shift lines still to be visited. The last index
    // visited is header + 1, so the header stays, as do comments and blank lines.
    for (std::size_t i = end; i-- > header + 1;)
        if (m_lines[i].kind == Kind::Key)
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
    // Must be computed after the erasing, which moves the end of the section.
    std::size_t at = InsertionPoint(header);
    for (const std::string& text : lines)
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at++), Classify(text));
}

std::string ProfileFile::Text() const {
    std::string text;
    const char* end = m_crlf ? "\r\n" : "\n";
    for (const Line& line : m_lines) {
        text += line.text;
        // The last line gets an end too, even when the parsed text had none.
        text += end;
    }
    return text;
}
