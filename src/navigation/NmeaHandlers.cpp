/*
 * Turns the text of eight NMEA formatters into navigation items for a source. Each Parse first
 * runs the base class's check, then walks the fields through a FieldRun, which notes in the
 * handler's mask what was given, and last builds a TItems from the mask bits and hands it to
 * Store. The handlers can share a TMagneticVariation: RMA and RMC write it, HDG and HDM read it to
 * make a magnetic heading true. CreateNmeaHandler picks the class by its three-letter name and
 * attaches that variation after construction.
 */
#include "src/navigation/NmeaHandlers.h"

#include "engine/geo/Angles.h"
#include "platform/win32/kernel/Clock.h"
#include "src/navigation/NaviAid.h"
#include "src/navigation/NmeaFields.h"

#include <chrono>
#include <cmath>

namespace NVS {

namespace {
// Runs a handler's fields in sentence order: a bad field ends the parsing, a stored one sets
// its mask bit, and the parsing also ends where the text does.
class FieldRun {
public:
    // Clears the bits the last sentence left, so each Parse makes one FieldRun before its first
    // field. The mask is held by reference: a handler that assigns its mask later replaces what
    // the run has collected.
    FieldRun(TNmeaFieldCursor& cursor, DWORD& mask) : m_cursor(cursor), m_mask(mask) { m_mask = 0; }

    // The caller has already read the field, so the return value decides whether the next &&
    // operand reads on. An empty field sets no bit but lets the run continue. A good field that
    // ends the text gets its bit although the return is false.
    bool Field(DWORD bit, int result) {
        m_last = result;
        if (result == FIELD_OK)
            m_mask |= bit;
        if (result == FIELD_BAD || m_cursor.Exhausted())
            m_done = true;
        return !m_done;
    }
    // The unit letter after a value: skipped, but the text may end there.
    bool Unit() {
        // m_last is left alone: a missing unit letter ends the run but does not change what Parse
        // returns.
        if (!m_done && m_cursor.SkipFields(1) == 0)
            m_done = true;
        return !m_done;
    }
    // Becomes the result of Parse. A bad field ends the run, so it is also the last one and its
    // result reaches the caller.
    int Last() const { return m_last; }

private:
    TNmeaFieldCursor& m_cursor;
    DWORD& m_mask;
    int m_last = FIELD_OK;
    bool m_done = false;
};

// A variation or deviation letter: east positive, west negative; anything else is bad.
int SignedByLetter(TNmeaFieldCursor& cursor, float& value) {
    // Called only after the number itself was read. On failure the value keeps its unsigned form,
    // but the field's mask bit then stays clear, so the half-read value is not used. 3.5 with W
    // becomes -3.5.
    char letter = 0;
    int result = cursor.Character(letter);
    if (result == FIELD_OK && letter != 'E' && letter != 'W')
        return FIELD_BAD;
    if (result != FIELD_OK)
        return result == FIELD_EMPTY ? FIELD_BAD : result; // a value without its letter
    if (letter == 'W')
        value = -value;
    return FIELD_OK;
}

float Radians(float degrees) {
    return static_cast<float>(deg2rad(degrees));
}

float Normalised360(double degrees) {
    // fmod keeps the sign of its dividend, so a negative remainder needs a full turn added: -2
    // gives 358, while 361.5 gives 1.5.
    double d = std::fmod(degrees, 360.0);
    return static_cast<float>(d < 0 ? d + 360.0 : d);
}

// Splits the clock's microseconds since the Unix epoch into a calendar day and a time of day; what
// is finer than a millisecond is dropped.
SYSTEMTIME NowUtc() {
    using namespace std::chrono;
    sys_time<microseconds> now{microseconds{Clock::Current().UtcMicroseconds()}};
    auto day = floor<days>(now);
    year_month_day date{day};
    hh_mm_ss time{floor<milliseconds>(now - day)};
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(static_cast<int>(date.year()));
    st.wMonth = static_cast<WORD>(static_cast<unsigned>(date.month()));
    st.wDay = static_cast<WORD>(static_cast<unsigned>(date.day()));
    // c_encoding counts from Sunday as 0, as SYSTEMTIME does.
    st.wDayOfWeek = static_cast<WORD>(weekday{day}.c_encoding());
    st.wHour = static_cast<WORD>(time.hours().count());
    st.wMinute = static_cast<WORD>(time.minutes().count());
    st.wSecond = static_cast<WORD>(time.seconds().count());
    st.wMilliseconds = static_cast<WORD>(time.subseconds().count());
    return st;
}
} // namespace

// The code given to the base must agree with the case in NewHandler that creates the class,
// because sentences are matched to handlers by formatter.
T__RMA::T__RMA(TNaviSource* source) : TNmeaData(TalkerCode("RMA"), source) {}
T__RMC::T__RMC(TNaviSource* source) : TNmeaData(TalkerCode("RMC"), source) {}
T__GLL::T__GLL(TNaviSource* source) : TNmeaData(TalkerCode("GLL"), source) {}
T__HDG::T__HDG(TNaviSource* source) : TNmeaData(TalkerCode("HDG"), source) {}
T__HDM::T__HDM(TNaviSource* source) : TNmeaData(TalkerCode("HDM"), source) {}
T__HDT::T__HDT(TNaviSource* source) : TNmeaData(TalkerCode("HDT"), source) {}
T__VTG::T__VTG(TNaviSource* source) : TNmeaData(TalkerCode("VTG"), source) {}
T__VHW::T__VHW(TNaviSource* source) : TNmeaData(TalkerCode("VHW"), source) {}

int T__RMA::Parse(std::string_view text) {
    if (TNmeaData::Parse(text) != NMEA_PARSED)
        return NMEA_BAD;
    TNmeaFieldCursor c(Fields(text));
    FieldRun run(c, mask);
    // An empty status is void, like any status other than "A".
    status = false;
    // A status left false reduces the mask to the status bit and no value is read. A valid status
    // that is also the last field comes here too, but keeps the mask as the run made it.
    if (!run.Field(kStatusField, c.Status(status)) || !status) {
        if (!status)
            mask = kStatusField;
    } else if (run.Field(kPositionField, c.Position(position)) &&
               run.Field(kTimeDifferenceAField, c.Float(timeDifferenceA)) &&
               run.Field(kTimeDifferenceBField, c.Float(timeDifferenceB)) &&
               run.Field(kSpeedField, c.Float(speedKn)) && run.Field(kCourseField, c.Float(courseDeg))) {
        // Number and letter count as one field: Field is called once with the combined result, so
        // the bit is set only when both were good.
        int result = c.Float(variationDeg);
        if (result == FIELD_OK)
            result = SignedByLetter(c, variationDeg);
        run.Field(kVariationField, result);
    }
    // Both calls read the mask, so they must follow the last field.
    KeepVariation(status, kVariationField, variationDeg);
    StoreFix(status, position, courseDeg, speedKn, kPositionField, kCourseField, kSpeedField);
    return run.Last();
}

// The time comes before the status, so a run that ends at the time leaves status false and passes
// on no fix. Time and date are read into the same SYSTEMTIME.
int T__RMC::Parse(std::string_view text) {
    if (TNmeaData::Parse(text) != NMEA_PARSED)
        return NMEA_BAD;
    TNmeaFieldCursor c(Fields(text));
    FieldRun run(c, mask);
    status = false;
    if (run.Field(kTimeField, c.Time(time))) {
        // The return is kept in a variable because a void status must be handled even when the
        // text ends here: the mask then loses its time bit and holds the status bit alone.
        bool more = run.Field(kStatusField, c.Status(status));
        if (!status) {
            mask = kStatusField;
        } else if (more && run.Field(kPositionField, c.Position(position)) &&
                   run.Field(kSpeedField, c.Float(speedKn)) && run.Field(kCourseField, c.Float(courseDeg)) &&
                   run.Field(kDateField, c.Date(time))) {
            int result = c.Float(variationDeg);
            if (result == FIELD_OK)
                result = SignedByLetter(c, variationDeg);
            run.Field(kVariationField, result);
        }
    }
    KeepVariation(status, kVariationField, variationDeg);
    StoreFix(status, position, courseDeg, speedKn, kPositionField, kCourseField, kSpeedField);
    return run.Last();
}

// Keeps the variation for later HDG and HDM sentences. A void fix or a variation without its
// letter leaves the earlier value in force.
void TNmeaData::KeepVariation(bool valid, DWORD variationField, float variationDeg) {
    if (valid && variation && (mask & variationField))
        variation->Set(variationDeg);
}

// East is positive, so true is magnetic plus variation: 358.5 with 3 east gives 361.5, brought
// back to 1.5 before the conversion to radians. On false the items are untouched.
bool TNmeaData::TrueHeading(float magneticDeg, TItems& items) const {
    if (!variation || !variation->known)
        return false;
    items.headingRad = Radians(Normalised360(static_cast<double>(magneticDeg) + variation->degrees));
    items.bits |= NP_HEADING;
    return true;
}

// Translates the handler's own bits into the common NP_ bits. The bits come as parameters because
// they differ: speed is 0x10 in RMA and 0x04 in RMC, and both become NP_SPEED. A void fix passes
// on items with nothing filled in.
void TNmeaData::StoreFix(bool valid, const GeoPoint& position, float courseDeg, float speedKn,
                         DWORD positionField, DWORD courseField, DWORD speedField) {
    TItems items;
    if (valid) {
        items.position = position;
        items.courseRad = Radians(courseDeg);
        items.speedKn = speedKn;
        items.bits = (mask & positionField ? NP_POSITION : 0) | (mask & courseField ? NP_COURSE : 0) |
                     (mask & speedField ? NP_SPEED : 0);
    }
    Store(items);
}

int T__GLL::Parse(std::string_view text) {
    if (TNmeaData::Parse(text) != NMEA_PARSED)
        return NMEA_BAD;
    // Must precede c.Time, which works on the same variable; set afterwards, it would overwrite
    // the sentence's time.
    time = NowUtc(); // the sentence has no date: today's
    TNmeaFieldCursor c(Fields(text));
    FieldRun run(c, mask);
    if (run.Field(kPositionField, c.Position(position)) && run.Field(kTimeField, c.Time(time))) {
        // The status may be absent: a sentence that ends after the time keeps its position. When
        // given and not valid, it cuts the mask to the status bit, so the position below goes
        // unflagged.
        int result = c.Status(status);
        run.Field(kStatusField, result);
        if (result == FIELD_OK && !status)
            mask = kStatusField;
    }
    TItems items;
    items.position = position;
    items.bits = mask & kPositionField ? NP_POSITION : 0;
    Store(items);
    return run.Last();
}

int T__HDG::Parse(std::string_view text) {
    if (TNmeaData::Parse(text) != NMEA_PARSED)
        return NMEA_BAD;
    TNmeaFieldCursor c(Fields(text));
    FieldRun run(c, mask);
    // Reads a number and its letter as one field. After an empty number the letter's place must
    // still be consumed, or the next number would be read from it.
    auto signedField = [&](float& value) {
        int result = c.Float(value);
        if (result == FIELD_EMPTY)
            return c.SkipFields(1) == 1 || c.Exhausted() ? FIELD_EMPTY : FIELD_BAD; // its empty letter
        return result == FIELD_OK ? SignedByLetter(c, value) : result;
    };
    if (run.Field(kHeadingField, c.Float(headingDeg)) &&
        run.Field(kDeviationField, signedField(deviationDeg)))
        run.Field(kVariationField, signedField(variationDeg));
    TItems items;
    // The true heading is the sensor heading corrected by deviation (none when not given)
    // and variation: the sentence's own, else the one the fixes last gave; without either it
    // is not known.
    if (mask & kHeadingField) {
        // 100 with deviation 1.5 west and variation 4 east gives 100 - 1.5 + 4 = 102.5. The mask
        // is asked because the member may still hold an earlier sentence's deviation.
        const double magneticDeg = headingDeg + (mask & kDeviationField ? deviationDeg : 0.0);
        if (mask & kVariationField) {
            items.headingRad = Radians(Normalised360(magneticDeg + variationDeg));
            items.bits = NP_HEADING;
        } else {
            TrueHeading(static_cast<float>(magneticDeg), items);
        }
    }
    Store(items);
    return run.Last();
}

int T__HDM::Parse(std::string_view text) {
    if (TNmeaData::Parse(text) != NMEA_PARSED)
        return NMEA_BAD;
    TNmeaFieldCursor c(Fields(text));
    FieldRun run(c, mask);
    run.Field(kHeadingField, c.Float(headingDeg));
    // A magnetic heading is never stored as true: only once a variation is known.
    TItems items;
    if (mask & kHeadingField)
        TrueHeading(headingDeg, items);
    Store(items);
    return run.Last();
}

int T__HDT::Parse(std::string_view text) {
    if (TNmeaData::Parse(text) != NMEA_PARSED)
        return NMEA_BAD;
    TNmeaFieldCursor c(Fields(text));
    FieldRun run(c, mask);
    run.Field(kHeadingField, c.Float(headingDeg));
    TItems items;
    // The angle is set in any case; only the bit marks it as given by this sentence.
    items.headingRad = Radians(headingDeg);
    items.bits = mask & kHeadingField ? NP_HEADING : 0;
    Store(items);
    return run.Last();
}

int T__VTG::Parse(std::string_view text) {
    if (TNmeaData::Parse(text) != NMEA_PARSED)
        return NMEA_BAD;
    TNmeaFieldCursor c(Fields(text));
    // Values and unit letters alternate, and && stops at a bad field or the end of the text, so a
    // short sentence still yields what came before. Only the true course and the knots are passed
    // on; the magnetic course and km/h stay in the handler.
    FieldRun run(c, mask);
    (void)(run.Field(kCourseTrueField, c.Float(courseTrueDeg)) && run.Unit() &&
           run.Field(kCourseMagneticField, c.Float(courseMagneticDeg)) && run.Unit() &&
           run.Field(kSpeedKnField, c.Float(speedKn)) && run.Unit() &&
           run.Field(kSpeedKmhField, c.Float(speedKmh)));
    TItems items;
    items.courseRad = Radians(courseTrueDeg);
    items.speedKn = speedKn;
    items.bits = (mask & kCourseTrueField ? NP_COURSE : 0) | (mask & kSpeedKnField ? NP_SPEED : 0);
    Store(items);
    return run.Last();
}

int T__VHW::Parse(std::string_view text) {
    if (TNmeaData::Parse(text) != NMEA_PARSED)
        return NMEA_BAD;
    TNmeaFieldCursor c(Fields(text));
    FieldRun run(c, mask);
    (void)(run.Field(kHeadingTrueField, c.Float(headingTrueDeg)) && run.Unit() &&
           run.Field(kHeadingMagneticField, c.Float(headingMagneticDeg)) && run.Unit() &&
           run.Field(kSpeedKnField, c.Float(speedKn)) && run.Unit() &&
           run.Field(kSpeedKmhField, c.Float(speedKmh)));
    TItems items;
    items.headingRad = Radians(headingTrueDeg);
    // Knots are preferred and km/h is the fallback: 18.52 / 1.852 = 10 knots. Either bit is enough
    // for NP_LOGSPEED; with neither, the value goes unflagged.
    items.logSpeedKn = mask & kSpeedKnField ? speedKn : static_cast<float>(speedKmh / 1.852);
    items.bits = (mask & kHeadingTrueField ? NP_HEADING : 0) |
                 (mask & (kSpeedKnField | kSpeedKmhField) ? NP_LOGSPEED : 0);
    Store(items);
    return run.Last();
}

namespace {
// Gives null for a name that is not exactly three characters long or not listed. Lower case is
// accepted, so "rmc" finds RMC.
std::unique_ptr<TNmeaData> NewHandler(std::string_view name, TNaviSource* source) {
    if (name.size() != 3)
        return nullptr;
    // The fourth character stays zero and ends the string for TalkerCode.
    char upper[4] = {};
    for (int i = 0; i < 3; ++i)
        upper[i] = static_cast<char>(name[i] >= 'a' && name[i] <= 'z' ? name[i] - 32 : name[i]);
    switch (TalkerCode(upper)) {
    case TalkerCode("RMA"):
        return std::make_unique<T__RMA>(source);
    case TalkerCode("RMC"):
        return std::make_unique<T__RMC>(source);
    case TalkerCode("GLL"):
        return std::make_unique<T__GLL>(source);
    case TalkerCode("HDG"):
        return std::make_unique<T__HDG>(source);
    case TalkerCode("HDM"):
        return std::make_unique<T__HDM>(source);
    case TalkerCode("HDT"):
        return std::make_unique<T__HDT>(source);
    case TalkerCode("VTG"):
        return std::make_unique<T__VTG>(source);
    case TalkerCode("VHW"):
        return std::make_unique<T__VHW>(source);
    default:
        return nullptr;
    }
}
} // namespace

// The variation stays the caller's and must outlive the handler. It may be null: fixes then keep
// no variation, and a magnetic heading without its own gives no true one.
std::unique_ptr<TNmeaData> CreateNmeaHandler(std::string_view name, TNaviSource* source,
                                             TMagneticVariation* variation) {
    std::unique_ptr<TNmeaData> handler = NewHandler(name, source);
    if (handler)
        handler->variation = variation;
    return handler;
}

} // namespace NVS
