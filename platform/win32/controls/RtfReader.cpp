/*
 * Reads rich text in one forward pass and builds an RtfDocument from it. Read hands braces to the
 * group stack, backslashes to ControlWord and other characters to Character, which sends them to
 * the text, a font name or the colour table as the current group's destination says. Opening a
 * group copies the character format and destination, and closing it brings the former ones back.
 * Text is added to the last paragraph in the document, so there must be one from the start.
 */
#include "platform/win32/controls/RtfReader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// Deeper nesting is kept at this depth: nothing the system writes comes near it.
constexpr int kMaxGroupDepth = 64;
// Parameters are clamped so that sizes and indents stay far from overflow.
constexpr long kMaxParameter = 1'000'000;
// Each \tx copies the whole list into the open paragraph, so its length is bounded; further stops
// are ignored.
constexpr std::size_t kMaxTabStops = 64;

// Tells Character where text goes. Nested groups inherit it, so everything inside a skipped group
// is skipped too.
enum class Destination { Text, FontTable, ColourTable, Skip };

struct GroupState {
    RtfCharFormat format;
    Destination destination = Destination::Text;
};

// The indents and tab stops in force. They pass to each new paragraph until \pard clears them or
// new values come.
struct ParagraphFormat {
    int leftIndentTwips = 0;
    int firstIndentTwips = 0;
    std::vector<int> tabStopsTwips;
};

// Serves for one Read, which moves the document out. The text is only viewed, so it must stay
// alive until then.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    RtfDocument Read() {
        m_document.paragraphs.emplace_back();
        while (m_at < m_text.size()) {
            char c = m_text[m_at++];
            switch (c) {
            case '{': OpenGroup(); break;
            case '}': CloseGroup(); break;
            case '\\': ControlWord(); break;
            case '\r':
            case '\n': break;
            default: Character(c); break;
            }
        }
        // Input that stops inside the font table may leave a name pending.
        FinishFontName();
        // The last paragraph is kept only when it holds something.
        if (m_document.paragraphs.size() > 1 && m_document.paragraphs.back().runs.empty())
            m_document.paragraphs.pop_back();
        return std::move(m_document);
    }

private:
    GroupState& State() { return m_stack.back(); }

    void OpenGroup() {
        // Groups beyond the limit are only counted, so that their closing braces do not pop the
        // wrong state. The base state fills one place: of 66 opening braces, 63 push a state and 3
        // are counted, and the first 3 closing braces just lower the count.
        if (m_stack.size() >= kMaxGroupDepth) {
            ++m_excessDepth;
            return;
        }
        m_stack.push_back(m_stack.back());
        // "{\*\name ...}" is a destination a reader may ignore.
        if (m_text.substr(m_at, 2) == "\\*")
            State().destination = Destination::Skip;
    }

    void CloseGroup() {
        if (m_excessDepth > 0) {
            --m_excessDepth;
            return;
        }
        // An entry without its ';' ends with the group.
        if (State().destination == Destination::FontTable)
            FinishFontName();
        // The base state stays even when there are too many closing braces, because State() needs
        // an entry.
        if (m_stack.size() > 1)
            m_stack.pop_back();
    }

    void ControlWord() {
        if (m_at >= m_text.size())
            return;
        char c = m_text[m_at];
        // A symbol is a single character with no parameter or delimiting blank. The cast is needed
        // because isalpha is undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_at;
            switch (c) {
            case '\\':
            case '{':
            case '}': Character(c); break;
            case '\'': HexEscape(); break;
            case '~': Character(' '); break;
            case '\r':
            // After a backslash and "\r\n", the '\r' makes the paragraph and Read drops the '\n',
            // so only one is made.
            case '\n': Paragraph(); break;
            default: break; // \* and other symbols
            }
            return;
        }
        std::size_t start = m_at;
        while (m_at < m_text.size() && std::isalpha(static_cast<unsigned char>(m_text[m_at])) && m_at - start < 32)
            ++m_at;
        std::string_view word = m_text.substr(start, m_at - start);
        bool hasParameter = false;
        long parameter = 0;
        bool negative = false;
        if (m_at < m_text.size() && m_text[m_at] == '-') {
            negative = true;
            ++m_at;
        }
        while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at]))) {
            hasParameter = true;
            // Clamping at every digit keeps the product small enough for a 32-bit long: 99999999
            // ends as 1000000.
            parameter = std::min(parameter * 10 + (m_text[m_at] - '0'), kMaxParameter);
            ++m_at;
        }
        if (negative)
            parameter = -parameter;
        // One blank belongs to the control word; a second one is text, so "\b  x" yields " x".
        if (m_at < m_text.size() && m_text[m_at] == ' ')
            ++m_at;
        Apply(word, hasParameter, static_cast<int>(parameter));
    }

    // The order of the tests matters. Words that set a destination come first, and after them the
    // colour table takes every other word, so character and paragraph formats do not change inside
    // it.
    void Apply(std::string_view word, bool hasParameter, int parameter) {
        GroupState& state = State();
        RtfCharFormat& format = state.format;
        // \b and \b1 switch on, \b0 switches off.
        bool on = !hasParameter || parameter != 0;
        if (word == "fonttbl") {
            state.destination = Destination::FontTable;
        } else if (word == "colortbl") {
            state.destination = Destination::ColourTable;
            m_colour = 0;
            m_colourSet = false;
        } else if (word == "stylesheet" || word == "info" || word == "pict" || word == "header" || word == "footer" ||
                   word == "object") {
            state.destination = Destination::Skip;
        } else if (state.destination == Destination::ColourTable) {
            // Each component replaces its own byte, with red lowest as in a COLORREF: red 255,
            // green 128 and blue 0 give 0x0080FF.
            int value = std::clamp(parameter, 0, 255);
            if (word == "red")
                m_colour = (m_colour & 0xFFFF00) | value, m_colourSet = true;
            else if (word == "green")
                m_colour = (m_colour & 0xFF00FF) | (value << 8), m_colourSet = true;
            else if (word == "blue")
                m_colour = (m_colour & 0x00FFFF) | (value << 16), m_colourSet = true;
        } else if (word == "f") {
            if (state.destination == Destination::FontTable) {
                // A new number also ends a previous name that had no ';'.
                FinishFontName();
                m_fontNumber = parameter;
                m_inFont = true;
            } else {
                format.font = parameter;
            }
        } else if (word == "deff") {
            m_document.defaultFont = parameter;
            // Also set on the current group, so that text before any \plain or \f has the default
            // font.
            format.font = parameter;
        } else if (word == "deftab") {
            if (parameter > 0)
                m_document.defaultTabTwips = parameter;
        } else if (word == "plain") {
            format = RtfCharFormat{};
            format.font = m_document.defaultFont;
        } else if (word == "pard") {
            m_paragraph = ParagraphFormat{};
            ApplyParagraphFormat();
        } else if (word == "b") {
            format.bold = on;
        } else if (word == "i") {
            format.italic = on;
        } else if (word == "ul") {
            format.underline = on;
        } else if (word == "ulnone") {
            format.underline = false;
        } else if (word == "fs") {
            if (parameter > 0)
                format.sizeHalfPoints = parameter;
        } else if (word == "cf") {
            format.colour = std::max(parameter, 0);
        } else if (word == "li") {
            m_paragraph.leftIndentTwips = parameter;
            ApplyParagraphFormat();
        } else if (word == "fi") {
            m_paragraph.firstIndentTwips = parameter;
            ApplyParagraphFormat();
        } else if (word == "tx") {
            if (m_paragraph.tabStopsTwips.size() < kMaxTabStops && parameter > 0)
                m_paragraph.tabStopsTwips.push_back(parameter);
            ApplyParagraphFormat();
        } else if (word == "par") {
            Paragraph();
        } else if (word == "line") {
            // Breaks and tabs go through Character so that they carry the current format and
            // vanish in skipped groups.
            Character('\n');
        } else if (word == "tab") {
            Character('\t');
        }
    }

    // Turns two hex digits into one byte, stored without any code page conversion: \'e9 gives 14 *
    // 16 + 9 = 233. If a digit is missing, no character is added.
    void HexEscape() {
        int value = 0;
        for (int i = 0; i < 2; ++i) {
            if (m_at >= m_text.size() || !std::isxdigit(static_cast<unsigned char>(m_text[m_at])))
                return;
            char h = m_text[m_at++];
            value = value * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : std::tolower(h) - 'a' + 10);
        }
        Character(static_cast<char>(value));
    }

    void Character(char c) {
        GroupState& state = State();
        if (state.destination == Destination::FontTable) {
            if (c == ';')
                FinishFontName();
            else if (m_inFont)
                m_fontName.push_back(c);
            return;
        }
        if (state.destination == Destination::ColourTable) {
            if (c == ';') {
                // An entry without components still takes a place, which keeps \cf numbers in
                // step: in ";\red255;" entry 0 is 0 and entry 1 is red.
                m_document.colours.push_back(m_colourSet ? static_cast<COLORREF>(m_colour) : 0);
                m_colour = 0;
                m_colourSet = false;
            }
            return;
        }
        if (state.destination == Destination::Skip)
            return;
        std::vector<RtfRun>& runs = m_document.paragraphs.back().runs;
        // A run grows while the format stays equal in all its fields; only a real change starts
        // another.
        if (runs.empty() || !(runs.back().format == state.format))
            runs.push_back(RtfRun{{}, state.format});
        runs.back().text.push_back(c);
    }

    // A paragraph's format is the one in force when its first text came, and stays current
    // while it is empty.
    void ApplyParagraphFormat() {
        RtfParagraph& paragraph = m_document.paragraphs.back();
        if (!paragraph.runs.empty())
            return;
        paragraph.leftIndentTwips = m_paragraph.leftIndentTwips;
        paragraph.firstIndentTwips = m_paragraph.firstIndentTwips;
        paragraph.tabStopsTwips = m_paragraph.tabStopsTwips;
    }

    void Paragraph() {
        if (State().destination != Destination::Text)
            return;
        m_document.paragraphs.emplace_back();
        ApplyParagraphFormat();
    }

    // Called at a ';', at the next \f, at the end of a group and at the end of input. m_inFont
    // lets only the first of these store the font, so "{\f0 Arial;}" gives one entry.
    void FinishFontName() {
        if (!m_inFont)
            return;
        while (!m_fontName.empty() && m_fontName.back() == ' ')
            m_fontName.pop_back();
        m_document.fonts.push_back(RtfFont{m_fontNumber, m_fontName});
        m_fontName.clear();
        m_inFont = false;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::vector<GroupState> m_stack{GroupState{}};
    int m_excessDepth = 0;
    RtfDocument m_document;
    ParagraphFormat m_paragraph;
    int m_fontNumber = 0;
    std::string m_fontName;
    bool m_inFont = false;
    int m_colour = 0;
    bool m_colourSet = false;
};

} // namespace

// If a number occurs twice, the first entry wins.
std::string RtfDocument::FontName(int number) const {
    for (const RtfFont& font : fonts)
        if (font.number == number)
            return font.name;
    return {};
}

// The result owns its strings, so the caller may release the text afterwards.
RtfDocument ReadRtf(std::string_view text) { return Reader(text).Read(); }
