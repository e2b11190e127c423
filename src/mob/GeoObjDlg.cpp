/*
 * Runs the properties dialog of one mariner object and passes the mariner's choices on to that
 * object. SetupWindow fills the controls from the object and its set's database and leaves the
 * later steps disabled; ClassChosen then opens the geometry radios, and GeometryChosen opens the
 * position entries. Class and geometry are stored the moment they are chosen, while the scales and
 * the remark wait in their fields until Apply. Every change goes through EditMarinerSet, because
 * the object refuses changes outside its set's editing mode. The buttons set m_result and call
 * Notify, after which the dialog may no longer exist.
 */
#include "src/mob/GeoObjDlg.h"

#include "platform/owl/EventEntries.h"
#include "platform/win32/controls/PositionEntry.h"
#include "platform/win32/windows.h"
#include "src/ECSDesktop.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/mob/GeoAttribute.h"
#include "src/mob/GeoDataSet.h"
#include "src/mob/GeoDatabase.h"
#include "src/mob/GeoMetrics.h"
#include "src/mob/GeoObject.h"
#include "src/mob/MarinerEdit.h"
#include "src/mob/MarinerClasses.h"
#include "src/zev/MapWindowCore.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// The first three limit what can be typed, the last how much Apply reads back. Windows does not
// apply a typing limit to text set by the program, so a stored remark of 200 characters is shown
// whole, and kReadChars lets Apply store it again uncut.
constexpr int kClassChars = 128;
constexpr int kRemarkChars = 128;
constexpr int kScaleChars = 32;
constexpr int kReadChars = 255;

constexpr int kGeometryIds[] = {TGeoObjDlg::kNoneId, TGeoObjDlg::kAreaId, TGeoObjDlg::kLineId, TGeoObjDlg::kPointId};

int GeometryRadio(std::uint32_t type) {
    switch (type) {
    case MarinerClasses::GeometryArea: return TGeoObjDlg::kAreaId;
    case MarinerClasses::GeometryLine: return TGeoObjDlg::kLineId;
    case MarinerClasses::GeometryPoint: return TGeoObjDlg::kPointId;
    default: return TGeoObjDlg::kNoneId;
    }
}

// A whole number, or nothing for anything else (an empty field included).
std::optional<std::int32_t> ParseScale(const std::string& text) {
    std::int32_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first != last && *first == ' ')
        ++first;
    while (last != first && last[-1] == ' ')
        --last;
    // from_chars takes no plus sign and reports a number too large for 32 bits as an error.
    // Requiring end == last refuses trailing text: " 25000 " is trimmed and gives 25000, while "25
    // 000" stops after 25 and gives nothing.
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

} // namespace

// Escape reaches a dialog as IDCANCEL while the Cancel button has its own id, so both lead to
// CmCancel.
DEFINE_RESPONSE_TABLE1(TGeoObjDlg, TDialogCorrectFont)
EV_COMMAND(IDOK, CmOk), EV_COMMAND(IDCANCEL, CmCancel), EV_COMMAND(TGeoObjDlg::kCancelId, CmCancel),
    EV_COMMAND(TGeoObjDlg::kDoneId, CmDone), EV_COMMAND(TGeoObjDlg::kAddAttributeId, CmAddAttribute), EV_WM_CLOSE,
    EV_CBN_SELCHANGE(TGeoObjDlg::kClassId, ClassChosen), EV_COMMAND(TGeoObjDlg::kAreaId, AreaChosen),
    EV_COMMAND(TGeoObjDlg::kLineId, LineChosen), EV_COMMAND(TGeoObjDlg::kPointId, PointChosen),
    EV_COMMAND(TGeoObjDlg::kNoneId, NoneChosen), END_RESPONSE_TABLE;

DialogSpec TGeoObjDlg::Template() {
    constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
    // Not BS_AUTORADIOBUTTON: a click changes no check mark by itself, so a refused choice leaves
    // the marks as they were. GeometryChosen sets them.
    constexpr DWORD kRadio = BS_RADIOBUTTON | WS_TABSTOP;
    DialogSpec dialog;
    dialog.style = WS_CHILD | WS_VISIBLE | DS_SETFONT;
    dialog.cx = 392;
    dialog.cy = 62;
    dialog.pointSize = 8;
    dialog.faceName = "MS Sans Serif";
    auto label = [](const char* text, short x, short y, short cx) {
        return TemplateItem("STATIC", text, -1, SS_LEFT, x, y, cx, 8);
    };
    DialogItemSpec addAttribute = TemplateItem("BUTTON", "Add Attribute", kAddAttributeId, kPush, 4, 46, 60, 12);
    addAttribute.style &= ~static_cast<DWORD>(WS_VISIBLE);
    // Item order is also tab order. WS_GROUP on None starts the radio group and WS_GROUP on the
    // frame ends it, so the arrow keys stay among the four radios.
    dialog.items = {
        TemplateItem("COMBOBOX", "", kClassId, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 4, 4, 110, 80),
        // The radios before their frame, so that they lie above it.
        TemplateItem("BUTTON", "None", kNoneId, kRadio | WS_GROUP, 7, 28, 27, 10),
        TemplateItem("BUTTON", "Area", kAreaId, kRadio, 35, 28, 25, 10),
        TemplateItem("BUTTON", "Line", kLineId, kRadio, 61, 28, 23, 10),
        TemplateItem("BUTTON", "Point", kPointId, kRadio, 85, 28, 27, 10),
        TemplateItem("BUTTON", "", kGeometryGroupId, BS_GROUPBOX | WS_GROUP, 4, 18, 110, 24),
        label("La&t", 120, 6, 14),
        TemplateItem(GEOPOSITION_CLASS, "Lat", kLatitudeId, kEdit, 136, 4, 76, 12),
        label("Lo&n", 218, 6, 14),
        TemplateItem(GEOPOSITION_CLASS, "Lon", kLongitudeId, kEdit, 234, 4, 82, 12),
        label("Remark", 120, 22, 30),
        TemplateItem("EDIT", "", kRemarkId, kEdit, 152, 20, 164, 12),
        label("Scale Min", 120, 38, 34),
        label("1:", 156, 38, 8),
        TemplateItem("EDIT", "", kScaleMinId, kEdit, 164, 36, 56, 12),
        label("Scale Max", 224, 38, 36),
        label("1:", 262, 38, 8),
        TemplateItem("EDIT", "", kScaleMaxId, kEdit, 270, 36, 46, 12),
        addAttribute,
        TemplateItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 326, 4, 60, 14),
        TemplateItem("BUTTON", "Cancel", kCancelId, kPush, 326, 22, 60, 14),
        TemplateItem("BUTTON", "Done", kDoneId, kPush, 326, 40, 60, 14),
    };
    return dialog;
}

// The position is copied, so its pointer need not outlive the call; map and handler are kept as
// plain pointers and must stay valid while the dialog can use them. The reference added here is
// given back in the destructor.
TGeoObjDlg::TGeoObjDlg(TWindow* parent, TMapWindowCore* map, TGeoObject* object, const GeoPoint* position,
                       bool existing, TWindow* handler, UINT commandId, const TFont& font, bool positionLocked)
    : TDialogCorrectFont(parent, kTemplateId, font), m_existing(existing), m_positionLocked(positionLocked),
      m_object(object), m_map(map), m_handler(handler), m_commandId(commandId) {
    if (position)
        m_position = *position;
    if (m_object)
        m_object->AddRef();
}

TGeoObjDlg::~TGeoObjDlg() {
    if (m_object)
        m_object->Release();
}

bool TGeoObjDlg::HasDatabase() const {
    return m_object && m_object->GetDataSet() && m_object->GetDataSet()->GetDatabase();
}

std::string TGeoObjDlg::Text(int id, int limit) const {
    std::string text(static_cast<std::size_t>(limit) + 1, '\0');
    const int length = ::GetWindowTextA(GetDlgItem(id), text.data(), limit + 1);
    text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return text;
}

void TGeoObjDlg::Enable(int id, bool enable) {
    ::EnableWindow(GetDlgItem(id), enable ? TRUE : FALSE);
}

// Needs the whole chain that HasDatabase tests, which both callers check first. The class's
// primitives are letters: "PL" enables Point and Line and leaves Area disabled. None stays
// disabled in every case.
void TGeoObjDlg::EnableGeometries(std::int32_t classCode) {
    for (int id : kGeometryIds)
        Enable(id, false);
    char primitives[65] = {};
    m_object->GetDataSet()->GetDatabase()->GetClassPrimitives(classCode, primitives, sizeof primitives);
    Enable(kPointId, std::strchr(primitives, 'P') != nullptr);
    Enable(kLineId, std::strchr(primitives, 'L') != nullptr);
    Enable(kAreaId, std::strchr(primitives, 'A') != nullptr);
}

// Opens the fields that wait for a class and a geometry. A locked position keeps all of them
// closed, the remark included; an existing object gets its coordinates only.
void TGeoObjDlg::EnableEntries() {
    if (m_positionLocked)
        return;
    Enable(kLatitudeId, true);
    Enable(kLongitudeId, true);
    if (!m_existing) {
        Enable(kAddAttributeId, true);
        Enable(kRemarkId, true);
    }
}

void TGeoObjDlg::SetupWindow() {
    TDialogCorrectFont::SetupWindow();
    SendDlgItemMessage(kClassId, CB_LIMITTEXT, kClassChars);
    SendDlgItemMessage(kRemarkId, EM_LIMITTEXT, kRemarkChars);
    SendDlgItemMessage(kScaleMinId, EM_LIMITTEXT, kScaleChars);
    SendDlgItemMessage(kScaleMaxId, EM_LIMITTEXT, kScaleChars);
    if (!HasDatabase())
        return;
    TGeoDatabase* database = m_object->GetDataSet()->GetDatabase();
    SendDlgItemMessage(GeometryRadio(m_object->Metrics().GetType()), BM_SETCHECK, BST_CHECKED);

    // ScaleLimit gives -1 for a missing attribute and 0 for one too short to read. With minimum -1
    // and maximum 0, Scale Max shows 0 and Scale Min stays empty: no default is offered once
    // either attribute is there.
    const std::int32_t minimum = m_object->ScaleLimit(TGeoAttribute::CodeScaleMinimum);
    const std::int32_t maximum = m_object->ScaleLimit(TGeoAttribute::CodeScaleMaximum);
    if (minimum < 0 && maximum < 0) {
        // A new object starts visible from the scale it is drawn at; an existing one without
        // limits keeps none unless the mariner types one.
        if (m_map && !m_existing)
            ::SetWindowTextA(GetDlgItem(kScaleMinId), std::to_string(std::lround(m_map->Scale)).c_str());
    } else {
        if (minimum >= 0)
            ::SetWindowTextA(GetDlgItem(kScaleMinId), std::to_string(minimum).c_str());
        if (maximum >= 0)
            ::SetWindowTextA(GetDlgItem(kScaleMaxId), std::to_string(maximum).c_str());
    }
    if (TGeoAttribute* remark = m_object->FindAttribute(TGeoAttribute::CodeRemark)) {
        const auto* bytes = reinterpret_cast<const char*>(remark->GetValue());
        // The value is raw bytes that need not end in a zero, hence the copy by length. The next
        // line cuts at the first zero inside it: the 7 bytes of "buoy", a zero and "xx" become
        // "buoy".
        std::string text(bytes ? bytes : "", bytes ? std::min<std::size_t>(remark->GetLength(), 255) : 0);
        text.resize(std::strlen(text.c_str()));
        ::SetWindowTextA(GetDlgItem(kRemarkId), text.c_str());
        m_object->ReleaseAttribute(remark);
    }

    for (int id : kGeometryIds)
        Enable(id, false);
    for (int id : {kLatitudeId, kLongitudeId, kAddAttributeId, kRemarkId})
        Enable(id, false);

    SendDlgItemMessage(kClassId, CB_RESETCONTENT);
    const std::int32_t count = database->GetClassCount();
    // A class code is its place in this list: ClassChosen stores the selected index as the class.
    // The box therefore must not get CBS_SORT, and no class may be skipped here.
    for (std::int32_t c = 0; c < count; ++c) {
        char name[256] = {};
        database->GetClassName(c, name, sizeof name);
        SendDlgItemMessage(kClassId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    const std::int32_t classCode = m_object->GetClass();
    // A new object's class is -1, which leaves the box open for a choice. CB_SETCURSEL sends no
    // CBN_SELCHANGE, so ClassChosen does not run and nothing is written to the object.
    if (classCode >= 0 && classCode < count) {
        SendDlgItemMessage(kClassId, CB_SETCURSEL, static_cast<WPARAM>(classCode));
        Enable(kClassId, false);
        EnableGeometries(classCode);
        EnableEntries();
    }
    if (m_position)
        SetPosition(*m_position);
}

// CB_GETCURSEL gives -1 without a selection. An enabled box is the sign that no class is fixed
// yet, so that is tested first and the box is disabled at the end, but only when SetClass has
// returned.
void TGeoObjDlg::ClassChosen() {
    const auto index = static_cast<std::int32_t>(SendDlgItemMessage(kClassId, CB_GETCURSEL));
    if (index < 0 || !HasDatabase() || !::IsWindowEnabled(GetDlgItem(kClassId)))
        return;
    bool chosen = false;
    EditMarinerSet(*m_object->GetDataSet(), [&] {
        m_object->SetClass(index);
        chosen = true;
    });
    if (!chosen)
        return;
    EnableGeometries(index);
    Enable(kClassId, false);
}

void TGeoObjDlg::GeometryChosen(std::uint32_t type) {
    // A fixed geometry stays fixed, whatever sends the radio's command.
    if (!HasDatabase() || !::IsWindowEnabled(GetDlgItem(GeometryRadio(type))))
        return;
    bool chosen = false;
    EditMarinerSet(*m_object->GetDataSet(), [&] {
        m_object->SetGeometryType(type);
        chosen = true;
    });
    if (!chosen)
        return;
    // The radios are checked and cleared by hand, then all four are disabled, which is what fixes
    // the geometry against later commands.
    for (int id : kGeometryIds) {
        SendDlgItemMessage(id, BM_SETCHECK, id == GeometryRadio(type) ? BST_CHECKED : BST_UNCHECKED);
        Enable(id, false);
    }
    EnableEntries();
}

void TGeoObjDlg::AreaChosen() {
    GeometryChosen(MarinerClasses::GeometryArea);
}
void TGeoObjDlg::LineChosen() {
    GeometryChosen(MarinerClasses::GeometryLine);
}
void TGeoObjDlg::PointChosen() {
    GeometryChosen(MarinerClasses::GeometryPoint);
}
void TGeoObjDlg::NoneChosen() {
    GeometryChosen(MarinerClasses::GeometryNone);
}

void TGeoObjDlg::Apply() {
    if (!m_object || !m_object->GetDataSet() || GetHandle() == nullptr)
        return;
    const std::string minimum = Text(kScaleMinId, kReadChars);
    const std::string maximum = Text(kScaleMaxId, kReadChars);
    const std::string remark = Text(kRemarkId, kReadChars);
    // One bracket for all three attributes. RemoveAttribute comes before each AddAttribute,
    // because AddAttribute refuses a code that is already there and would leave the old value.
    EditMarinerSet(*m_object->GetDataSet(), [&] {
        for (auto [code, text] : {std::pair{TGeoAttribute::CodeScaleMinimum, &minimum},
                                  {TGeoAttribute::CodeScaleMaximum, &maximum}}) {
            if (IsBlank(*text)) {
                m_object->RemoveAttribute(code);
                continue;
            }
            const std::optional<std::int32_t> value = ParseScale(*text);
            if (!value || *value <= 0)
                continue;
            // A fresh 4-byte value: one read from a file may be shorter.
            m_object->RemoveAttribute(code);
            m_object->AddAttribute(code, &*value, sizeof *value);
        }
        // The remark is stored without a terminating zero and is not tested for blanks: three
        // spaces are kept as a 3-byte remark.
        m_object->RemoveAttribute(TGeoAttribute::CodeRemark);
        if (!remark.empty())
            m_object->AddAttribute(TGeoAttribute::CodeRemark, remark.data(), static_cast<std::int32_t>(remark.size()));
    });
}

// Tells whether the object can take a point. A point object is ready until it has its one point;
// lines and areas stay ready however many they have.
bool TGeoObjDlg::IsReady() const {
    if (!HasDatabase() || m_object->GetClass() < 0)
        return false;
    const TGeoMetrics& metrics = m_object->Metrics();
    if (metrics.GetType() == MarinerClasses::GeometryNone)
        return false;
    return !(metrics.GetType() == MarinerClasses::GeometryPoint && metrics.GetPoints().count() > 0);
}

bool TGeoObjDlg::HasPositionEntry() const {
    if (GetHandle() == nullptr)
        return false;
    return SendDlgItemMessage(kLatitudeId, GPM_ISENTERED) != 0 || SendDlgItemMessage(kLongitudeId, GPM_ISENTERED) != 0;
}

GeoPoint TGeoObjDlg::GetPosition() const {
    GeoPoint position{0, 0};
    if (!HasDatabase() || !HasPositionEntry())
        return position;
    SendDlgItemMessage(kLongitudeId, GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&position.lon));
    SendDlgItemMessage(kLatitudeId, GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&position.lat));
    return position;
}

bool TGeoObjDlg::GetTypedPosition(GeoPoint& position) const {
    if (!HasDatabase() || !HasPositionEntry())
        return false;
    // Read into a local because the longitude may succeed and the latitude then fail; the caller's
    // position must not be left half changed.
    GeoPoint typed{0, 0};
    if (SendDlgItemMessage(kLongitudeId, GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&typed.lon)) == 0 ||
        SendDlgItemMessage(kLatitudeId, GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&typed.lat)) == 0)
        return false;
    position = typed;
    return true;
}

void TGeoObjDlg::SetPosition(const GeoPoint& position) {
    if (GetHandle() == nullptr)
        return;
    SendDlgItemMessage(kLatitudeId, GPM_SETVALUE, 0, position.lat);
    SendDlgItemMessage(kLongitudeId, GPM_SETVALUE, 0, position.lon);
}

// After a true return the dialog may be deleted, so callers must not touch a member any more. That
// is why each of them sets m_result before the call.
bool TGeoObjDlg::Notify() {
    if (!m_handler)
        return false;
    // Copied first: the handler may delete this dialog.
    TWindow* handler = m_handler;
    const UINT id = m_commandId;
    handler->HandleMessage(WM_COMMAND, id, 0);
    return true;
}

void TGeoObjDlg::CmOk() {
    m_result = kResultOk;
    if (!Notify())
        TDialogCorrectFont::CmOk();
}

void TGeoObjDlg::CmCancel() {
    m_result = kResultCancel;
    if (!Notify())
        TDialogCorrectFont::EvClose();
}

void TGeoObjDlg::EvClose() {
    m_result = kResultCancel;
    if (!Notify())
        TDialogCorrectFont::EvClose();
}

// Apply runs before the handler is told, so the handler finds the fields already stored. Without a
// handler the values are stored and the dialog stays open.
void TGeoObjDlg::CmDone() {
    Apply();
    m_result = kResultDone;
    Notify();
}

// The lambda makes the dialog with the host's zone as its parent. It captures the arguments by
// reference, so it must run before this constructor returns.
TGeoObjPropertiesDlg::TGeoObjPropertiesDlg(TPVLayout* layout, TMapWindowCore* map, TGeoObject* object,
                                           const GeoPoint* position, bool existing, TWindow* handler,
                                           UINT commandId, const TFont& font, bool positionLocked)
    : TPVDialogHost(layout, kCannotCreateDialogWindow, [&](TWindow* zone) {
          return new TGeoObjDlg(zone, map, object, position, existing, handler, commandId, font, positionLocked);
      }) {}

TGeoObjPropertiesDlg::~TGeoObjPropertiesDlg() {
    if (TECSDesktop* desktop = TECSDesktop::Current())
        desktop->MarkFinished();
}
