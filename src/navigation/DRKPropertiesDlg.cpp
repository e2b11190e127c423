/*
 * Edits five reckoning inputs through a working copy, with one table tying each record bit to its
 * controls. The constructor fills the copy from the thread's input record; SetupWindow shows it
 * and then subscribes to published sources. A source writes ticked items into the copy and posts a
 * message, on which the window shows them. A spin step on an unticked item goes to the copy and
 * the thread together, while typed text and the choice of boxes reach the thread in CanClose.
 */
#include "src/navigation/DRKPropertiesDlg.h"

#include "platform/owl/CheckBox.h"
#include "platform/owl/Edit.h"
#include "platform/owl/EventEntries.h"
#include "platform/owl/UpDown.h"
#include "platform/win32/controls/PositionEntry.h"
#include "platform/win32/windows.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/navigation/DeadReckoningThread.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviData.h"
#include "src/navigation/NaviWindows.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace NVS {

struct TDRKPropertiesDlg::TItem {
    DWORD bit;
    int box;
    int edit; // 0 for the position
    int spin;
    bool direction;  // degrees on the screen, radians in the records
    double maxValue; // in the screen's unit
};

namespace {

constexpr double kPi = 3.14159265358979323846;
// The bits of the thread's mode mask this dialog may change; CanClose leaves the others as they
// are.
constexpr DWORD kItemBits = NP_POSITION | NP_HEADING | NP_LOGSPEED | NP_DRIFTSET | NP_DRIFTRATE;

using TItem = TDRKPropertiesDlg::TItem;
// The row order is a rule: row i goes with m_boxes[i], and because the position has no edit or
// spin, row i + 1 goes with m_edits[i] and m_spins[i]. Heading is row 1 and so uses edit 0. The
// position must stay first, and a new row needs larger arrays and loop limits.
const TItem kItems[5] = {
    {NP_POSITION, TDRKPropertiesDlg::PositionAutoId, 0, 0, false, 0},
    {NP_HEADING, TDRKPropertiesDlg::HeadingAutoId, TDRKPropertiesDlg::HeadingId,
     TDRKPropertiesDlg::HeadingSpinId, true, 360.0},
    {NP_LOGSPEED, TDRKPropertiesDlg::LogAutoId, TDRKPropertiesDlg::LogId, TDRKPropertiesDlg::LogSpinId, false,
     100.0},
    {NP_DRIFTSET, TDRKPropertiesDlg::DriftSetAutoId, TDRKPropertiesDlg::DriftSetId,
     TDRKPropertiesDlg::DriftSetSpinId, true, 360.0},
    {NP_DRIFTRATE, TDRKPropertiesDlg::DriftRateAutoId, TDRKPropertiesDlg::DriftRateId,
     TDRKPropertiesDlg::DriftRateSpinId, false, 100.0},
};

const TItem* ItemOfBox(UINT box) {
    for (const TItem& item : kItems)
        if (static_cast<UINT>(item.box) == box)
            return &item;
    return nullptr;
}

// The value of a record item in the screen's unit.
double ScreenValue(const TItem& item, const TNaviParams& p) {
    // For the four number items only; callers handle the position apart, as it is not a single
    // float. A stored heading of 1.5708 radians comes out as 90.0 degrees, while a speed passes
    // unchanged.
    const double value = *p.FloatItem(item.bit);
    return item.direction ? value * (180.0 / kPi) : value;
}
void SetScreenValue(const TItem& item, TNaviParams& p, double value) {
    *p.FloatItem(item.bit) = static_cast<float>(item.direction ? value * (kPi / 180.0) : value);
}

int SpinPosition(const TItem& item, double value) {
    // Spins count in tenths, so 12.3 kn is position 123. A direction may be stored as a negative
    // angle: -45 degrees gives -450, and one full turn of 3600 makes it 3150.
    long tenths = std::lround(value * 10.0);
    if (item.direction && tenths < 0)
        tenths += 3600;
    return static_cast<int>(tenths);
}

// A number typed into an edit: accepted when it ends at the end of the text or at a blank and lies
// within the item's range (a heading of 400 degrees or a negative speed keeps the old value).
bool ReadNumber(const TItem& item, const TEdit& edit, double& value) {
    char text[33] = "";
    edit.GetText(text, sizeof text);
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    // No digits leaves end at the start of the text. "12.5 kn" is accepted as 12.5, but "12.5kn"
    // is refused. The cast is needed because isspace is undefined for negative char values.
    if (end == text || (*end != '\0' && !std::isspace(static_cast<unsigned char>(*end))))
        return false;
    // NaN would pass both range comparisons, since each is false for it, so finiteness is tested
    // first. On every refusal value is left untouched, and the caller keeps what it had.
    if (!std::isfinite(number) || number < 0.0 || number > item.maxValue)
        return false;
    value = number;
    return true;
}

} // namespace

DEFINE_RESPONSE_TABLE1(TDRKPropertiesDlg, TPVDockedDlg)
EV_WM_VSCROLL, EV_COMMAND_AND_ID(PositionAutoId, OnAuto), EV_COMMAND_AND_ID(HeadingAutoId, OnAuto),
    EV_COMMAND_AND_ID(LogAutoId, OnAuto), EV_COMMAND_AND_ID(DriftSetAutoId, OnAuto),
    EV_COMMAND_AND_ID(DriftRateAutoId, OnAuto),
    EV_REGISTERED("NAVIGATION SERVER MESSAGE", EvNavigationServerMessage), END_RESPONSE_TABLE;

// The figures in the number edits are only initial text: SetupWindow replaces each with the copy's
// value or with a blank. The order of the items is also the order in which Tab visits them.
DialogSpec TDRKPropertiesDlg::Template() {
    DialogSpec dialog = TemplateDialog(WS_CHILD | WS_VISIBLE, 390, 51);
    const DWORD box = BS_AUTOCHECKBOX | WS_TABSTOP;
    const DWORD edit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    const DWORD spin = UDS_ALIGNRIGHT | UDS_ARROWKEYS;
    dialog.items = {
        TemplateItem("BUTTON", "Position", -1, BS_GROUPBOX, 4, 2, 118, 46),
        TemplateItem("BUTTON", "Auto", PositionAutoId, box, 10, 12, 40, 10),
        TemplateItem("STATIC", "La&t", -1, SS_LEFT, 10, 24, 14, 8),
        TemplateItem(GEOPOSITION_CLASS, "Lat", LatId, edit, 26, 22, 90, 11),
        TemplateItem("STATIC", "Lo&n", -1, SS_LEFT, 10, 36, 14, 8),
        TemplateItem(GEOPOSITION_CLASS, "Lon", LonId, edit, 26, 34, 90, 11),
        TemplateItem("BUTTON", "Heading", HeadingAutoId, box, 128, 6, 52, 10),
        TemplateItem("EDIT", "000.0", HeadingId, edit, 128, 18, 40, 12),
        TemplateItem("msctls_updown32", "", HeadingSpinId, spin, 168, 18, 10, 12),
        TemplateItem("BUTTON", "Log speed", LogAutoId, box, 128, 34, 52, 10),
        TemplateItem("EDIT", "100.0", LogId, edit, 184, 32, 32, 12),
        TemplateItem("msctls_updown32", "", LogSpinId, spin, 216, 32, 10, 12),
        TemplateItem("BUTTON", "Drift", -1, BS_GROUPBOX, 232, 2, 120, 46),
        TemplateItem("STATIC", "Auto", -1, SS_LEFT, 238, 12, 20, 8),
        TemplateItem("BUTTON", "Dir", DriftSetAutoId, box, 238, 22, 36, 10),
        TemplateItem("EDIT", "000.0", DriftSetId, edit, 276, 20, 40, 12),
        TemplateItem("msctls_updown32", "", DriftSetSpinId, spin, 316, 20, 10, 12),
        TemplateItem("BUTTON", "Speed", DriftRateAutoId, box, 238, 34, 36, 10),
        TemplateItem("EDIT", "100.0", DriftRateId, edit, 276, 32, 40, 12),
        TemplateItem("msctls_updown32", "", DriftRateSpinId, spin, 316, 32, 10, 12),
        TemplateItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 358, 8, 28, 14),
        TemplateItem("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 358, 30, 28, 14),
    };
    return dialog;
}

TDRKPropertiesDlg::TDRKPropertiesDlg(TDeadReckoningThread* thread, TWindow* parent, const TFont& font,
                                     TWindow* owner, UINT notifyId, TModule* module)
    : TPVDockedDlg(parent, kTemplateId, font, owner, notifyId, module), m_thread(thread) {
    for (int i = 0; i < 5; ++i)
        m_boxes[i] = new TCheckBox(this, kItems[i].box);
    for (int i = 0; i < 4; ++i) {
        m_edits[i] = new TEdit(this, kItems[i + 1].edit);
        m_spins[i] = new TUpDown(this, kItems[i + 1].spin, m_edits[i]);
    }
    // Only the input record needs its lock here. The copy is not yet shared, because the callback
    // that writes it is registered later, in SetupWindow.
    std::lock_guard guard(m_thread->base.Locker());
    m_autoMask = m_thread->modeMask.load() & kItemBits;
    const TNaviParams& input = m_thread->base.params;
    TNaviParams& copy = m_copy.params;
    for (const TItem& item : kItems) {
        // A record can carry an item's valid and lost bits together, and lost wins. Such an item
        // enters the copy as not valid, so its edit starts blank and OK hands nothing over unless
        // the mariner supplies a value.
        if ((input.lost & item.bit) || !(input.valid & item.bit)) {
            copy.valid &= ~item.bit;
            continue;
        }
        copy.valid |= item.bit;
        if (item.bit == NP_POSITION) {
            copy.position = input.position;
            copy.positionTick = input.positionTick;
        } else {
            *copy.FloatItem(item.bit) = *input.FloatItem(item.bit);
        }
    }
}

TDRKPropertiesDlg::~TDRKPropertiesDlg() {
    UnregisterClient(BindClient<&TDRKPropertiesDlg::OnNaviData>(this), NK_SOURCE);
}

void TDRKPropertiesDlg::FormatDirection(double degrees, char* text, int size) {
    // Rounds to tenths before splitting, so the fraction cannot round up to 10 by itself: 7.96
    // becomes 80 and prints as 8.0. An angle of -0.5 becomes -5, then 3595, and prints as 359.5.
    // Only one turn is added, so the angle must not lie below -360.
    long tenths = std::lround(degrees * 10.0);
    if (tenths < 0)
        tenths += 3600;
    const unsigned value = static_cast<unsigned>(tenths);
    std::snprintf(text, static_cast<std::size_t>(size), "%u.%u", value / 10, value % 10);
}

DWORD TDRKPropertiesDlg::AutoMask() const {
    std::lock_guard guard(m_copy.Locker());
    return m_autoMask;
}

// Writes the copy's value of the item into its controls (the copy's lock is held).
void TDRKPropertiesDlg::ShowItem(const TItem& item) {
    const TNaviParams& p = m_copy.params;
    // The row's place in the table gives the index of its edit and spin. For the position this is
    // -1, so i may be used only where that item has been ruled out.
    const int i = static_cast<int>(&item - kItems) - 1;
    if (!(p.valid & item.bit)) {
        // A value the thread does not hold shows as none, never as the template's figure, which
        // an unticked Auto box and OK would otherwise hand to the thread as the mariner's.
        if (item.bit != NP_POSITION) {
            m_edits[i]->SetText("");
            m_spins[i]->SetPos(0);
        }
        return;
    }
    if (item.bit == NP_POSITION) {
        SendDlgItemMessage(LatId, GPM_SETVALUE, 0, p.position.lat);
        SendDlgItemMessage(LonId, GPM_SETVALUE, 0, p.position.lon);
        return;
    }
    const double value = ScreenValue(item, p);
    char text[32];
    if (item.direction)
        FormatDirection(value, text, sizeof text);
    else
        std::snprintf(text, sizeof text, "%0.1f", value);
    m_edits[i]->SetText(text);
    m_spins[i]->SetPos(SpinPosition(item, value));
}

void TDRKPropertiesDlg::EnableItem(const TItem& item, bool manual) {
    if (item.bit == NP_POSITION) {
        for (int id : {LatId, LonId})
            ::EnableWindow(GetDlgItem(id), manual);
        return;
    }
    const int i = static_cast<int>(&item - kItems) - 1;
    m_edits[i]->EnableWindow(manual);
    m_spins[i]->EnableWindow(manual);
}

void TDRKPropertiesDlg::SetupWindow() {
    TPVDockedDlg::SetupWindow();
    if (m_x >= 0)
        SetWindowPos(nullptr, m_x, m_y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    {
        std::lock_guard guard(m_copy.Locker());
        // Ranges are in tenths like the positions: 0 to 359.9 degrees for a direction, 0 to 100.0
        // for a speed. They are set before ShowItem moves the spins, as an up-down control limits
        // its position to its range.
        for (int i = 0; i < 4; ++i)
            m_spins[i]->SetRange(0, kItems[i + 1].direction ? 3599 : 1000);
        for (const TItem& item : kItems) {
            ShowItem(item);
            m_boxes[&item - kItems]->SetCheck((m_autoMask & item.bit) ? TCheckBox::BF_CHECKED
                                                                      : TCheckBox::BF_UNCHECKED);
        }
    }
    // Outside the block above because OnAuto takes the copy's lock itself. It reads the ticks just
    // set and enables or disables each item's controls to match.
    for (const TItem& item : kItems)
        OnAuto(static_cast<UINT>(item.box));
    // Last, when the window handle exists and the controls are filled: from here on another thread
    // may change the copy and post to this window.
    RegisterClient(BindClient<&TDRKPropertiesDlg::OnNaviData>(this), NK_SOURCE);
}

void TDRKPropertiesDlg::CleanupWindow() {
    // First: a publisher holds the client list while it waits for the copy's lock.
    UnregisterClient(BindClient<&TDRKPropertiesDlg::OnNaviData>(this), NK_SOURCE);
    TPVDockedDlg::CleanupWindow();
}

// Reads the box's state rather than toggling a bit, so SetupWindow can call it without a click. It
// changes the dialog's mask only; the thread keeps its old mode until CanClose succeeds.
void TDRKPropertiesDlg::OnAuto(UINT boxId) {
    const TItem* item = ItemOfBox(boxId);
    if (!item)
        return;
    const bool automatic = m_boxes[item - kItems]->GetCheck() == TCheckBox::BF_CHECKED;
    {
        std::lock_guard guard(m_copy.Locker());
        if (automatic)
            m_autoMask |= item->bit;
        else
            m_autoMask &= ~item->bit;
    }
    EnableItem(*item, !automatic);
}

void TDRKPropertiesDlg::OnNaviData(DWORD key, TData* record) {
    TNaviSource* source = key == NK_SOURCE && record ? record->Source() : nullptr;
    // The thread's own output is refused, since a reckoned result shown as a sensor input would
    // feed the reckoning back into itself.
    if (!source || source == &m_copy || source == &m_thread->output)
        return;
    DWORD updated = 0;
    {
        std::lock_guard copyGuard(m_copy.Locker());
        if (m_autoMask == 0)
            return;
        // Taken second, after the copy's lock, and held until the values are copied, so that a
        // value and its valid and lost bits belong to the same state of the source.
        std::lock_guard sourceGuard(source->Locker());
        const TNaviParams& s = source->params;
        TNaviParams& c = m_copy.params;
        for (const TItem& item : kItems) {
            if (!(m_autoMask & item.bit))
                continue;
            // The position is taken from the primary aid alone. The four number items may come
            // from any other source except a virtual one, so with several sensors the last to
            // publish wins.
            if (item.bit == NP_POSITION ? source != PrimaryAid() : source->id.code == TALKER_VIRTUAL)
                continue;
            if (s.lost & item.bit) {
                c.valid &= ~item.bit;
            } else if (s.valid & item.bit) {
                if (item.bit == NP_POSITION) {
                    c.position = s.position;
                    c.positionTick = s.positionTick;
                } else {
                    *c.FloatItem(item.bit) = *s.FloatItem(item.bit);
                }
                c.valid |= item.bit;
                c.updated |= item.bit;
            }
        }
        // May also hold bits from earlier publications that the window has not yet shown, because
        // only the message handler clears them.
        updated = c.updated & kItemBits;
    }
    // Posted after both locks are released. The publishing thread does not wait for the window,
    // whose handler needs the copy's lock.
    if (updated)
        NaviWindowSystem().Post(GetHandle(), NavigationServerMessage(), NK_SOURCE,
                                static_cast<LPARAM>(updated));
}

// Works from the updated bits in the copy, not from the message's arguments. When several posts
// are queued, the first shows everything that has changed and the rest find nothing to do. An item
// unticked in the meantime is skipped, so a late sensor value does not overwrite what the mariner
// is typing.
LRESULT TDRKPropertiesDlg::EvNavigationServerMessage(WPARAM, LPARAM) {
    std::lock_guard guard(m_copy.Locker());
    for (const TItem& item : kItems) {
        if (!(m_autoMask & item.bit) || !(m_copy.params.updated & item.bit))
            continue;
        m_copy.params.updated &= ~item.bit;
        ShowItem(item);
    }
    return 0;
}

void TDRKPropertiesDlg::EvVScroll(UINT, UINT position, HWND control) {
    for (int i = 0; i < 4; ++i) {
        if (m_spins[i]->GetHandle() != control)
            continue;
        const TItem& item = kItems[i + 1];
        char text[32];
        // The position is in tenths, so 1234 is written as 123.4.
        std::snprintf(text, sizeof text, "%u.%u", position / 10, position % 10);
        m_edits[i]->SetText(text);
        m_edits[i]->SetSelection(0, -1);
        std::lock_guard copyGuard(m_copy.Locker());
        // With the item on Auto, the scroll changes the text but neither record, as the value
        // belongs to the sensors.
        if (m_autoMask & item.bit)
            return;
        std::lock_guard inputGuard(m_thread->base.Locker());
        // Both records get the same value, so a later OK does not put an older one back. Position
        // 1234 on the heading spin is stored as 123.4 degrees, about 2.154 radians.
        for (TNaviParams* p : {&m_copy.params, &m_thread->base.params}) {
            SetScreenValue(item, *p, position * 0.1);
            p->valid |= item.bit;
        }
        // Clearing lost and renewing the tick makes the item count as present and fresh, even if
        // its sensor had been reported lost before.
        m_thread->base.params.lost &= ~item.bit;
        *m_thread->base.params.ItemTick(item.bit) = GetTickCount();
        return;
    }
}

bool TDRKPropertiesDlg::CanClose() {
    if (!TPVDockedDlg::CanClose())
        return false;
    // Held to the end, with the input record's lock taken inside it, in the same order as in
    // EvVScroll. Taking them the other way round in one place could deadlock.
    std::lock_guard copyGuard(m_copy.Locker());
    m_autoMask = 0;
    for (const TItem& item : kItems)
        if (m_boxes[&item - kItems]->GetCheck() == TCheckBox::BF_CHECKED)
            m_autoMask |= item.bit;
    TNaviParams& c = m_copy.params;
    for (const TItem& item : kItems) {
        if (m_autoMask & item.bit)
            continue;
        if (item.bit == NP_POSITION) {
            std::int32_t lat = 0, lon = 0;
            // Both halves must give a value before either is used, so a good latitude is never
            // joined to a stale longitude. Otherwise the copy keeps its previous position.
            if (SendDlgItemMessage(LatId, GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&lat)) &&
                SendDlgItemMessage(LonId, GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&lon))) {
                c.position = GeoPoint{lon, lat};
                c.valid |= NP_POSITION;
            }
            continue;
        }
        double value = 0;
        // Unreadable or out-of-range text does not stop the dialog from closing: the copy keeps
        // its old value. A blank edit for an item with no value leaves it not valid, and the loop
        // below passes it over.
        if (ReadNumber(item, *m_edits[&item - kItems - 1], value)) {
            SetScreenValue(item, c, value);
            c.valid |= item.bit;
        }
    }
    std::lock_guard inputGuard(m_thread->base.Locker());
    // Replaces only the five item bits. If just heading and log are ticked, the drift and position
    // bits are cleared and any bit outside kItemBits survives.
    m_thread->modeMask = (m_thread->modeMask.load() & ~kItemBits) | m_autoMask;
    TNaviParams& input = m_thread->base.params;
    // One tick for all manual items. For the position it matters most: the thread measures the
    // elapsed run from that tick, so reckoning starts at the moment of OK.
    const DWORD now = GetTickCount();
    for (const TItem& item : kItems) {
        if ((m_autoMask & item.bit) || !(c.valid & item.bit))
            continue;
        input.valid |= item.bit;
        input.lost &= ~item.bit;
        if (item.bit == NP_POSITION)
            input.position = c.position;
        else
            *input.FloatItem(item.bit) = *c.FloatItem(item.bit);
        *input.ItemTick(item.bit) = now;
    }
    return true;
}

} // namespace NVS

TDeadReckDialog::TDeadReckDialog(TPVLayout* layout, const TFont& font, TWindow* owner, UINT notifyId)
    : TPVDialogHost(layout, kCannotCreateDialogWindow, [&](TWindow* zone) -> NVS::TDRKPropertiesDlg* {
          // The dialog keeps this pointer without owning it and uses it in its callback, scroll
          // and close handlers, so the thread must outlive the dialog.
          NVS::TDeadReckoningThread* thread = NVS::TDeadReckoningThread::First();
          return thread ? new NVS::TDRKPropertiesDlg(thread, zone, font, owner, notifyId) : nullptr;
      }) {}

bool TDeadReckDialog::CanOpen() {
    return NVS::TDeadReckoningThread::First() != nullptr;
}
