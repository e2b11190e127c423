/*
 * Lays out text in a rectangle, then either measures or draws it. DrawText cuts the text into
 * paragraphs, StripPrefixes takes out the '&' marks, Wrap breaks paragraphs into lines and
 * Ellipsize shortens lines that are still too wide. Every width comes from one Measurer, so
 * wrapping, alignment and underlining agree on how tabs count. The order matters: prefixes must be
 * gone before anything is measured, and wrapping must come before the ellipsis.
 */
#include "platform/win32/gdi/DrawText.h"

#include "platform/win32/gdi/Brushes.h"
#include "platform/win32/gdi/Clipping.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Rectangles.h"
#include "platform/win32/gdi/Text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A line ready for output. underline counts within text after the prefixes are removed, so a step
// that cuts text must shift or clear it.
struct Line {
    std::string text;
    int underline = -1; // index of the prefixed character, or -1
};

// Measures with the font currently selected into hdc, using the same tab setting as the drawing
// loop.
struct Measurer {
    HDC hdc;
    bool expandTabs;
    int tabChars;
    int Width(const std::string& s) const {
        if (s.empty())
            return 0;
        if (expandTabs) {
            TEXTMETRICA tm{};
            GetTextMetrics(hdc, &tm);
            // The tab stop is a number of average characters: 8 at a width of 7 gives 56. The
            // lower bound of 1 keeps the stop above zero.
            INT stop = tabChars * std::max<LONG>(1, tm.tmAveCharWidth);
            // The low word of the result is the width, the high word the height.
            return LOWORD(GetTabbedTextExtent(hdc, s.data(), static_cast<int>(s.size()), 1, &stop));
        }
        SIZE size{};
        GetTextExtentPoint32(hdc, s.data(), static_cast<int>(s.size()), &size);
        return size.cx;
    }
};

// Removes '&' prefixes: "&&" stands for '&', "&x" underlines x.
Line StripPrefixes(const std::string& raw, bool noPrefix) {
    Line line;
    if (noPrefix) {
        line.text = raw;
        return line;
    }
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // "Save &As" becomes "Save As" with underline 5, and "R&&D" becomes "R&D" with none. If
        // several characters are marked, the last one wins.
        if (raw[i] == '&' && i + 1 < raw.size()) {
            ++i;
            if (raw[i] != '&')
                line.underline = static_cast<int>(line.text.size());
        } else if (raw[i] == '&') {
            // A single '&' at the very end has nothing to mark and is dropped.
            continue;
        }
        line.text += raw[i];
    }
    return line;
}

// Splits one paragraph into lines no wider than `width`, breaking after blanks; a word wider
// than the rectangle stays whole on its own line.
void Wrap(const Line& paragraph, int width, const Measurer& measure, std::vector<Line>& out) {
    const std::string& s = paragraph.text;
    std::size_t start = 0;
    // The second condition lets an empty paragraph in once, so that a blank line still takes up a
    // line's height.
    while (start < s.size() || (start == 0 && s.empty())) {
        if (s.empty()) {
            out.push_back(paragraph);
            return;
        }
        // lastBreak stays unset until one word is accepted. The first word is thus taken whatever
        // its width, which keeps the loop moving forward.
        std::size_t end = start, lastBreak = std::string::npos;
        while (end < s.size()) {
            std::size_t next = end;
            while (next < s.size() && s[next] != ' ')
                ++next;
            // The word is measured without the blanks after it, so trailing blanks never force a
            // break. If "one two" fits but "one two three" does not, the cut is at 8, the shown
            // text ends at 7 and the next line starts with "three".
            if (measure.Width(s.substr(start, next - start)) > width && lastBreak != std::string::npos)
                break;
            while (next < s.size() && s[next] == ' ')
                ++next;
            lastBreak = next;
            end = next;
        }
        std::size_t cut = lastBreak == std::string::npos ? s.size() : lastBreak;
        Line line;
        std::size_t shown = cut;
        while (shown > start && s[shown - 1] == ' ')
            --shown;
        line.text = s.substr(start, shown - start);
        // The underline goes to the line that shows its character, counted from that line's start.
        if (paragraph.underline >= static_cast<int>(start) && paragraph.underline < static_cast<int>(shown))
            line.underline = paragraph.underline - static_cast<int>(start);
        out.push_back(std::move(line));
        start = cut;
    }
}

// Drops characters from the end until the rest fits together with the dots. If nothing fits, the
// line becomes "..." alone, even when that is too wide.
void Ellipsize(Line& line, int width, const Measurer& measure) {
    if (measure.Width(line.text) <= width)
        return;
    std::string base = line.text;
    while (!base.empty() && measure.Width(base + "...") > width)
        base.pop_back();
    line.text = base + "...";
    // The marked character was cut off, so its underline must go too.
    if (line.underline >= static_cast<int>(base.size()))
        line.underline = -1;
}

} // namespace

int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
    if (!text || !rect)
        return 0;
    TEXTMETRICA tm{};
    if (!GetTextMetrics(hdc, &tm))
        return 0;
    std::string all(text, count < 0 ? std::strlen(text) : static_cast<std::size_t>(count));
    const int tabChars = (format & DT_TABSTOP) ? std::max<int>(1, (format >> 8) & 0xFF) : 8;
    // With DT_TABSTOP, bits 8 to 15 hold the tab size and overlap flags such as DT_NOCLIP and
    // DT_CALCRECT. They must be cleared before those flags are tested: 0x0480 means a tab size of
    // 4, not DT_CALCRECT.
    if (format & DT_TABSTOP)
        format &= ~0xFF00u;
    const Measurer measure{hdc, (format & DT_EXPANDTABS) != 0, tabChars};
    const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    const int width = rect->right - rect->left;

    std::vector<Line> lines;
    std::vector<std::string> paragraphs;
    // In single-line mode, line breaks remain in the text as ordinary characters.
    if (format & DT_SINGLELINE) {
        paragraphs.push_back(all);
    } else {
        std::string current;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i] == '\r' || all[i] == '\n') {
                paragraphs.push_back(current);
                current.clear();
                // "\r\n" counts as one break, while a lone '\r' or '\n' also ends a paragraph.
                if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n')
                    ++i;
            } else {
                current += all[i];
            }
        }
        // Text that ends in a line break gets an empty last paragraph, which adds one line to the
        // height.
        paragraphs.push_back(current);
    }
    for (const std::string& p : paragraphs) {
        Line stripped = StripPrefixes(p, format & DT_NOPREFIX);
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
            Wrap(stripped, width, measure, lines);
        else
            lines.push_back(std::move(stripped));
    }
    // After wrapping, this affects only lines that could not be broken, such as one overlong word.
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
        for (Line& line : lines)
            Ellipsize(line, width, measure);

    const int height = static_cast<int>(lines.size()) * lineHeight;
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, measure.Width(line.text));
        // Wrapped text keeps the given width unless a word sticks out beyond it; other text sets
        // the width to its widest line.
        if (!(format & DT_WORDBREAK) || widest > width || (format & DT_SINGLELINE))
            rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - lineHeight;
    }
    // x and y below are the top-left corner of each line, so the DC's own alignment is replaced
    // and put back at the end.
    const UINT oldAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP);
    const UINT clip = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    for (const Line& line : lines) {
        const int lineWidth = measure.Width(line.text);
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (width - lineWidth) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - lineWidth;
        if (measure.expandTabs) {
            TEXTMETRICA metrics{};
            GetTextMetrics(hdc, &metrics);
            // Must match the stop in Measurer::Width, or the aligned x would not fit the drawn
            // width.
            INT stop = tabChars * std::max<LONG>(1, metrics.tmAveCharWidth);
            if (clip) {
                // Tabbed output has no clip rectangle of its own: clip the DC for it.
                int saved = SaveDC(hdc);
                IntersectClipRect(hdc, rect->left, rect->top, rect->right, rect->bottom);
                TabbedTextOut(hdc, x, y, line.text.data(), static_cast<int>(line.text.size()), 1, &stop, x);
                RestoreDC(hdc, saved);
            } else {
                TabbedTextOut(hdc, x, y, line.text.data(), static_cast<int>(line.text.size()), 1, &stop, x);
            }
        } else {
            ExtTextOut(hdc, x, y, clip, rect, line.text.data(), static_cast<UINT>(line.text.size()), nullptr);
        }
        if (line.underline >= 0 && !(format & DT_HIDEPREFIX)) {
            // The width of the text before the marked character gives the start of the bar, which
            // is one unit high and lies just below the baseline.
            int before = measure.Width(line.text.substr(0, static_cast<std::size_t>(line.underline)));
            int glyph = measure.Width(line.text.substr(static_cast<std::size_t>(line.underline), 1));
            HBRUSH ink = CreateSolidBrush(GetTextColor(hdc));
            RECT bar{x + before, y + tm.tmAscent + 1, x + before + glyph, y + tm.tmAscent + 2};
            // FillRect takes no clip rectangle, so the bar is trimmed by hand.
            if (clip) {
                bar.left = std::max(bar.left, rect->left);
                bar.right = std::min(bar.right, rect->right);
                bar.bottom = std::min(bar.bottom, rect->bottom);
            }
            FillRect(hdc, &bar, ink);
            DeleteObject(ink);
        }
        y += lineHeight;
    }
    SetTextAlign(hdc, oldAlign);
    // Includes the offset from vertical placement: the 16 high line centred in 20 returns 18.
    return y - rect->top;
}
