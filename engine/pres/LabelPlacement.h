// Label placement of one chart frame. The chart rules do not write their texts (names, light
// descriptions, depths, contour values) straight into the frame: they hand each one here as a
// label with its priority and the places it may take, and each symbol they draw with the box
// it covers. Once the frame's objects are drawn, place() gives the labels their places,
// highest priority first and, within one priority, in the order they came (so the same view
// always gets the same labels): each label takes the first of its places that lies wholly
// inside the frame and overlaps no symbol and no label already placed; a label that fits
// nowhere is left out of the frame. A label equal to one that came before (the same texts at
// the same places: one object found twice, as a part of its complex object and on its own, or
// in two overlapping cells) is the same label and taken once. Symbols are drawn by the rules as they come and
// never left out: their boxes only keep labels off them. Then DrawPlacedLabels writes the placed labels over
// everything else the frame holds, so no line or area of the frame crosses a text.
//
// Boxes are in frame pixels: x to the right and y down the screen, with the device origin of
// the context's mapping at (0, 0); right and bottom are exclusive. The taken boxes sit in a
// grid of square cells, so a place is tested against the few boxes of the cells it touches.
#pragma once

#include "platform/win32/WinTypes.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TMapContext;

// Highest first.
enum class ELabelPriority : std::uint8_t {
    DangerDepth,      // the depth of a rock, wreck or obstruction
    ShallowSounding,  // a sounding no deeper than the safety contour
    LightDescription, // a light's character, period and range
    AidName,          // the name of a buoy or beacon
    OtherName,        // landmarks, land, sea areas and other places
    DeepSounding,     // a sounding deeper than the safety contour
    ContourValue,     // the depth of a contour
};
constexpr int kLabelPriorities = 7;

struct TLabelBox {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool overlaps(const TLabelBox& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool contains(const TLabelBox& other) const {
        return left <= other.left && top <= other.top && other.right <= right && other.bottom <= bottom;
    }
    bool empty() const { return right <= left || bottom <= top; }
};

// What a placed label draws, relative to the top-left corner of its box: texts in an engine
// font with the top of their cell at dy, and one-pixel rules (the underline of a drying height).
struct TLabelPiece {
    enum EKind : std::uint8_t { kText, kRule };
    EKind kind = kText;
    std::int8_t font = 0;
    std::uint8_t colour = 0;
    std::int16_t dx = 0, dy = 0;
    std::int16_t ruleLength = 0; // pixels, rules only
    std::uint32_t textAt = 0;    // into the placement's characters, texts only
    std::uint16_t textLength = 0;
};

struct TPlacedLabel {
    TLabelBox box;
    ELabelPriority priority;
    std::uint32_t firstPiece;
    std::uint16_t pieceCount;
};

class TLabelPlacement {
public:
    static constexpr int kMaxPlaces = 4;
    // The gap kept between a symbol and a label beside it, pixels.
    static constexpr int kSymbolGap = 2;

    // The pieces of the next label; endLabel closes it.
    void addText(int dx, int dy, int font, int colour, std::string_view text);
    void addRule(int dx, int dy, int length, int colour);
    // Closes the label: its size in pixels and the top-left corners of its places, the
    // preferred one first (at most kMaxPlaces are kept). A label without places is dropped.
    void endLabel(ELabelPriority priority, int width, int height, std::span<const POINT> places);
    // The places of a width x height label beside a symbol's box, in the order right, left,
    // above, below, each centred on the box and kSymbolGap away from it.
    static std::array<POINT, 4> PlacesAround(const TLabelBox& symbol, int width, int height);

    // A symbol's box: no label is placed over it.
    void takeSymbol(const TLabelBox& box);

    // Places the labels handed in since the last call within the frame's box (see above); the
    // labels and symbols handed in are consumed, the placed ones kept until the next call.
    void place(const TLabelBox& frame);
    const std::vector<TPlacedLabel>& placed() const { return m_placed; }
    std::span<const TLabelPiece> piecesOf(const TPlacedLabel& label) const {
        return std::span<const TLabelPiece>(m_pieces).subspan(label.firstPiece, label.pieceCount);
    }
    std::string_view textOf(const TLabelPiece& piece) const {
        return std::string_view(m_characters).substr(piece.textAt, piece.textLength);
    }
    bool pending() const { return !m_labels.empty(); }
    int leftOut() const { return m_leftOut; }

private:
    struct Label {
        ELabelPriority priority;
        std::uint8_t placeCount;
        std::int16_t width, height;
        std::uint32_t firstPiece;
        std::uint16_t pieceCount;
        std::array<POINT, kMaxPlaces> places;
    };

    // The grid of taken boxes over the frame: square cells, each the head of a chain of
    // entries naming a taken box. Cells are 32 pixels (about two label heights), wider on a
    // frame so large that the grid would pass kMaxCells.
    static constexpr int kCell = 32;
    static constexpr std::int64_t kMaxCells = 1 << 16;
    void resetGrid(const TLabelBox& frame);
    void cellsOf(const TLabelBox& box, int& column1, int& row1, int& column2, int& row2) const;
    bool isFree(const TLabelBox& box) const;
    void take(const TLabelBox& box);
    std::uint64_t hashOf(const Label& label) const;
    bool sameLabel(const Label& a, const Label& b) const;
    // Whether an equal label came before in this placement; remembers this one otherwise.
    bool seenBefore(std::uint32_t label);

    std::vector<Label> m_labels;
    std::vector<TLabelPiece> m_pieces;
    std::string m_characters;
    std::uint32_t m_labelStart = 0; // first piece of the label being built
    std::vector<TLabelBox> m_symbols;
    std::vector<TPlacedLabel> m_placed;
    int m_leftOut = 0;

    TLabelBox m_frame;
    int m_cell = kCell;
    int m_columns = 0, m_rows = 0;
    std::vector<int> m_cellHead;
    std::vector<int> m_entryNext;
    std::vector<int> m_entryBox;
    std::vector<TLabelBox> m_taken;
    std::vector<std::uint32_t> m_order;
    std::unordered_multimap<std::uint64_t, std::uint32_t> m_seen;
};

// Writes the labels the context's placement placed, in its device context, in transparent text.
void DrawPlacedLabels(TMapContext& context);
