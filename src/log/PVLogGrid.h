// TPVLogGrid: logbook events as rows of a dialog's list view (the log event dialog's one row, the
// logbook window's and the stored-logbook viewer's lists). The column mask chooses the columns;
// the "Type" column shows each type's icon, drawn from the logbook symbol font.
#pragma once

#include "platform/win32/controls/ImageList.h"
#include "src/framework/PVGrid.h"

#include <cstdint>
#include <string>
#include <vector>

class TLogEvent;

namespace LogGridColumns {
constexpr std::uint32_t Type = 0x1;
constexpr std::uint32_t Time = 0x2;
constexpr std::uint32_t Position = 0x4; // latitude and longitude
constexpr std::uint32_t Sog = 0x8;
constexpr std::uint32_t Cog = 0x10;
constexpr std::uint32_t Gyro = 0x20;
constexpr std::uint32_t Log = 0x40;
constexpr std::uint32_t Remark = 0x80;
constexpr std::uint32_t PositionBy = 0x100;
constexpr std::uint32_t Secondary = 0x200;
constexpr std::uint32_t All = 0x3FF;
// The log event dialog edits the type and the remark in controls of its own.
constexpr std::uint32_t EventDialog = All & ~(Type | Remark);
} // namespace LogGridColumns

struct TLogGridColumn {
    const char* title;
    std::uint32_t bit;
    int widthChars;
    bool centred;
};

// The columns the mask shows, in order.
std::vector<TLogGridColumn> LogGridColumnsOf(std::uint32_t mask);
// The texts of the event's cells under those columns, in the same order.
std::vector<std::string> LogGridCells(const TLogEvent& event, std::uint32_t mask);

class TPVLogGrid : public TPVGrid {
public:
    TPVLogGrid(TFont* font, TWindow* parent, int resourceId, std::uint32_t columnMask, int initialRow,
               TModule* module = nullptr);
    ~TPVLogGrid() override;

    // Makes the type icons and inserts the columns; after the window exists.
    void SetupColumns();
    // Inserts the event's row at row.
    void AddEvent(const TLogEvent* event, int row);

    std::uint32_t ColumnMask() const { return m_mask; }
    // The type icons, one per type code (null before SetupColumns).
    HIMAGELIST Icons() const { return m_icons; }

private:
    void MakeIcons();

    std::uint32_t m_mask;
    HIMAGELIST m_icons = nullptr;
    int m_columns = 0;
};
