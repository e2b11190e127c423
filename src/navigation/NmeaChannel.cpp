/*
 * Turns a channel description into a ready byte source, or null. After leading blanks are dropped,
 * the fourth character decides: "F" leads to a replay file, a digit 1 to 9 to a serial port. A
 * port is opened, configured and emptied before the channel object is built around its handle.
 */
#include "src/navigation/NmeaChannel.h"

#include "platform/win32/comm/Comm.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "src/navigation/NaviReport.h"
#include "src/navigation/NmeaReplayChannel.h"
#include "src/navigation/NmeaSerialChannel.h"

namespace NVS {

std::unique_ptr<TNmeaChannel> TNmeaChannel::Open(const std::string& rawSpec) {
    std::size_t start = rawSpec.find_first_not_of(" \t");
    std::string spec = start == std::string::npos ? "" : rawSpec.substr(start);
    if (spec.compare(0, 3, "COM") != 0)
        return nullptr;
    if (spec.size() > 3 && spec[3] == 'F') {
        std::string path;
        DWORD pauseMs;
        ParseReplaySpec(spec, path, pauseMs);
        auto replay = TNmeaReplayChannel::Open(path, pauseMs);
        if (!replay)
            NaviMessageBox("File dosn't opened", path.c_str(), NAVI_MB_ICONERROR | NAVI_MB_OKCANCEL);
        return replay;
    }
    if (spec.size() < 4 || spec[3] < '1' || spec[3] > '9')
        return nullptr;
    std::string portName = spec.substr(0, 4);
    HANDLE port = CreateCommFile(portName.c_str());
    if (port == INVALID_HANDLE_VALUE) {
        NaviMessageBox("NMEA port dosn't opened", portName.c_str(), NAVI_MB_ICONERROR | NAVI_MB_OKCANCEL);
        return nullptr;
    }
    // The port's current settings are read first because BuildCommDCB changes only the members its
    // string names; the others keep the port's values.
    DCB dcb{};
    if (!GetCommState(port, &dcb)) {
        // No channel holds the handle yet, so each failure from here on must close it.
        CloseHandle(port);
        return nullptr;
    }
    if (!BuildCommDCB(spec.c_str(), &dcb)) {
        NaviMessageBox(spec.c_str(), "Init NMEA fail", NAVI_MB_ICONERROR | NAVI_MB_OKCANCEL);
        CloseHandle(port);
        return nullptr;
    }
    if (!SetCommState(port, &dcb)) {
        CloseHandle(port);
        return nullptr;
    }
    // Drops bytes buffered before the new settings took effect.
    PurgeComm(port, PURGE_TXCLEAR | PURGE_RXCLEAR);
    return std::make_unique<TNmeaSerialChannel>(port, TNmeaSerialChannel::kReadTimeoutMs);
}

} // namespace NVS
