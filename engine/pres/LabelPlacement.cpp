/*
 * Labels are collected during drawing, then fitted into the frame in one pass and written out.
 * addText and addRule append pieces to shared arrays, and endLabel ties the pieces added since the
 * previous endLabel to a size and candidate corners. place() enters the symbols into a grid of
 * taken boxes, then walks the labels by priority, entering each one that fits so that later ones
 * avoid it. DrawPlacedLabels reads the result through the context and has to follow place(), which
 * discards the previous result when it starts.
 */
#include "engine/pres/LabelPlacement.h"

#include "engine/pres/GdText.h"
#include "engine/pres/MapContext.h"
#include "platform/win32/gdi/Text.h"
#include "platform/win32/windows.h"

#include <algorithm>
#include <limits>

namespace {
// Pieces and labels store 16-bit values; out-of-range input is pinned to the nearest end instead
// of wrapping, so 40000 becomes 32767.
std::int16_t Clamp16(int value) {
    return static_cast<std::int16_t>(std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}
} // namespace

void TLabelPlacement::addText(int dx, int dy, int font, int colour, std::string_view text) {
    if (text.empty())
        return;
    TLabelPiece piece;
    piece.kind = TLabelPiece::kText;
    piece.font = static_cast<std::int8_t>(font);
    piece.colour = static_cast<std::uint8_t>(colour);
    piece.dx = Clamp16(dx);
    piece.dy = Clamp16(dy);
    // An offset, not a pointer: appending may move the string's storage while earlier pieces still
    // refer to it.
    piece.textAt = static_cast<std::uint32_t>(m_characters.size());
    piece.textLength = static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), 0xFFFF));
    m_characters.append(text.substr(0, piece.textLength));
    m_pieces.push_back(piece);
}

void TLabelPlacement::addRule(int dx, int dy, int length, int colour) {
    TLabelPiece piece;
    piece.kind = TLabelPiece::kRule;
    piece.colour = static_cast<std::uint8_t>(colour);
    piece.dx = Clamp16(dx);
    piece.dy = Clamp16(dy);
    piece.ruleLength = Clamp16(length);
    m_pieces.push_back(piece);
}

void TLabelPlacement::endLabel(ELabelPriority priority, int width, int height,
                               std::span<const POINT> places) {
    const std::uint32_t first = m_labelStart;
    // The start moves on before the tests below, so the pieces of a dropped label can't become
    // part of the next one.
    m_labelStart = static_cast<std::uint32_t>(m_pieces.size());
    if (places.empty() || width <= 0 || height <= 0 || first == m_labelStart)
        return;
    Label label{};
    label.priority = priority;
    label.width = Clamp16(width);
    label.height = Clamp16(height);
    label.firstPiece = first;
    label.pieceCount = static_cast<std::uint16_t>(std::min<std::size_t>(m_labelStart - first, 0xFFFF));
    label.placeCount = static_cast<std::uint8_t>(std::min<std::size_t>(places.size(), kMaxPlaces));
    std::copy_n(places.begin(), label.placeCount, label.places.begin());
    m_labels.push_back(label);
}

std::array<POINT, 4> TLabelPlacement::PlacesAround(const TLabelBox& symbol, int width, int height) {
    // For a symbol box from (100, 100) to (120, 120) and a 40 x 12 label, middleY is 104 and
    // middleX is 90, which gives the corners (122, 104), (58, 104), (90, 86) and (90, 122).
    const int middleY = (symbol.top + symbol.bottom - height) / 2;
    const int middleX = (symbol.left + symbol.right - width) / 2;
    return {{{symbol.right + kSymbolGap, middleY},
             {symbol.left - kSymbolGap - width, middleY},
             {middleX, symbol.top - kSymbolGap - height},
             {middleX, symbol.bottom + kSymbolGap}}};
}

void TLabelPlacement::takeSymbol(const TLabelBox& box) {
    if (!box.empty())
        m_symbols.push_back(box);
}

void TLabelPlacement::resetGrid(const TLabelBox& frame) {
    m_frame = frame;
    const std::int64_t width = std::max<std::int64_t>(1, std::int64_t{frame.right} - frame.left);
    const std::int64_t height = std::max<std::int64_t>(1, std::int64_t{frame.bottom} - frame.top);
    std::int64_t cell = kCell;
    // Doubling the cell bounds the memory and the cost of clearing the grid. A 1920 x 1080 frame
    // keeps 32-pixel cells, 60 x 34 of them; 10000 x 10000 would need 313 x 313, above the limit,
    // so it gets 64-pixel cells, 157 x 157.
    while (((width + cell - 1) / cell) * ((height + cell - 1) / cell) > kMaxCells)
        cell *= 2;
    m_cell = static_cast<int>(cell);
    m_columns = static_cast<int>((width + cell - 1) / cell);
    m_rows = static_cast<int>((height + cell - 1) / cell);
    m_cellHead.assign(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows), -1);
    m_entryNext.clear();
    m_entryBox.clear();
    m_taken.clear();
}

void TLabelPlacement::cellsOf(const TLabelBox& box, int& column1, int& row1, int& column2, int& row2) const {
    // Boxes reaching past the frame fall into its edge cells.
    auto cellOf = [this](int at, int origin, int count) {
        const std::int64_t cell = (std::int64_t{at} - origin) / m_cell;
        return static_cast<int>(std::clamp<std::int64_t>(cell, 0, count - 1));
    };
    column1 = cellOf(box.left, m_frame.left, m_columns);
    // Right and bottom are exclusive, hence the - 1: a box from 0 to 32 touches only column 0.
    column2 = cellOf(box.right - 1, m_frame.left, m_columns);
    row1 = cellOf(box.top, m_frame.top, m_rows);
    row2 = cellOf(box.bottom - 1, m_frame.top, m_rows);
}

// Two overlapping boxes share at least one cell, so looking through the cells this box touches is
// enough. A taken box may be met in several of them, which costs a repeated test but doesn't
// change the answer.
bool TLabelPlacement::isFree(const TLabelBox& box) const {
    int column1 = 0, row1 = 0, column2 = 0, row2 = 0;
    cellsOf(box, column1, row1, column2, row2);
    for (int row = row1; row <= row2; ++row)
        for (int column = column1; column <= column2; ++column)
            for (int e = m_cellHead[static_cast<std::size_t>(row * m_columns + column)]; e >= 0;
                 e = m_entryNext[static_cast<std::size_t>(e)])
                if (m_taken[static_cast<std::size_t>(m_entryBox[static_cast<std::size_t>(e)])].overlaps(box))
                    return false;
    return true;
}

void TLabelPlacement::take(const TLabelBox& box) {
    const int index = static_cast<int>(m_taken.size());
    m_taken.push_back(box);
    int column1 = 0, row1 = 0, column2 = 0, row2 = 0;
    cellsOf(box, column1, row1, column2, row2);
    for (int row = row1; row <= row2; ++row)
        for (int column = column1; column <= column2; ++column) {
            // Each touched cell gets its own entry, linked in front of the cell's chain.
            // m_entryNext and m_entryBox grow together, so one index serves both, and -1 ends a
            // chain.
            int& head = m_cellHead[static_cast<std::size_t>(row * m_columns + column)];
            m_entryNext.push_back(head);
            m_entryBox.push_back(index);
            head = static_cast<int>(m_entryNext.size()) - 1;
        }
}

std::uint64_t TLabelPlacement::hashOf(const Label& label) const {
    // FNV-1a over the preferred place, the size and the texts.
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](std::uint64_t value) {
        for (int i = 0; i < 8; ++i, value >>= 8) {
            hash ^= value & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    // places[0] exists because endLabel drops labels without places. Fonts, colours and rules are
    // left out of the hash; sameLabel settles those when two hashes agree.
    mix(static_cast<std::uint32_t>(label.places[0].x));
    mix(static_cast<std::uint32_t>(label.places[0].y));
    mix(static_cast<std::uint64_t>(static_cast<std::uint16_t>(label.width)) << 16 |
        static_cast<std::uint16_t>(label.height));
    for (std::uint32_t i = 0; i < label.pieceCount; ++i)
        for (const char c : textOf(m_pieces[label.firstPiece + i]))
            mix(static_cast<unsigned char>(c));
    return hash;
}

// The counts are compared first, so the loops below can index both labels by the counts of a.
// Texts are compared by content, since equal texts lie at different offsets.
bool TLabelPlacement::sameLabel(const Label& a, const Label& b) const {
    if (a.priority != b.priority || a.width != b.width || a.height != b.height ||
        a.pieceCount != b.pieceCount || a.placeCount != b.placeCount)
        return false;
    for (int k = 0; k < a.placeCount; ++k)
        if (a.places[static_cast<std::size_t>(k)].x != b.places[static_cast<std::size_t>(k)].x ||
            a.places[static_cast<std::size_t>(k)].y != b.places[static_cast<std::size_t>(k)].y)
            return false;
    for (std::uint32_t i = 0; i < a.pieceCount; ++i) {
        const TLabelPiece& p = m_pieces[a.firstPiece + i];
        const TLabelPiece& q = m_pieces[b.firstPiece + i];
        if (p.kind != q.kind || p.font != q.font || p.colour != q.colour || p.dx != q.dx || p.dy != q.dy ||
            p.ruleLength != q.ruleLength || textOf(p) != textOf(q))
            return false;
    }
    return true;
}

// m_seen holds indices into m_labels, so it is valid only within one place() call, which clears it
// before the first lookup.
bool TLabelPlacement::seenBefore(std::uint32_t label) {
    const std::uint64_t hash = hashOf(m_labels[label]);
    const auto [first, last] = m_seen.equal_range(hash);
    for (auto it = first; it != last; ++it)
        if (sameLabel(m_labels[it->second], m_labels[label]))
            return true;
    m_seen.emplace(hash, label);
    return false;
}

void TLabelPlacement::place(const TLabelBox& frame) {
    m_placed.clear();
    m_leftOut = 0;
    if (frame.empty()) {
        m_leftOut = static_cast<int>(m_labels.size());
    } else {
        resetGrid(frame);
        // Symbols go in before the first label, so even the highest priority gives way to them.
        for (const TLabelBox& symbol : m_symbols)
            if (symbol.overlaps(frame))
                take(symbol);
        // Priority first, then the order the labels came in: a stable bucket order.
        std::array<std::uint32_t, kLabelPriorities + 1> start{};
        // Counting sort: each count goes one slot up, so that after the running sum start[p] is
        // the first position of priority p. Labels with priorities 2, 0, 2 give start[0] = 0 and
        // start[2] = 1, and m_order becomes 1, 0, 2.
        for (const Label& l : m_labels)
            ++start[static_cast<std::size_t>(l.priority) + 1];
        for (std::size_t p = 1; p < start.size(); ++p)
            start[p] += start[p - 1];
        m_order.resize(m_labels.size());
        for (std::uint32_t i = 0; i < m_labels.size(); ++i)
            m_order[start[static_cast<std::size_t>(m_labels[i].priority)]++] = i;
        m_seen.clear();
        for (const std::uint32_t i : m_order) {
            // A duplicate is passed over even when the first one found no place: boxes are only
            // added, so the same places would fail again. It isn't counted as left out.
            if (seenBefore(i))
                continue;
            const Label& l = m_labels[i];
            bool placed = false;
            for (int k = 0; k < l.placeCount && !placed; ++k) {
                const POINT at = l.places[static_cast<std::size_t>(k)];
                const TLabelBox box{static_cast<int>(at.x), static_cast<int>(at.y),
                                    static_cast<int>(at.x) + l.width, static_cast<int>(at.y) + l.height};
                if (!frame.contains(box) || !isFree(box))
                    continue;
                take(box);
                m_placed.push_back({box, l.priority, l.firstPiece, l.pieceCount});
                placed = true;
            }
            m_leftOut += placed ? 0 : 1;
        }
    }
    // The pieces and characters stay, because the placed labels refer to them by index.
    m_labels.clear();
    m_symbols.clear();
}

void DrawPlacedLabels(TMapContext& context) {
    const TLabelPlacement& placement = context.labels();
    // Exclusive-or contexts get no label text.
    if (placement.placed().empty() || context.isXor())
        return;
    HDC dc = context.getDC();
    const int up = context.upSign();
    const int bk = SetBkMode(dc, TRANSPARENT);
    const UINT align = SetTextAlign(dc, TA_LEFT | TA_TOP);
    HGDIOBJ oldFont = nullptr;
    HGDIOBJ oldPen = nullptr;
    // Neither start value can occur in a piece, whose font is 8-bit and whose colour is unsigned,
    // so the first text selects both.
    int font = std::numeric_limits<int>::min();
    int textColour = -1;
    for (const TPlacedLabel& label : placement.placed())
        for (const TLabelPiece& piece : placement.piecesOf(label)) {
            // Turns frame pixels, y down, back into logical units: where logical y grows upwards,
            // a box top of 50 becomes y = -50.
            const int x = label.box.left + piece.dx, y = -up * (label.box.top + piece.dy);
            if (piece.kind == TLabelPiece::kRule) {
                HGDIOBJ previous = SelectObject(dc, context.pen(piece.colour, 1));
                if (!oldPen)
                    oldPen = previous;
                MoveToEx(dc, x, y, nullptr);
                LineTo(dc, x + piece.ruleLength, y);
                continue;
            }
            if (piece.font != font) {
                font = piece.font;
                HGDIOBJ previous = SelectObject(dc, GD_GetFont(font));
                if (!oldFont)
                    oldFont = previous;
            }
            if (piece.colour != textColour) {
                textColour = piece.colour;
                SetTextColor(dc, context.colour(textColour));
            }
            const std::string_view text = placement.textOf(piece);
            TextOut(dc, x, y, text.data(), static_cast<int>(text.size()));
        }
    // The context deletes its pens when it ends, and GDI can't properly delete a pen still
    // selected, so the original one goes back first.
    if (oldPen)
        SelectObject(dc, oldPen);
    if (oldFont)
        SelectObject(dc, oldFont);
    SetTextAlign(dc, align);
    SetBkMode(dc, bk);
}
