#include "src/log/LogEvent.h"

#include "engine/geo/CoordText.h"
#include "src/log/LogEventType.h"
#include "src/log/LogFileIo.h"

#include <memory>

namespace {

// The coordinate text of a stored position: the engine's stored-position form, which reads back
// to exactly the value written (the no-position latitude included).
bool WriteCoord(HANDLE file, std::int32_t value, bool latitude) {
    char text[kCoordTextMax + 1];
    if (!_crd2str(value, text, _apszgpFormat[0], latitude ? kLatitudeLetters : kLongitudeLetters,
                  latitude ? kLatitudeRange : kLongitudeRange, 3, 90, 60, 100))
        return false;
    return WriteLengthString(file, text);
}

// Reads both coordinates of a point; a text that does not convert makes the point (0, 0).
int ReadPoint(HANDLE file, GeoPoint* point) {
    char lonText[kCoordTextMax + 1];
    char latText[kCoordTextMax + 1];
    int result = ReadLengthString(file, lonText, sizeof lonText);
    if (result <= 0)
        return result;
    result = ReadLengthString(file, latText, sizeof latText);
    if (result <= 0)
        return result;
    GeoPoint read;
    if (_str2crd(&read.lon, lonText, _apszgpFormat[0], kLongitudeLetters, kLongitudeRange, 3, 90, 60, 100) &&
        _str2crd(&read.lat, latText, _apszgpFormat[0], kLatitudeLetters, kLatitudeRange, 3, 90, 60, 100))
        *point = read;
    else
        *point = GeoPoint{};
    return 1;
}

} // namespace

bool TLogTargetInfo::Write(HANDLE file) const {
    return WriteUint32(file, 0) && WriteUint32(file, 0) && WriteInt32(file, position.lon) &&
           WriteInt32(file, position.lat) && WriteInt32(file, course) && WriteInt32(file, speed);
}

int TLogTargetInfo::Read(HANDLE file) {
    unsigned char bytes[24];
    const int result = ReadExact(file, bytes, sizeof bytes);
    if (result <= 0)
        return result;
    auto field = [&](int index) {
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

bool WriteTargetList(const TLogTargetList& list, HANDLE file) {
    if (!WriteUint32(file, static_cast<std::uint32_t>(list.count())))
        return false;
    for (TLogTargetInfo* target = list.head(); target; target = target->nextItem())
        if (!target->Write(file))
            return false;
    return true;
}

int ReadTargetList(TLogTargetList& list, HANDLE file) {
    std::uint32_t count = 0;
    int result = ReadUint32(file, &count);
    if (result <= 0)
        return result;
    // The count is not trusted: records are read one by one until it is met or the file ends.
    for (std::uint32_t i = 0; i < count; ++i) {
        auto target = std::make_unique<TLogTargetInfo>();
        result = target->Read(file);
        if (result <= 0)
            return result;
        list.addTail(target.release());
    }
    return 1;
}

TLogEvent::TLogEvent(std::int32_t type_, TTime time_, const char* remark_)
    : type(type_), time(time_), remark(remark_ ? remark_ : "") {}

bool TLogEvent::HasPosition() const {
    return type != kLogPositionLost && position.lat != kLogNoPositionLat;
}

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

bool TLogEvent::Write(HANDLE file) const {
    return WriteUint32(file, static_cast<std::uint32_t>(type)) && WriteUint32(file, time.Seconds()) &&
           WriteInt32(file, primarySource) && WriteInt32(file, secondarySource) &&
           WriteCoord(file, position.lon, false) && WriteCoord(file, position.lat, true) && WriteInt32(file, sog) &&
           WriteInt32(file, cog) && WriteInt32(file, heading) && WriteInt32(file, logSpeed) &&
           WriteCoord(file, viewCentre.lon, false) && WriteCoord(file, viewCentre.lat, true) &&
           WriteInt32(file, viewScale) && WriteInt32(file, viewLevel) && WriteTargetList(targets, file) &&
           WriteLengthString(file, remark.c_str());
}

int TLogEvent::Read(HANDLE file) {
    std::uint32_t seconds = 0;
    int result;
    if ((result = ReadInt32(file, &type)) <= 0 || (result = ReadUint32(file, &seconds)) <= 0)
        return result;
    if (!LogEventType(type))
        return kLogReadBad;
    time = TTime(seconds);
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
