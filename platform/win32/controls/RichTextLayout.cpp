/*
 * Turns the paragraphs of a read document into placed lines of text, collected in one
 * RichTextLayout whose height and width grow as lines are closed. Each paragraph gets its own
 * ParagraphBuilder, which takes the runs in order, cuts them into words, blanks, tabs and breaks,
 * and gathers pieces in one open line. Closing that line settles its height and baseline, since
 * only then are all the formats on it known. SetFormat must come before Finish, or a paragraph
 * without runs would take its height from a default format.
 */
#include "platform/win32/controls/RichTextLayout.h"

#include <algorithm>

namespace {

// The product is formed in 64 bits so that a large indent cannot overflow before the division. The
// result is cut toward zero: at 96 pixels per inch, 720 twips give 48 and -360 give -24.
int TwipsToPixels(int twips, int pixelsPerInch) {
    return static_cast<int>(static_cast<long long>(twips) * pixelsPerInch / 1440);
}

// Builds the lines of one paragraph, breaking them where a word would pass the wrap width.
class ParagraphBuilder {
public:
    ParagraphBuilder(const RtfDocument& document, const RtfParagraph& paragraph, RichTextMeasure& measure,
                     int wrapWidth, int pixelsPerInch, RichTextLayout& layout)
        : m_document(document), m_paragraph(paragraph), m_measure(measure), m_wrap(wrapWidth),
          m_ppi(pixelsPerInch), m_layout(layout) {
        m_left = std::max(0, TwipsToPixels(paragraph.leftIndentTwips, pixelsPerInch));
        // Only the first line uses the first-line indent; BreakLine starts the others at m_left.
        // With a left indent of 48 pixels and a first indent of -72, the sum of -24 is raised to
        // 0.
        StartLine(std::max(0, m_left + TwipsToPixels(paragraph.firstIndentTwips, pixelsPerInch)));
    }

    void Run(const RtfRun& run) {
        m_format = run.format;
        std::size_t at = 0;
        const std::string& text = run.text;
        while (at < text.size()) {
            char c = text[at];
            if (c == '\n') {
                BreakLine();
                ++at;
            } else if (c == '\t') {
                Tab();
                ++at;
            } else {
                // A word with the blanks that follow it moves to the next line as one.
                std::size_t end = at;
                // When the text starts with blanks the word is empty and only the blanks are
                // taken. One of the two is never empty here, so the loop moves on.
                while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n')
                    ++end;
                std::size_t blanksEnd = end;
                while (blanksEnd < text.size() && text[blanksEnd] == ' ')
                    ++blanksEnd;
                Word(std::string_view(text).substr(at, end - at), std::string_view(text).substr(end, blanksEnd - end));
                at = blanksEnd;
            }
        }
    }

    void Finish() {
        if (m_line.pieces.empty())
            NoteFormat(m_format); // an empty paragraph keeps the height of its format
        EndLine();
    }

    void SetFormat(const RtfCharFormat& format) { m_format = format; }

private:
    // Clearing m_joins matters: Place would otherwise ask an empty line for its last piece.
    void StartLine(int x) {
        m_line = RichTextLine{};
        m_x = x;
        m_joins = false;
        m_ascent = 0;
        m_descent = 0;
    }

    void NoteFormat(const RtfCharFormat& format) {
        m_ascent = std::max(m_ascent, m_measure.Ascent(format));
        m_descent = std::max(m_descent, m_measure.Descent(format));
    }

    // Moves the open line into the layout, so StartLine must run before more text is placed.
    void EndLine() {
        m_line.top = m_layout.height;
        m_line.baseline = m_ascent;
        m_line.height = m_ascent + m_descent;
        m_line.width = m_x;
        m_layout.height += m_line.height;
        m_layout.width = std::max(m_layout.width, m_line.width);
        m_layout.lines.push_back(std::move(m_line));
    }

    void BreakLine() {
        if (m_line.pieces.empty())
            NoteFormat(m_format);
        EndLine();
        StartLine(m_left);
    }

    void Place(std::string_view text, int width) {
        NoteFormat(m_format);
        auto& pieces = m_line.pieces;
        if (m_joins && pieces.back().format == m_format)
            pieces.back().text.append(text);
        else
            pieces.push_back({m_x, std::string(text), m_format});
        m_x += width;
        m_joins = true;
    }

    // Text may end exactly at the wrap width: at x 80, a width of 20 fits in 100.
    bool Fits(int width) const { return m_wrap <= 0 || m_x + width <= m_wrap; }

    void Word(std::string_view word, std::string_view blanks) {
        int wordWidth = m_measure.TextWidth(m_format, word);
        if (!Fits(wordWidth) && !m_line.pieces.empty())
            BreakLine();
        // A word longer than a whole line is cut where it must be.
        while (!Fits(wordWidth) && word.size() > 1) {
            // At least one character is kept, so even a very narrow window makes progress. With
            // characters 10 wide, a wrap width of 35 and no indent, a word of 8 is cut into 3, 3
            // and 2.
            std::size_t keep = 1;
            while (keep < word.size() && Fits(m_measure.TextWidth(m_format, word.substr(0, keep + 1))))
                ++keep;
            Place(word.substr(0, keep), m_measure.TextWidth(m_format, word.substr(0, keep)));
            word.remove_prefix(keep);
            BreakLine();
            wordWidth = m_measure.TextWidth(m_format, word);
        }
        if (!word.empty())
            Place(word, wordWidth);
        if (!blanks.empty())
            Place(blanks, m_measure.TextWidth(m_format, blanks)); // blanks may hang past the edge
    }

    // Takes the first listed stop to the right of m_x, then falls back on even steps from the left
    // edge of the text area. With a step of 48, both x 96 and x 100 lead to 144. The step is at
    // least 1 to keep the division valid.
    int NextTabStop() const {
        for (int twips : m_paragraph.tabStopsTwips) {
            int x = TwipsToPixels(twips, m_ppi);
            if (x > m_x)
                return x;
        }
        int step = std::max(1, TwipsToPixels(m_document.defaultTabTwips > 0 ? m_document.defaultTabTwips : 720, m_ppi));
        return (m_x / step + 1) * step;
    }

    void Tab() {
        int stop = NextTabStop();
        if (!Fits(stop - m_x) && !m_line.pieces.empty()) {
            BreakLine();
            return;
        }
        NoteFormat(m_format);
        m_x = stop;
        // The gap is not stored as text, so what follows must open a new piece at the stop.
        m_joins = false;
    }

    const RtfDocument& m_document;
    const RtfParagraph& m_paragraph;
    RichTextMeasure& m_measure;
    int m_wrap;
    int m_ppi;
    RichTextLayout& m_layout;
    int m_left = 0;
    RichTextLine m_line;
    int m_x = 0;
    bool m_joins = false; // the next text continues the last piece
    int m_ascent = 0;
    int m_descent = 0;
    RtfCharFormat m_format;
};

} // namespace

RichTextLayout LayOutRichText(const RtfDocument& document, RichTextMeasure& measure, int wrapWidth,
                              int pixelsPerInch) {
    RichTextLayout layout;
    // Kept across paragraphs: one without runs takes the first format of the nearest earlier
    // paragraph that has runs.
    RtfCharFormat format;
    for (const auto& paragraph : document.paragraphs) {
        ParagraphBuilder builder(document, paragraph, measure, wrapWidth, pixelsPerInch, layout);
        if (!paragraph.runs.empty())
            format = paragraph.runs.front().format;
        builder.SetFormat(format);
        for (const auto& run : paragraph.runs)
            builder.Run(run);
        builder.Finish();
    }
    return layout;
}
