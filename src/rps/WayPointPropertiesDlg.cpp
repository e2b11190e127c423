/*
 * Shows one way point and one leg for editing and writes the entries back to them. SetObjects
 * fills the controls, CmOk refuses a position that cannot be read and keeps a copy of the fields,
 * and Apply transfers either the live fields or that copy. Either object may be null: its controls
 * are then disabled and its values are not written. The dialog borrows both, so they must outlive
 * its use of them.
 */
#include "src/rps/WayPointPropertiesDlg.h"

#include "platform/owl/EventEntries.h"
#include "platform/win32/controls/PositionEntry.h"
#include "platform/win32/windows.h"
#include "src/VesselShape.h"
#include "src/rps/Leg.h"
#include "src/rps/RouteDialogTemplates.h"
#include "src/rps/WayPoint.h"

#include <charconv>
#include <initializer_list>

namespace {

constexpr int kWayPointGroupId = 990;
constexpr int kLegGroupId = 991;
constexpr int kNameId = 101;
constexpr int kTurnRadiusId = 102;
constexpr int kTurnRadiusSpinId = 103;
constexpr int kRemarkId = 104;
constexpr int kMethodGroupId = 201;
constexpr int kRhumbLineId = 202;
constexpr int kGreatCircleId = 203;
constexpr int kHalfWidthId = 205;
constexpr int kHalfWidthSpinId = 206;
constexpr int kSpeedId = 207;
constexpr int kSpeedSpinId = 208;
constexpr int kLabelId = 209;
constexpr int kLatitudeId = 501;
constexpr int kLongitudeId = 502;

// The position fields, in the order a refusal looks at them, by the name a refusal gives them.
struct TPositionField {
    int id;
    const char* name;
};
constexpr TPositionField kPositionFields[] = {{kLatitudeId, "latitude"}, {kLongitudeId, "longitude"}};

// Characters each field takes.
constexpr int kNameChars = 32;
// These limits serve twice, to restrict typing and to size the buffer when a field is read; a
// larger value needs no other change.
constexpr int kTurnRadiusChars = 4;
constexpr int kRemarkChars = 128;
constexpr int kHalfWidthChars = 5;
constexpr int kSpeedChars = 3;
constexpr int kLabelChars = 32;
constexpr int kPositionChars = 31; // what the position entry takes
constexpr int kProblemChars = 160;

// SetObjects enables and disables exactly the controls listed here, so a new field must be added
// to its list as well.
constexpr std::initializer_list<int> kWayPointControls = {
    kWayPointGroupId, kNameId, kLatitudeId, kLongitudeId, kTurnRadiusId, kTurnRadiusSpinId, kRemarkId};
constexpr std::initializer_list<int> kLegControls = {kLegGroupId,    kMethodGroupId, kRhumbLineId,
                                                     kGreatCircleId, kHalfWidthId,   kHalfWidthSpinId,
                                                     kSpeedId,       kSpeedSpinId,   kLabelId};

} // namespace

DEFINE_RESPONSE_TABLE1(TWayPointPropertiesDlg, TPVDockedDlg)
EV_COMMAND(IDOK, CmOk), END_RESPONSE_TABLE;

TWayPointPropertiesDlg::TWayPointPropertiesDlg(TWindow* parent, TWayPoint* wayPoint, TLeg* leg,
                                               TWindow* owner, UINT notifyId, const TFont& font,
                                               TModule* module)
    : TPVDockedDlg(parent, kWayPointPropertiesDlgId, font, owner, notifyId, module), m_wayPoint(wayPoint),
      m_leg(leg) {}

void TWayPointPropertiesDlg::SetupWindow() {
    // The base class goes first, because the messages below need the controls' windows to exist.
    TPVDockedDlg::SetupWindow();
    const struct {
        int spin, buddy, max;
    } spins[] = {
        {kTurnRadiusSpinId, kTurnRadiusId, kMaxTurnRadiusM},
        {kHalfWidthSpinId, kHalfWidthId, kMaxHalfWidthM},
        {kSpeedSpinId, kSpeedId, GetVesselShape().MaxSpeed},
    };
    for (const auto& spin : spins) {
        // The 32-bit range message is used because the older one stops at 32767, while the
        // half-width field takes five digits.
        SendDlgItemMessage(spin.spin, UDM_SETRANGE32, 0, spin.max);
        SendDlgItemMessage(spin.spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(spin.buddy)));
    }
    for (auto [id, chars] : {std::pair{kNameId, kNameChars},
                             {kRemarkId, kRemarkChars},
                             {kHalfWidthId, kHalfWidthChars},
                             {kSpeedId, kSpeedChars},
                             {kLabelId, kLabelChars}})
        SendDlgItemMessage(id, EM_LIMITTEXT, chars);
    // The turn radius is a combo box, which has its own message for limiting text.
    SendDlgItemMessage(kTurnRadiusId, CB_LIMITTEXT, kTurnRadiusChars);
    // The constructor only stored the two pointers; now that there is a window, the same objects
    // are shown in it.
    SetObjects(m_wayPoint, m_leg);
}

std::string TWayPointPropertiesDlg::Text(int id, int limit) const {
    // One character more than the limit leaves room for the terminating null. Longer text is cut
    // to the limit, and a failed or empty read gives an empty string.
    std::string text(static_cast<std::size_t>(limit) + 1, '\0');
    const int length = ::GetWindowTextA(GetDlgItem(id), text.data(), limit + 1);
    text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return text;
}

void TWayPointPropertiesDlg::SetText(int id, const std::string& text) {
    ::SetWindowTextA(GetDlgItem(id), text.c_str());
}

void TWayPointPropertiesDlg::Enable(int id, bool enable) {
    ::EnableWindow(GetDlgItem(id), enable ? TRUE : FALSE);
}

void TWayPointPropertiesDlg::SetObjects(TWayPoint* wayPoint, TLeg* leg) {
    m_wayPoint = wayPoint;
    m_leg = leg;
    // Before the window exists only the pointers are kept; SetupWindow calls again to fill the
    // controls.
    if (GetHandle() == nullptr)
        return;
    for (int id : kWayPointControls)
        Enable(id, wayPoint != nullptr);
    if (wayPoint != nullptr) {
        SendDlgItemMessage(kLatitudeId, GPM_SETVALUE, 0, wayPoint->m_position.lat);
        SendDlgItemMessage(kLongitudeId, GPM_SETVALUE, 0, wayPoint->m_position.lon);
        SetText(kNameId, wayPoint->m_name);
        // Must come before the text is set, since resetting a combo box clears its edit field
        // along with its list.
        SendDlgItemMessage(kTurnRadiusId, CB_RESETCONTENT);
        // A radius of 0 is shown as an empty field. Number reads that as no value, so Apply leaves
        // the stored 0 alone.
        SetText(kTurnRadiusId, wayPoint->m_turnRadiusM != 0 ? std::to_string(wayPoint->m_turnRadiusM) : "");
        SetText(kRemarkId, wayPoint->m_remark);
    }
    for (int id : kLegControls)
        Enable(id, leg != nullptr);
    if (leg != nullptr) {
        // Any method other than 0 is shown as great circle, and Apply would store it as 1.
        const bool rhumbLine = leg->m_sailingMethod == 0;
        SendDlgItemMessage(kRhumbLineId, BM_SETCHECK, rhumbLine ? BST_CHECKED : BST_UNCHECKED);
        SendDlgItemMessage(kGreatCircleId, BM_SETCHECK, rhumbLine ? BST_UNCHECKED : BST_CHECKED);
        SetText(kHalfWidthId, std::to_string(static_cast<std::uint32_t>(leg->m_halfWidthM)));
        SetText(kSpeedId, std::to_string(static_cast<std::uint32_t>(leg->m_speedKn)));
        SetText(kLabelId, leg->m_label);
    }
}

bool TWayPointPropertiesDlg::PositionEntered() const {
    // One entered coordinate is enough here; whether both can be read is settled later by
    // Coordinate.
    return SendDlgItemMessage(kLatitudeId, GPM_ISENTERED) != 0 ||
           SendDlgItemMessage(kLongitudeId, GPM_ISENTERED) != 0;
}

std::optional<int> TWayPointPropertiesDlg::Number(int id, int limit, int max) const {
    const std::string text = Text(id, limit);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number from 0 to max. "12" passes, but "12 m" stops early, "-5"
    // is below zero, and a value too large for an int reports an error. All of these give no
    // value, as does an empty field.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> TWayPointPropertiesDlg::Coordinate(int id) const {
    std::int32_t angle = 0;
    // Success is told by the return value and not by the angle, because 0 is a real coordinate, on
    // the equator or the prime meridian.
    if (SendDlgItemMessage(id, GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&angle)) == 0)
        return std::nullopt;
    return angle;
}

bool TWayPointPropertiesDlg::RefuseUnreadablePosition() {
    // Only the first unreadable field is reported, in table order. With both wrong, the latitude
    // is named now and the longitude at the next OK.
    for (const TPositionField& field : kPositionFields) {
        if (Coordinate(field.id))
            continue;
        // Starts as an empty string, so the message can still be put together if the control
        // writes no reason.
        char problem[kProblemChars] = "";
        SendDlgItemMessage(field.id, GPM_GETPROBLEM, sizeof problem, reinterpret_cast<LPARAM>(problem));
        const std::string text = std::string("The ") + field.name + " \"" + Text(field.id, kPositionChars) +
                                 "\" cannot be taken: " + problem + ".\nCorrect it and press OK again.";
        ::MessageBox(GetHandle(), text.c_str(), nullptr, MB_OK);
        // Back in the field, its text selected for typing over.
        ::SetFocus(GetDlgItem(field.id));
        SendDlgItemMessage(field.id, EM_SETSEL, 0, -1);
        return true;
    }
    return false;
}

TWayPointPropertiesDlg::TFields TWayPointPropertiesDlg::ReadFields() const {
    TFields fields;
    fields.name = Text(kNameId, kNameChars);
    // If neither coordinate is entered, the position stays absent and Apply does not move the way
    // point.
    if (PositionEntered()) {
        // Both or neither: half a position typed wrong must not move the way point.
        const std::optional<std::int32_t> lat = Coordinate(kLatitudeId);
        const std::optional<std::int32_t> lon = Coordinate(kLongitudeId);
        // GeoPoint takes the longitude first, the reverse of the order in which the fields are
        // read.
        if (lat && lon)
            fields.position = GeoPoint{*lon, *lat};
    }
    // A number that is malformed or out of range becomes absent without a message, and Apply then
    // keeps the old value.
    fields.turnRadiusM = Number(kTurnRadiusId, kTurnRadiusChars, kMaxTurnRadiusM);
    fields.remark = Text(kRemarkId, kRemarkChars);
    fields.rhumbLine = SendDlgItemMessage(kRhumbLineId, BM_GETCHECK) == BST_CHECKED;
    fields.halfWidthM = Number(kHalfWidthId, kHalfWidthChars, kMaxHalfWidthM);
    fields.speedKn = Number(kSpeedId, kSpeedChars, GetVesselShape().MaxSpeed);
    fields.label = Text(kLabelId, kLabelChars);
    return fields;
}

void TWayPointPropertiesDlg::Apply() {
    // With neither a window nor fields kept by OK there is nothing to write.
    if (GetHandle() == nullptr && !m_fieldsAtOk)
        return;
    // While the window exists its present contents count, even after OK; the kept copy is used
    // only once the window is gone.
    const TFields fields = GetHandle() != nullptr ? ReadFields() : *m_fieldsAtOk;
    if (m_wayPoint != nullptr) {
        // Empty text means no change, here and for the remark and the label, so clearing one of
        // these fields keeps the stored text.
        if (!fields.name.empty())
            m_wayPoint->m_name = fields.name;
        if (fields.position)
            m_wayPoint->m_position = *fields.position;
        if (fields.turnRadiusM)
            m_wayPoint->m_turnRadiusM = *fields.turnRadiusM;
        if (!fields.remark.empty())
            m_wayPoint->m_remark = fields.remark;
    }
    if (m_leg != nullptr) {
        // Written whenever there is a leg, unlike the other values, because a radio button has no
        // empty state that could mean no change.
        m_leg->m_sailingMethod = fields.rhumbLine ? 0 : 1;
        if (fields.halfWidthM)
            m_leg->m_halfWidthM = *fields.halfWidthM;
        if (fields.speedKn)
            m_leg->m_speedKn = *fields.speedKn;
        if (!fields.label.empty())
            m_leg->m_label = fields.label;
    }
}

void TWayPointPropertiesDlg::CmOk() {
    // With a way point, OK does nothing until a coordinate is entered, and stays in the dialog
    // while one is unreadable. With only a leg, the position is not looked at.
    if (m_wayPoint != nullptr && (!PositionEntered() || RefuseUnreadablePosition()))
        return;
    // Copied before the base class handles OK, so that Apply still has the entries if the window
    // is gone by then.
    m_fieldsAtOk = ReadFields();
    TPVDockedDlg::CmOk();
}

// The host calls the lambda with the zone that becomes the dialog's parent. It captures the
// constructor's arguments by reference, so it must not be kept and called after construction.
TWayPointPropertiesDialog::TWayPointPropertiesDialog(TPVLayout* layout, TWayPoint* wayPoint, TLeg* leg,
                                                     TWindow* owner, UINT notifyId, const TFont& font)
    : TPVDialogHost(layout, kCannotCreateDialogWindow, [&](TWindow* zone) {
          return new TWayPointPropertiesDlg(zone, wayPoint, leg, owner, notifyId, font);
      }) {}
