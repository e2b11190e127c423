/*
 * Converts logbook events to and from their file records, and walks between events in their list.
 * Writing appends fields to a string in memory and reading takes them from a file in the same
 * order, so the two sides must change together. Each read step returns a positive value on
 * success, and the first result that is not positive goes straight back to the caller. An event's
 * own coordinates travel as text, those of its targets as plain integers.
 */
#include "src/log/LogEvent.h"

#include "engine/geo/CoordText.h"
#include "src/log/LogEventType.h"
#include "src/log/LogFileIo.h"

#include <memory>

namespace {

bool WriteCoord(std::string& record, std::int32_t value, bool latitude) {
    char text[kCoordTextMax + 1];
    if (!LogCoordText(value, latitude, text))
        return false;
    PutLengthString(record, text);
    return true;
}

// Reads both coordinates of a point; a text that does not convert, or a latitude beyond the poles
// other than the no-position mark, makes the point (0, 0).
int ReadPoint(HANDLE file, GeoPoint* point) {
    // Both texts are read before either is converted, so one that does not convert still leaves
    // the file at the next field and the rest of the record can be read.
    char lonText[kCoordTextMax + 1];
    char latText[kCoordTextMax + 1];
    int result = ReadLengthString(file, lonText, sizeof lonText);
    if (result <= 0)
        return result;
    result = ReadLengthString(file, latText, sizeof latText);
    if (result <= 0)
        return result;
    // Converted into a local first, so a point of which only one half converts never reaches the
    // caller.
    GeoPoint read;
    if (_str2crd(&read.lon, lonText, _apszgpFormat[0], kLongitudeLetters, kLongitudeRange, 3, 90, 60, 100) &&
        _str2crd(&read.lat, latText, _apszgpFormat[0], kLatitudeLetters, kLatitudeRange, 3, 90, 60, 100) &&
        (IsLatitude(read.lat) || read.lat == kLogNoPositionLat))
        *point = read;
    else
        *point = GeoPoint{};
    return 1;
}

} // namespace

// The format, letters, ranges and numbers must match those in ReadPoint, or stored texts would not
// read back to the same value.
bool LogCoordText(std::int32_t value, bool latitude, char* text) {
    return _crd2str(value, text, _apszgpFormat[0], latitude ? kLatitudeLetters : kLongitudeLetters,
                    latitude ? kLatitudeRange : kLongitudeRange, 3, 90, 60, 100) != 0;
}

void TLogTargetInfo::Write(std::string& record) const {
    // Two zero words fill the first 8 bytes; longitude, latitude, course and speed follow at
    // offsets 8, 12, 16 and 20.
    PutUint32(record, 0);
    PutUint32(record, 0);
    PutInt32(record, position.lon);
    PutInt32(record, position.lat);
    PutInt32(record, course);
    PutInt32(record, speed);
}

int TLogTargetInfo::Read(HANDLE file) {
    unsigned char bytes[24];
    const int result = ReadExact(file, bytes, sizeof bytes);
    if (result <= 0)
        return result;
    auto field = [&](int index) {
        // Words are little-endian: bytes 2C 01 00 00 at index 4 give a course of 300, that is 30.0
        // degrees. The top byte is made unsigned before its shift so that FF FF FF FF becomes -1
        // without overflowing an int.
        const unsigned char* b = bytes + 4 * index;
        return static_cast<std::int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24);
    };
    position = {field(2), field(3)};
    course = field(4);
    speed = field(5);
    return static_cast<int>(sizeof bytes);
}

void TLogTargetList::Clear() {
    while (TLogTargetInfo* target = delHead())
        delete target;
}

void WriteTargetList(const TLogTargetList& list, std::string& record) {
    PutUint32(record, static_cast<std::uint32_t>(list.count()));
    for (TLogTargetInfo* target = list.head(); target; target = target->nextItem())
        target->Write(record);
}

int ReadTargetList(TLogTargetList& list, HANDLE file) {
    std::uint32_t count = 0;
    int result = ReadUint32(file, &count);
    if (result <= 0)
        return result;
    // The count is not trusted: records are read one by one until it is met or the file ends.
    for (std::uint32_t i = 0; i < count; ++i) {
        // The pointer owns the target until the list takes it, so a failed read frees it. Targets
        // added before the failure stay in the list.
        auto target = std::make_unique<TLogTargetInfo>();
        result = target->Read(file);
        if (result <= 0)
            return result;
        list.addTail(target.release());
    }
    return 1;
}

// A null remark becomes an empty one, as a std::string cannot be made from a null pointer.
TLogEvent::TLogEvent(std::int32_t type_, TTime time_, const char* remark_)
    : type(type_), time(time_), remark(remark_ ? remark_ : "") {}

bool TLogEvent::HasPosition() const {
    // The type decides first: a "Position lost" event has no position whatever its coordinates
    // hold.
    return type != kLogPositionLost && position.lat != kLogNoPositionLat;
}

// The list runs from newest to oldest. With A newest, B without a position and C oldest, Next(A,
// false) gives C and Next(A, true) gives B; a null event gives null.
TLogEvent* TLogEvent::Next(TLogEvent* event, bool all) {
    for (event = event ? event->nextItem() : nullptr; event && !all && !event->HasPosition(); event = event->nextItem()) {
    }
    return event;
}

TLogEvent* TLogEvent::Prev(TLogEvent* event, bool all) {
    for (event = event ? event->prevItem() : nullptr; event && !all && !event->HasPosition(); event = event->prevItem()) {
    }
    return event;
}

bool TLogEvent::Write(std::string& record) const {
    PutInt32(record, type);
    PutUint32(record, time.Seconds());
    PutInt32(record, primarySource);
    PutInt32(record, secondarySource);
    // A false return leaves the fields appended so far in record, so the caller must not use it as
    // a whole record.
    if (!WriteCoord(record, position.lon, false) || !WriteCoord(record, position.lat, true))
        return false;
    PutInt32(record, sog);
    PutInt32(record, cog);
    PutInt32(record, heading);
    PutInt32(record, logSpeed);
    if (!WriteCoord(record, viewCentre.lon, false) || !WriteCoord(record, viewCentre.lat, true))
        return false;
    PutInt32(record, viewScale);
    PutInt32(record, viewLevel);
    WriteTargetList(targets, record);
    PutLengthString(record, remark.c_str());
    return true;
}

int TLogEvent::Read(HANDLE file) {
    std::uint32_t seconds = 0;
    int result;
    if ((result = ReadInt32(file, &type)) <= 0 || (result = ReadUint32(file, &seconds)) <= 0)
        return result;
    // An unknown type stops the read before the remaining fields are interpreted.
    if (!LogEventType(type))
        return kLogReadBad;
    time = TTime(seconds);
    // Fields are overwritten as they arrive, so a failure leaves the event partly read. Targets
    // are appended, so the event must start with an empty target list.
    if ((result = ReadInt32(file, &primarySource)) <= 0 || (result = ReadInt32(file, &secondarySource)) <= 0 ||
        (result = ReadPoint(file, &position)) <= 0 || (result = ReadInt32(file, &sog)) <= 0 ||
        (result = ReadInt32(file, &cog)) <= 0 || (result = ReadInt32(file, &heading)) <= 0 ||
        (result = ReadInt32(file, &logSpeed)) <= 0 || (result = ReadPoint(file, &viewCentre)) <= 0 ||
        (result = ReadInt32(file, &viewScale)) <= 0 || (result = ReadInt32(file, &viewLevel)) <= 0 ||
        (result = ReadTargetList(targets, file)) <= 0)
        return result;
    char text[kLogRemarkMax + 1];
    if ((result = ReadLengthString(file, text, sizeof text)) <= 0)
        return result;
    remark = text;
    return 1;
}
