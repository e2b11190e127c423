/*
 * Builds the legend dialog's template in code and fills its value fields from a ChartLegend
 * record. Template lays out three groups of label and value pairs, whose value ids must match
 * kFieldIds. The constructor wraps those controls and takes the record, and SetupWindow writes the
 * fields that have a value once the controls exist. Done reports to the owner, or ends the dialog
 * when there is none. TLegendDialog makes the dialog inside a zone of the layout.
 */
#include "src/zev/ChartLegendDlg.h"

#include "platform/owl/EventEntries.h"
#include "platform/owl/Static.h"
#include "platform/win32/windows.h"
#include "src/framework/DialogTemplateItem.h"

DEFINE_RESPONSE_TABLE1(PVChartLegendDlg, TPVDockedDlg)
EV_COMMAND(PVChartLegendDlg::kDoneId, CmDone), END_RESPONSE_TABLE;

namespace {

// One row of a group: the label, then the value's static with its template text.
struct Row {
    const char* label;
    int id;
    const char* templateText;
};

constexpr short kRowHeight = 10;
constexpr short kFirstRowY = 12;

// The value's static carries the row's id, while the box and the label use -1 because nothing
// looks them up. The box has room for five rows however many are given, so that groups of four and
// five match in height: 12 + 5 * 10 = 62 units. A sixth row would fall outside it.
void AddGroup(DialogSpec& dialog, const char* title, short x, short labelWidth, short valueWidth,
              std::initializer_list<Row> rows) {
    constexpr short kGroupY = 2;
    // The 12 units are 4 before the label, 2 between label and value and 6 after. Widths of 48 and
    // 72 give 132, so the group at x 4 ends at 136.
    const short groupWidth = static_cast<short>(labelWidth + valueWidth + 12);
    const short groupHeight = static_cast<short>(kFirstRowY + kRowHeight * 5);
    dialog.items.push_back(
        TemplateItem("BUTTON", title, -1, BS_GROUPBOX, x, kGroupY, groupWidth, groupHeight));
    short y = kFirstRowY;
    for (const Row& row : rows) {
        dialog.items.push_back(
            TemplateItem("STATIC", row.label, -1, SS_LEFT, static_cast<short>(x + 4), y, labelWidth, 9));
        dialog.items.push_back(TemplateItem("STATIC", row.templateText, row.id, SS_LEFT,
                                            static_cast<short>(x + 6 + labelWidth), y, valueWidth, 9));
        y = static_cast<short>(y + kRowHeight);
    }
}

} // namespace

DialogSpec PVChartLegendDlg::Template() {
    DialogSpec dialog;
    dialog.style = WS_CHILD | WS_VISIBLE | WS_BORDER | DS_SETFONT;
    dialog.cx = 514;
    dialog.cy = 68;
    dialog.pointSize = 9;
    dialog.faceName = "Fixedsys";
    AddGroup(dialog, "Chart Units", 4, 48, 72,
             {{"Depth in", 7200, "Unknown"},
              {"Height in", 7201, "Unknown"},
              {"Sound.Datum:", 7202, " Not defined"},
              {"Horiz.Datum:", 7203, "Not defined"}});
    AddGroup(dialog, "Production Information", 140, 64, 124,
             {{"Production Date:", 7210, "UNKNOWN"},
              {"Last Update:", 7211, "UNKNOWN"},
              {"Source:", 7212, "Unknown"},
              {"Scale  1:", 7213, "Not defined"},
              {"Quality Rating:", 7214, "Unknown"}});
    // The metre texts below are placed by row number, at y 32 and 42 for the third and fourth
    // rows, so moving the safety rows means moving those texts too.
    AddGroup(dialog, "Current Display", 344, 44, 56,
             {{"Scale 1:", 7220, "50 000 000"},
              {"Projection:", 7221, "MERCATOR"},
              {"Safe Cont.:", 7222, "NO"},
              {"Safe Depth:", 7223, "NO"}});
    // The units after the safety values.
    for (const short y :
         {static_cast<short>(kFirstRowY + 2 * kRowHeight), static_cast<short>(kFirstRowY + 3 * kRowHeight)})
        dialog.items.push_back(TemplateItem("STATIC", "m", -1, SS_LEFT, 444, y, 8, 9));
    dialog.items.push_back(
        TemplateItem("BUTTON", "Done", kDoneId, BS_DEFPUSHBUTTON | WS_TABSTOP, 462, 48, 44, 14));
    return dialog;
}

PVChartLegendDlg::PVChartLegendDlg(TWindow* parent, ChartLegend* legend, HFONT font, TWindow* owner,
                                   UINT notifyId)
    : TPVDockedDlg(parent, kResourceId, font, owner, notifyId) {
    // The statics are children of this dialog, which deletes them; m_fields therefore holds plain
    // pointers.
    for (std::size_t field = 0; field < m_fields.size(); ++field)
        m_fields[field] = new TStatic(this, kFieldIds[field], kTextLimit);
    // Taken last, so that a construction that fails leaves the record with the caller.
    m_legend.reset(legend != nullptr ? legend : new ChartLegend);
}

PVChartLegendDlg::~PVChartLegendDlg() = default;

void PVChartLegendDlg::SetupWindow() {
    // The base must run first, because the statics have no window to take text before it.
    TPVDockedDlg::SetupWindow();
    for (std::size_t field = 0; field < m_fields.size(); ++field)
        if (const auto& text = m_legend->Fields[field])
            m_fields[field]->SetText(text->c_str());
}

// The window stays until the owner closes the zone.
void PVChartLegendDlg::CmDone() {
    if (GetOwner() == nullptr) {
        TPVDockedDlg::CmOk();
        return;
    }
    // The result is set before the notice goes out, so that an owner asking for it in response
    // finds it in place.
    SetResult(kResultOk);
    NotifyOwner();
}

TLegendDialog::TLegendDialog(TPVLayout* layout, ChartLegend* legend, const HFONT* font, TWindow* owner,
                             UINT notifyId)
    : TPVDialogHost(layout, kCannotCreateDialogWindow, [&](TWindow* zone) {
          // The captures refer to the constructor's parameters, so this must run before the base
          // constructor returns. The font pointer is read here and must not be null.
          return new PVChartLegendDlg(zone, legend, *font, owner, notifyId);
      }) {}
