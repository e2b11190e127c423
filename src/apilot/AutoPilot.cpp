/*
 * Loads and stores the settings, opens and closes the serial port, and turns route and leg state
 * into sentences for the writer. Start opens the port and marks the route unsent; SendRoute then
 * emits what remains, and SendRTE marks it sent at its last sentence. SetLeg arms the leg watch
 * and CheckPerpendicular disarms it once the target is passed. The arrival and perpendicular flags
 * raised on the way wait until SendAPB reports and clears them.
 */
#include "src/apilot/AutoPilot.h"

#include "platform/win32/comm/Comm.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "platform/win32/kernel/Profile.h"
#include "src/apilot/AutoPilotSentences.h"
#include "src/rps/Route.h"
#include "src/rps/RouteText.h"
#include "src/rps/VoyagePlan.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

TAutoPilot* g_autoPilot = nullptr;

namespace {

constexpr const char* kSection = "AutoPilot";
constexpr DWORD kWriteTimeoutMs = 15000;
// Positions are fractions of a half turn in 32-bit steps: 1073741824 units (2^30) give 90 degrees.
constexpr double kDegPerUnit = 180.0 / 2147483648.0;

// Handed to the writer when the port opens, so it has to be set before Start.
IAutoPilotAlarm* s_alarm = nullptr;

[[noreturn]] void Missing(const char* what) {
    ThrowRouteText(
        (std::string("Missing required information : ") + what + ".\n\nRun configuration utillity.").c_str());
}

// A missing key and a text that is not a number both give 0, which ReadSettings takes as not
// configured.
double ReadDouble(const char* key, const char* file) {
    char text[64] = {};
    GetPrivateProfileString(kSection, key, "0.0", text, sizeof text, file);
    return std::strtod(text, nullptr);
}

void WriteDouble(const char* key, double value, const char* file) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    WritePrivateProfileString(kSection, key, text, file);
}

} // namespace

TAutoPilot::TAutoPilot(const char* iniFile) : m_iniFile(iniFile ? iniFile : ".\\NMEA.ini") {
    ReadSettings();
    Stop();
}

TAutoPilot::~TAutoPilot() {
    ClosePort();
}

void TAutoPilot::SetAlarm(IAutoPilotAlarm* alarm) {
    s_alarm = alarm;
}

void TAutoPilot::ReadSettings() {
    const char* file = m_iniFile.c_str();
    m_present = GetPrivateProfileInt(kSection, "Present", 0, file) != 0;
    // Room for five characters and the terminator, enough for COM1 to COM99.
    char name[6] = {};
    GetPrivateProfileString(kSection, "COMName", "", name, sizeof name, file);
    SetComName(name);
    m_bitRate = GetPrivateProfileInt(kSection, "BitRate", 0, file);
    m_leftBoard = ReadDouble("LeftBoard", file);
    m_starBoard = ReadDouble("StarBoard", file);
    m_shipConstantS = GetPrivateProfileInt(kSection, "ShipConstant", 0, file);
    // Port and rate are demanded only when an autopilot is present, so a ship without one can
    // leave both out.
    if (m_present && !m_comName[0])
        Missing("autopilot's COM port");
    if (m_present && m_bitRate == 0)
        Missing("autopilot's COM port baud rate");
    // The radii and the ship constant are needed by the route monitoring whether or not an
    // autopilot is installed.
    if (m_leftBoard == 0.0)
        Missing("port turning circle radius");
    if (m_starBoard == 0.0)
        Missing("starboard turning circle radius");
    if (m_shipConstantS == 0)
        Missing("ship constant value");
}

// The Present switch is read but not written back. The APB period and the pre-turn alarm are not
// stored either, so a new object starts with 10 and 30 seconds.
void TAutoPilot::SaveSettings() {
    const char* file = m_iniFile.c_str();
    WriteDouble("LeftBoard", m_leftBoard, file);
    WriteDouble("StarBoard", m_starBoard, file);
    WriteProfileInt(kSection, "BitRate", INT(m_bitRate), file);
    WriteProfileInt(kSection, "ShipConstant", INT(m_shipConstantS), file);
    WritePrivateProfileString(kSection, "COMName", m_comName, file);
}

void TAutoPilot::SetComName(const char* name) {
    std::snprintf(m_comName, sizeof m_comName, "%s", name ? name : "");
}

bool TAutoPilot::Start() {
    if (!m_voyageActive)
        return false;
    // The flags change only after the port has opened: if OpenPort throws, the autopilot does not
    // count as running. Calling Start while running reopens the port and sends the route again.
    OpenPort();
    m_running = true;
    m_routeSent = false;
    return true;
}

void TAutoPilot::Stop() {
    if (!m_running)
        return;
    m_running = false;
    // With nothing left to send, SendRoute stays quiet until the next Start clears this flag.
    m_routeSent = true;
    ClosePort();
}

void TAutoPilot::SetVoyageActive(bool active) {
    if (m_running && !active)
        Stop();
    m_voyageActive = active;
}

void TAutoPilot::OpenPort() {
    // The port is opened without sharing, so a handle still held here would make the new open
    // fail.
    ClosePort();
    HANDLE port = CreateFile(m_comName, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE)
        ThrowRouteText("Unable to open communication port to write.");
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port, &dcb)) {
        CloseHandle(port);
        ThrowRouteText("Unable to get communication port's parameters.");
    }
    COMMTIMEOUTS timeouts{};
    // The steps depend on their order: BuildCommDCB only edits the structure, the comma expression
    // then puts in the rate, and SetCommState applies both. The first failure skips the rest.
    if (!BuildCommDCB("parity=N data=8 stop=1", &dcb) ||
        (dcb.BaudRate = m_bitRate, !SetCommState(port, &dcb)) || !PurgeComm(port, PURGE_TXCLEAR) ||
        !GetCommTimeouts(port, &timeouts)) {
        CloseHandle(port);
        ThrowRouteText("Unable to set communication port's parameters.");
    }
    // Windows allows multiplier times bytes plus constant for a write, so with a zero multiplier
    // each write gets 15 seconds whatever its length.
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = kWriteTimeoutMs;
    if (!SetCommTimeouts(port, &timeouts)) {
        CloseHandle(port);
        ThrowRouteText("Unable to set communication port's parameters.");
    }
    // The member takes the handle only once the port is fully set up; until then each failure path
    // closes the local one itself.
    m_port = port;
    m_writer = std::make_unique<TAutoPilotWriter>(m_port, s_alarm);
}

void TAutoPilot::ClosePort() {
    if (m_port == INVALID_HANDLE_VALUE)
        return;
    // A write blocked on a stalled port is abandoned, then the thread stops.
    PurgeComm(m_port, PURGE_TXABORT | PURGE_TXCLEAR);
    CancelCommIo(m_port);
    // The writer works on this handle, so it must be gone before the handle is closed.
    m_writer.reset();
    CloseHandle(m_port);
    m_port = INVALID_HANDLE_VALUE;
}

// Sentences offered while stopped are dropped, not kept for the next start.
void TAutoPilot::Write(std::string sentence) {
    if (m_running && m_writer)
        m_writer->Send(std::move(sentence));
}

void TAutoPilot::Flush() {
    if (m_writer)
        m_writer->Drain();
}

// Without a leg CheckPerpendicular does nothing. The next leg is first watched at its entry way
// point, and the reset stays pending until ClearReset.
void TAutoPilot::ResetLeg() {
    m_resetPending = true;
    m_leg = nullptr;
    m_legStartTarget = true;
}

void TAutoPilot::SetLeg(TLeg* leg, int reversed) {
    // Reported once, in the next APB sentence.
    m_arrivalEntered = true;
    m_legWatch = true;
    m_leg = leg;
    m_reversed = reversed ? 1 : 0;
    RecalcCourse(reversed);
}

// Leaves the previous course in place when the leg or one of its ends is missing.
void TAutoPilot::RecalcCourse(int reversed) {
    if (!m_leg || !m_leg->m_from || !m_leg->m_to)
        return;
    // The course in the travel direction: backwards it is the course from the leg's end.
    const GeoPoint& from = reversed ? m_leg->m_to->m_position : m_leg->m_from->m_position;
    const GeoPoint& to = reversed ? m_leg->m_from->m_position : m_leg->m_to->m_position;
    double course = RouteGeo::Inverse(from, to).courseRad;
    if (course >= 2 * RouteGeo::kPi)
        course -= 2 * RouteGeo::kPi;
    m_legCourseRad = course;
}

void TAutoPilot::CheckPerpendicular(const GeoPoint& position, double courseOverGroundRad) {
    if (!m_legWatch || !m_leg)
        return;
    // A vessel moving against the leg is not judged: on a leg of 000 degrees, a course of 120
    // leaves the flags as they were.
    if (std::fabs(RouteGeo::ReducedDifference(m_legCourseRad, courseOverGroundRad)) >= RouteGeo::kPi / 2)
        return;
    const bool reversed = m_reversed != 0;
    const TWayPoint* entry = reversed ? m_leg->m_to : m_leg->m_from;
    const TWayPoint* exit = reversed ? m_leg->m_from : m_leg->m_to;
    // The entry way point is the target until it has been passed, then the exit.
    const TWayPoint* target = m_legStartTarget ? entry : exit;
    // The course from the target to the vessel. On a leg of 090 degrees, 060 differs by 30 and
    // counts as passed, while 200 differs by 110 and does not.
    const double fromTarget = RouteGeo::Inverse(target->m_position, position).courseRad;
    // Beyond the perpendicular through the target: the vessel lies ahead of it along the leg.
    if (std::fabs(RouteGeo::ReducedDifference(m_legCourseRad, fromTarget)) <= RouteGeo::kPi / 2) {
        m_perpendicularPassed = true;
        // One passage ends the watch, so it is not found again at the next position. The side of
        // the track must be determined anew, and the next watch looks at the exit.
        m_legWatch = false;
        m_sideKnown = false;
        m_legStartTarget = false;
    } else {
        m_perpendicularPassed = false;
    }
}

bool TAutoPilot::ProbePerpendicular(const GeoPoint& position, double courseOverGroundRad) {
    // A flag left from the previous leg would switch once more while the course is still
    // turning: only this probe's finding counts.
    m_perpendicularPassed = false;
    m_legWatch = true;
    CheckPerpendicular(position, courseOverGroundRad);
    m_legWatch = false;
    return m_perpendicularPassed;
}

// Course, flags and watch stay those of the previous leg; RecalcCourse brings the course up to
// date.
void TAutoPilot::AssignLeg(TLeg* leg, int reversed) {
    m_leg = leg;
    m_reversed = reversed ? 1 : 0;
}

void TAutoPilot::SendWPL(const GeoPoint& position, int number) {
    Write(AutoPilotSentences::WayPoint(position.lat * kDegPerUnit, position.lon * kDegPerUnit, number));
}

void TAutoPilot::SendRTE(int total, int index, const std::string& routeName, int wayPointNumber) {
    if (!m_running)
        return;
    if (total == 0) {
        // Only the route's end is left. The way point before it is named when there is one;
        // there is no "WP0".
        total = index = 1;
        Write(wayPointNumber > 1
                  ? AutoPilotSentences::Route(1, 1, routeName, wayPointNumber - 1, wayPointNumber)
                  : AutoPilotSentences::RouteOfOne(1, 1, routeName, wayPointNumber));
    } else {
        Write(AutoPilotSentences::Route(total, index, routeName, wayPointNumber, wayPointNumber + 1));
    }
    // A total of 0 was turned into 1 of 1 above, so that single sentence completes the route too.
    if (index == total)
        m_routeSent = true;
}

// With next way point 3 and end 6, three RTE sentences pair 3-4, 4-5 and 5-6. Each is followed by
// the position of its first way point, and the position of 6 closes the series.
void TAutoPilot::SendRoute(const TVoyagePlan& plan) {
    if (!m_running || m_routeSent || !plan.m_route || !plan.m_nextWayPoint)
        return;
    TRoute& route = *plan.m_route;
    const TWayPoint* end = route.WayEnd(plan.IsReversed());
    if (!end)
        return;
    const int last = end->m_sequenceNumber;
    const int next = plan.m_nextWayPoint->m_sequenceNumber;
    const int remaining = last - next;
    if (remaining < 0 || next < 1)
        return;
    if (remaining == 0) {
        SendRTE(0, 1, route.m_name, next);
    } else {
        for (int k = next, i = 1; k < last; ++k, ++i) {
            SendRTE(remaining, i, route.m_name, k);
            if (const TWayPoint* wayPoint = route.FindWayPoint(k, true))
                SendWPL(wayPoint->m_position, k);
        }
    }
    // The loop stops short of the end, so its position is sent here, also when it is the only way
    // point left. SendWPL ignores the sent flag, which is already set by now.
    SendWPL(end->m_position, last);
}

void TAutoPilot::SendAPB(double crossTrackNm, double legCourseRad, int nextNumber, double bearingRad,
                         double headingRad) {
    if (!m_running)
        return;
    const TTime now;
    // A call that comes too early returns with the flags untouched, so an arrival or passage waits
    // for the next sentence. With a period of 10, calls at 0, 4 and 10 seconds after a long pause
    // send the first and the last.
    if (now.Seconds() - m_lastApbTime.Seconds() < m_apbPeriodS)
        return;
    m_lastApbTime = now;
    Write(AutoPilotSentences::AutoPilotBearing({crossTrackNm, m_arrivalEntered, m_perpendicularPassed,
                                                legCourseRad, nextNumber, bearingRad, headingRad}));
    m_arrivalEntered = false;
    m_perpendicularPassed = false;
}
