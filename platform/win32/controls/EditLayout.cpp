#include "platform/win32/controls/EditLayout.h"

#include <algorithm>

namespace {

// How many characters of `piece` fit in `width` pixels (at least one, so that wrapping
// always moves on). The prefixes measured grow by doubling before the binary search, so a
// long paragraph costs about its own length, not its length times its line count.
std::size_t FittingCount(std::string_view piece, int width, const EditMeasure& measure) {
    std::size_t low = 1;
    std::size_t high = std::min<std::size_t>(piece.size(), 32);
    while (high < piece.size() && measure(piece.substr(0, high)) <= width) {
        low = high;
        high = std::min(piece.size(), high * 2);
    }
    while (low < high) {
        std::size_t mid = (low + high + 1) / 2;
        if (measure(piece.substr(0, mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

void WrapHardLine(std::string_view text, std::size_t start, std::size_t end, std::size_t after, int wrapWidth,
                  const EditMeasure& measure, std::vector<EditLine>& lines) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (true) {
        std::string_view rest = text.substr(start, end - start);
        std::size_t fit = wrapWidth <= 0 || rest.empty() ? rest.size() : FittingCount(rest, wrapWidth, measure);
        if (fit >= rest.size()) {
            lines.push_back({start, rest.size(), after});
            return;
        }
        std::size_t cut = fit;
        // Break after the last blank that fits (a blank just past the edge may hang there).
        std::size_t blank = rest.substr(0, fit + 1).find_last_of(" \t");
        if (blank != std::string_view::npos && blank > 0)
            cut = blank + 1;
        // Blanks at the break stay at the end of the upper line, out of sight.
        while (cut < rest.size() && isBlank(rest[cut]))
            ++cut;
        if (cut >= rest.size()) {
            lines.push_back({start, rest.size(), after});
            return;
        }
        lines.push_back({start, cut, start + cut});
        start += cut;
    }
}

} // namespace

std::vector<EditLine> LayOutEditLines(std::string_view text, int wrapWidth, const EditMeasure& measure) {
    std::vector<EditLine> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t brk = text.find("\r\n", start);
        std::size_t end = brk == std::string_view::npos ? text.size() : brk;
        std::size_t after = brk == std::string_view::npos ? text.size() : brk + 2;
        WrapHardLine(text, start, end, after, wrapWidth, measure, lines);
        if (brk == std::string_view::npos)
            break;
        start = after;
    }
    if (lines.empty())
        lines.push_back({0, 0, 0});
    return lines;
}

std::size_t EditLineOf(const std::vector<EditLine>& lines, std::size_t pos) {
    auto it = std::upper_bound(lines.begin(), lines.end(), pos,
                               [](std::size_t p, const EditLine& line) { return p < line.start; });
    return it == lines.begin() ? 0 : static_cast<std::size_t>(it - lines.begin()) - 1;
}

std::size_t EditPositionAtX(std::string_view text, const EditLine& line, int x, const EditMeasure& measure) {
    std::string_view shown = text.substr(line.start, line.length);
    if (x <= 0 || shown.empty())
        return line.start;
    int previous = 0;
    for (std::size_t i = 1; i <= shown.size(); ++i) {
        int width = measure(shown.substr(0, i));
        if (width >= x)
            return line.start + (x - previous < width - x ? i - 1 : i);
        previous = width;
    }
    return line.start + shown.size();
}
