// The text of one INI file, line by line, as the profile functions read and rewrite it.
//
// Form: "[name]" opens a section; "key=value" lines belong to the section above them; lines
// starting with ';', blank lines and other lines are kept but hold nothing. Names compare
// without case (ASCII and the Windows-1252 letters). A key's value is the text after the first
// '=', trimmed of blanks and tabs, with one pair of matching surrounding quotes (" or ')
// removed. When a section or a key appears twice, the first one counts. Lines may end in CR LF
// or LF, the last one may have no end; bytes are Windows-1252 and pass through unchanged.
//
// Edits keep every other line, comment and the order of the file as they were.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProfileFile {
public:
    static ProfileFile Parse(std::string_view text);

    // The value of a key, or nothing when the section or the key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // Section names in file order, each once (the first spelling).
    std::vector<std::string> SectionNames() const;
    // Key names of the first section of that name, in file order, each once.
    std::vector<std::string> KeyNames(std::string_view section) const;
    // The "key=value" lines of a section (values trimmed, quotes kept), or nothing when missing.
    std::optional<std::vector<std::string>> SectionLines(std::string_view section) const;

    // Sets a key, creating the section at the end of the file and the key after the section's
    // last key; an existing key line is replaced where it stands.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Each returns whether the file changed.
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);
    // Replaces the section's key lines by the given "key=value" lines (creating the section).
    void ReplaceSection(std::string_view section, const std::vector<std::string>& lines);

    // The file's text, every line ended the way the file ended its first line (CR LF for a new
    // file).
    std::string Text() const;

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string text; // without its line end
        Kind kind = Kind::Other;
        std::string name; // section or key name, trimmed
        std::size_t valueStart = 0;
    };

    static Line Classify(std::string text);
    // Index of the first header of the section, or npos.
    std::size_t FindSection(std::string_view section) const;
    // One past the last line of the section that starts at `header`.
    std::size_t SectionEnd(std::size_t header) const;
    std::size_t FindKey(std::size_t header, std::string_view key) const;
    // Where a new key line of the section goes: after its last non-blank line.
    std::size_t InsertionPoint(std::size_t header) const;
    std::size_t AppendSection(std::string_view section);

    std::vector<Line> m_lines;
    bool m_crlf = true;
};

// Names as the profile functions compare them.
bool ProfileNamesEqual(std::string_view a, std::string_view b);
