/*
 * Turns logbook events into rows of a list view. One column table, cut down by the mask, gives
 * both the headings and the cell texts, so the n-th text belongs under the n-th heading.
 * SetupColumns has to run before AddEvent, because it inserts the columns and hands over the icons
 * that the rows refer to by type code. Missing numbers, talkers and coordinates appear as
 * "unknown" instead of an empty cell.
 */
#include "src/log/PVLogGrid.h"

#include "engine/geo/CoordText.h"
#include "engine/pres/GdText.h"
#include "platform/owl/GdiObject.h"
#include "platform/win32/windows.h"
#include "src/framework/TimeTexts.h"
#include "src/log/LogEvent.h"
#include "src/log/LogEventType.h"
#include "src/navigation/NaviAid.h"

#include <cstdio>

namespace {

using namespace LogGridColumns;

// The order here is the order on screen, whatever the bit values. Type has to stay first, since
// AddEvent uses the first cell as the item's own text beside the icon. Latitude and longitude
// share one bit and are told apart by their order alone, so latitude has to precede longitude.
constexpr TLogGridColumn kColumns[] = {
    {"Type", Type, 16, false},          {"Time", Time, 18, true},          {"Pos.by", PositionBy, 16, false},
    {"Latitude", Position, 12, true},   {"Longitude", Position, 12, true}, {"SOG(kn)", Sog, 10, true},
    {"COG", Cog, 9, true},              {"Gyro", Gyro, 9, true},           {"Log", Log, 10, true},
    {"Secondary", Secondary, 16, false}, {"Remark", Remark, 128, false},
};

constexpr const char* kUnknown = "unknown";

// "%5.1f" of tenths, the degree sign (0xB0) after it for an angle; "unknown" when negative.
std::string Tenths(std::int32_t value, bool degrees) {
    if (value < 0)
        return kUnknown;
    char text[32];
    // A value of 123 gives " 12.3", padded to five characters; 3599 with degrees gives "359.9" and
    // the sign.
    std::snprintf(text, sizeof text, degrees ? "%5.1f\xB0" : "%5.1f", value / 10.0);
    return text;
}

std::string TalkerName(std::int32_t code) {
    // A negative code means that no source was recorded, and is caught before the cast to DWORD
    // would make it a huge number.
    if (code < 0)
        return kUnknown;
    return std::string(NVS::TNaviAidID::TTalkerDescriptor::TList::GetName(static_cast<DWORD>(code))).substr(0, 63);
}

std::string Coordinate(const TLogEvent& event, bool latitude) {
    char text[kCoordTextMax + 1] = {};
    // Both an event without a position and a coordinate that LogCoordText refuses end as
    // "unknown".
    if (!event.HasPosition() || !LogCoordText(latitude ? event.position.lat : event.position.lon, latitude, text))
        return kUnknown;
    return text;
}

// latitudeDone says whether an earlier column of this row already had the Position bit; the second
// such column gets the longitude.
std::string Cell(const TLogEvent& event, const TLogGridColumn& column, bool latitudeDone) {
    switch (column.bit) {
    case Type: {
        const TLogEventType* type = LogEventType(event.type);
        // A type code without an entry leaves the cell empty.
        return type ? type->name.substr(0, 64) : std::string();
    }
    case Time: {
        char text[64] = {};
        FormatEtaText(event.time, text, sizeof text);
        return text;
    }
    case PositionBy:
        return TalkerName(event.primarySource);
    case Position:
        return Coordinate(event, !latitudeDone);
    case Sog:
        return Tenths(event.sog, false);
    case Cog:
        return Tenths(event.cog, true);
    case Gyro:
        return Tenths(event.heading, true);
    case Log:
        return Tenths(event.logSpeed, false);
    case Secondary:
        return TalkerName(event.secondarySource);
    // Remark is the one column bit without a case of its own; a new column needs a case, or it
    // would show the remark.
    default:
        return event.remark;
    }
}

} // namespace

std::vector<TLogGridColumn> LogGridColumnsOf(std::uint32_t mask) {
    std::vector<TLogGridColumn> columns;
    for (const TLogGridColumn& column : kColumns)
        if (mask & column.bit)
            columns.push_back(column);
    return columns;
}

std::vector<std::string> LogGridCells(const TLogEvent& event, std::uint32_t mask) {
    std::vector<std::string> cells;
    bool latitudeDone = false;
    for (const TLogGridColumn& column : LogGridColumnsOf(mask)) {
        cells.push_back(Cell(event, column, latitudeDone));
        // Set after the cell is made, so the first Position column still sees false and takes the
        // latitude.
        latitudeDone = latitudeDone || column.bit == Position;
    }
    return cells;
}

TPVLogGrid::TPVLogGrid(TFont* font, TWindow* parent, int resourceId, std::uint32_t columnMask, int initialRow,
                       TModule* module)
    : TPVGrid(font, parent, resourceId, initialRow, module), m_mask(columnMask) {}

TPVLogGrid::~TPVLogGrid() {
    if (m_icons)
        ImageList_Destroy(m_icons);
}

// Draws one square icon per type code, as high as a character of the grid's font or 16 pixels when
// that height is not known. Without an image list the grid goes on with text alone.
void TPVLogGrid::MakeIcons() {
    const int h = GetCharHeight() > 0 ? GetCharHeight() : 16;
    m_icons = ImageList_Create(h, h, ILC_COLORDDB, kLogEventTypeCount, 1);
    if (!m_icons)
        return;
    // The font at the icon's side: a request of height 1, which other font mappers would round
    // up to a usable size, gives glyphs of one pixel here.
    TFont symbols(kGdSymbolFace, h, 0, 0, 0, 400, 0, 0, 0, 0, 1);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ oldFont = SelectObject(memory, static_cast<HFONT>(symbols));
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    HBRUSH faceBrush = CreateSolidBrush(face);
    // The icons are added in code order, so that an event's type can serve directly as its image
    // index.
    for (int code = 0; code < kLogEventTypeCount; ++code) {
        const TLogEventType* type = LogEventType(code);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, h, h);
        HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
        const RECT all{0, 0, h, h};
        // A new compatible bitmap has undefined contents, so the whole square is painted first.
        FillRect(memory, &all, faceBrush);
        SetTextAlign(memory, TA_CENTER | TA_BASELINE);
        // The point is the glyph's horizontal middle on its baseline; for h = 16 it is (6, 10).
        const int x = h / 2 - 2, y = h / 2 + 2;
        // The white glyph goes first with an opaque background. The black one follows
        // transparently, so that the white stays visible around it. A code that is negative as a
        // signed number means no glyph.
        if (static_cast<std::int32_t>(type->glyph2) >= 0) {
            const char glyph = static_cast<char>(type->glyph2);
            ::SetTextColor(memory, RGB(255, 255, 255));
            ::SetBkColor(memory, face);
            SetBkMode(memory, OPAQUE);
            TextOut(memory, x, y, &glyph, 1);
        }
        if (static_cast<std::int32_t>(type->glyph1) >= 0) {
            const char glyph = static_cast<char>(type->glyph1);
            ::SetTextColor(memory, RGB(0, 0, 0));
            SetBkMode(memory, TRANSPARENT);
            TextOut(memory, x, y, &glyph, 1);
        }
        // A bitmap must be out of the device context before ImageList_Add takes it. The list keeps
        // its own copy, so the bitmap can then be deleted.
        SelectObject(memory, oldBitmap);
        ImageList_Add(m_icons, bitmap, nullptr);
        DeleteObject(bitmap);
    }
    DeleteObject(faceBrush);
    // Takes the symbol font out of the context before the TFont is destroyed at the end of the
    // method.
    SelectObject(memory, oldFont);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// Can be called again: the icons are kept and the old columns are replaced.
void TPVLogGrid::SetupColumns() {
    if (!m_icons)
        MakeIcons();
    if ((m_mask & Type) && m_icons)
        SetImageList(m_icons, LVSIL_SMALL);
    // Deletes from the last column back, so the indexes of those still to go do not shift.
    while (m_columns > 0)
        DeleteColumn(--m_columns);
    const int charWidth = GetCharWidth() > 0 ? GetCharWidth() : 8;
    for (const TLogGridColumn& c : LogGridColumnsOf(m_mask)) {
        TListWindColumn column(c.title, c.widthChars * charWidth, c.centred ? TListWindColumn::Center : TListWindColumn::Left,
                               m_columns);
        InsertColumn(m_columns++, column);
    }
}

void TPVLogGrid::AddEvent(const TLogEvent* event, int row) {
    if (!event)
        return;
    const std::vector<std::string> cells = LogGridCells(*event, m_mask);
    const bool typed = (m_mask & Type) != 0;
    // With the Type bit set there is at least one cell, so front() has something to return.
    TListWindItem item(typed ? cells.front().c_str() : "");
    item.SetIndex(row);
    if (typed)
        item.SetImageIndex(event->type);
    if (InsertItem(item, row) < 0)
        return;
    // Without the type column the item's own text is the first column's, set as the others are.
    for (std::size_t i = typed ? 1 : 0; i < cells.size(); ++i)
        SetItemText(row, static_cast<int>(i), cells[i].c_str());
}
