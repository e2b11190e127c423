/*
 * Drives serial ports through termios and poll behind the Win32 comm calls. CreateCommFile turns a
 * COM name into a raw, non-blocking descriptor, pairs it with an eventfd for cancelling and enters
 * both in the handle table as one CommPort, which later calls find again through Port.
 * ReadCommFile and WriteCommFile copy the port's time-outs when they start, then loop over a poll
 * that watches the device and the eventfd together, so CancelCommIo can wake them from another
 * thread. Settings go from text to DCB in BuildCommDCB, from DCB to termios in SetCommState, and
 * back in GetCommState.
 */
#include "platform/win32/comm/Comm.h"

#include "platform/win32/kernel/FileObject.h"
#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/kernel/LastError.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Owns both descriptors and closes them when the last shared_ptr goes. A running transfer holds
// such a pointer, so the descriptors stay open until it returns, even if the handle table has let
// go of the port by then.
class CommPort final : public FileObject {
public:
    CommPort(int fd, int cancelFd) : fd(fd), cancelFd(cancelFd) {}
    ~CommPort() override {
        ::close(fd);
        ::close(cancelFd);
    }
    // ReadFile and WriteFile on the port's handle.
    DWORD Read(void* buffer, DWORD count, DWORD& read) override;
    DWORD Write(const void* buffer, DWORD count, DWORD& written) override;
    // A port is a stream with no position or length, so seeking, sizing and truncating are
    // refused.
    DWORD Seek(std::int64_t, DWORD, std::int64_t&) override { return ERROR_INVALID_FUNCTION; }
    DWORD Size(std::int64_t&) override { return ERROR_INVALID_FUNCTION; }
    // Blocks until the queued output has left the port. The port's time-outs do not limit this
    // wait and CancelCommIo does not end it, since tcdrain watches neither.
    DWORD Flush() override { return ::tcdrain(fd) == 0 ? ERROR_SUCCESS : ERROR_WRITE_FAULT; }
    DWORD Truncate() override { return ERROR_INVALID_FUNCTION; }
    HANDLE Self() const { return Handle(); }
    // Opened non-blocking: a read or write on it returns at once, and poll does the waiting.
    const int fd;
    const int cancelFd; // an eventfd: one count per cancel
    std::mutex lock;    // guards timeouts
    // All zero at first, which means no time limit: a read then waits until the whole count has
    // come, and only a cancel or an error ends it sooner.
    COMMTIMEOUTS timeouts{};
};

// The cast also turns away file handles that are not serial ports. The last error is already set
// when this gives null, so callers just return.
std::shared_ptr<CommPort> Port(HANDLE handle) {
    auto port = std::dynamic_pointer_cast<CommPort>(HandleTable::Lookup(handle, HandleKind::File));
    if (!port)
        SetLastError(ERROR_INVALID_HANDLE);
    return port;
}

BOOL Invalid() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// What ReadFile and WriteFile on a port start with: the port of the handle, the count done set
// to 0, the buffer checked and the time-outs this call runs by. Null, with the last error set,
// when the call cannot go on.
std::shared_ptr<CommPort> BeginTransfer(HANDLE handle, const void* buffer, DWORD size, LPDWORD done,
                                        COMMTIMEOUTS& timeouts) {
    // The handle comes first: when it is bad, the caller's count is left as it was. Every later
    // refusal finds the count already at 0.
    auto port = Port(handle);
    if (!port)
        return nullptr;
    if (done)
        *done = 0;
    // A null buffer is accepted with a size of 0, as the transfer loop then never touches it.
    if (!buffer && size) {
        Invalid();
        return nullptr;
    }
    // The copy is taken under the lock so that all five values belong to one SetCommTimeouts call.
    // A later change applies to the next transfer, not to this one.
    std::lock_guard guard(port->lock);
    timeouts = port->timeouts;
    return port;
}

// CancelCommIo stopped a transfer: takes the cancel and fails with ERROR_OPERATION_ABORTED,
// answering the count done so far.
BOOL Aborted(const CommPort& port, DWORD doneSoFar, LPDWORD done) {
    // Reading an eventfd takes its whole count and sets it back to 0: three cancels made before a
    // transfer sees them abort that one transfer, not three. The descriptor is non-blocking, so
    // this read cannot hang if another transfer has already taken the count.
    std::uint64_t count;
    (void)!::read(port.cancelFd, &count, sizeof count);
    if (done)
        *done = doneSoFar;
    SetLastError(ERROR_OPERATION_ABORTED);
    return FALSE;
}

struct BaudRow {
    DWORD baud;
    speed_t speed;
};
// Serves both directions, so a rate added here can be set and is also reported back. The termios
// constants are codes, not necessarily the rates themselves, hence the pairs.
constexpr BaudRow kBauds[] = {{110, B110},     {300, B300},     {600, B600},       {1200, B1200},
                              {2400, B2400},   {4800, B4800},   {9600, B9600},     {19200, B19200},
                              {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400}};

// Exact matches only: 14400 is not in the table, so it gives false and leaves speed unset instead
// of picking a near rate.
bool SpeedOf(DWORD baud, speed_t& speed) {
    for (const BaudRow& row : kBauds)
        if (row.baud == baud) {
            speed = row.speed;
            return true;
        }
    return false;
}

// Gives 0 for a line speed that has no row, so a device set to such a speed elsewhere reads as
// baud 0.
DWORD BaudOf(speed_t speed) {
    for (const BaudRow& row : kBauds)
        if (row.speed == speed)
            return row.baud;
    return 0;
}

// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// can hold for bytes above 127.
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The letter's place in the string is the parity constant, so the order must follow NOPARITY to
// SPACEPARITY: E stands at index 2, which is EVENPARITY. Only capitals match, which is why
// BuildCommDCB puts its text through Upper first.
bool ParseParity(const std::string& value, BYTE& parity) {
    static const char kLetters[] = "NOEMS";
    if (value.size() != 1 || !std::strchr(kLetters, value[0]))
        return false;
    parity = static_cast<BYTE>(std::strchr(kLetters, value[0]) - kLetters);
    return true;
}

bool ParseStop(const std::string& value, BYTE& stop) {
    if (value == "1")
        stop = ONESTOPBIT;
    else if (value == "1.5")
        stop = ONE5STOPBITS;
    else if (value == "2")
        stop = TWOSTOPBITS;
    else
        return false;
    return true;
}

// Takes plain digits only, with no sign or blanks. The limit of seven digits keeps the value at
// 9999999 or less, well inside a DWORD, so strtoul cannot overflow. On failure number is not
// written.
bool ParseNumber(const std::string& value, DWORD& number) {
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value.size() > 7)
        return false;
    number = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10));
    return true;
}

// Goes through a DWORD so that the range is checked before the value is narrowed: 264 would become
// 8 in a BYTE, but is refused here.
bool ParseData(const std::string& value, BYTE& data) {
    DWORD bits;
    if (!ParseNumber(value, bits) || bits < 5 || bits > 8)
        return false;
    data = static_cast<BYTE>(bits);
    return true;
}

// The old form's two-digit shorthands ("96" is 9600).
DWORD ExpandBaud(DWORD baud) {
    // Only these exact values are replaced, so a rate written in full passes through: 96 and 9600
    // both give 9600.
    switch (baud) {
    case 11:
        return 110;
    case 15:
        return 150;
    case 30:
        return 300;
    case 60:
        return 600;
    case 12:
        return 1200;
    case 24:
        return 2400;
    case 48:
        return 4800;
    case 96:
        return 9600;
    case 19:
        return 19200;
    default:
        return baud;
    }
}

// Text of blanks alone has no first character to keep and must return early, before the length is
// worked out from it.
std::string Trim(const std::string& text) {
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

} // namespace

bool IsCommDeviceName(LPCSTR name) {
    if (!name)
        return false;
    // Works on a capitalised copy. For "com12:" the colon is dropped, the part after the first
    // three letters is 12, and the name is accepted; COM0, COM256 and COM1X are not.
    std::string text = Upper(name);
    if (!text.empty() && text.back() == ':')
        text.pop_back();
    DWORD number;
    return text.size() > 3 && text.compare(0, 3, "COM") == 0 && ParseNumber(text.substr(3), number) &&
           number >= 1 && number <= 255;
}

BOOL BuildCommDCB(LPCSTR definition, LPDCB dcb) {
    if (!definition || !dcb)
        return Invalid();
    // Everything below compares against capitals, so keys and values may be written in any case.
    std::string text = Trim(Upper(definition));
    // The device prefix is skipped, not used: "COM1:4800,N,8,1" leaves "4800,N,8,1". A prefix
    // without a number is refused, and so is one with nothing after it, since the text is then
    // empty.
    if (text.compare(0, 3, "COM") == 0) {
        std::size_t at = 3;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            ++at;
        if (at == 3)
            return Invalid();
        if (at < text.size() && text[at] == ':')
            ++at;
        text = Trim(text.substr(at));
    }
    if (text.empty())
        return Invalid();
    // All changes go to a copy that is stored only at the end, so a refused text leaves the
    // caller's DCB untouched. Settings the text does not name keep the caller's values, so the DCB
    // must be filled in beforehand.
    DCB result = *dcb;
    result.DCBlength = sizeof(DCB);
    result.fBinary = 1;
    // One equals sign anywhere selects the key form; otherwise the text is read as a comma list.
    if (text.find('=') != std::string::npos) {
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t start = text.find_first_not_of(" \t", at);
            if (start == std::string::npos)
                break;
            // Blanks separate the pairs, so none may stand around the equals sign: "BAUD = 4800"
            // yields the piece "BAUD", which has no sign in it and is refused. If a key comes
            // twice, the later value wins.
            std::size_t end = text.find_first_of(" \t", start);
            std::string pair = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            at = end == std::string::npos ? text.size() : end;
            std::size_t equals = pair.find('=');
            if (equals == std::string::npos)
                return Invalid();
            std::string key = pair.substr(0, equals), value = pair.substr(equals + 1);
            DWORD number;
            if (key == "BAUD") {
                if (!ParseNumber(value, number))
                    return Invalid();
                // The rate is taken as written here: the two-digit shorthands belong to the comma
                // form only.
                result.BaudRate = number;
            } else if (key == "PARITY") {
                if (!ParseParity(value, result.Parity))
                    return Invalid();
                // fParity follows the chosen parity, so the two fields cannot disagree after a
                // parity has been given.
                result.fParity = result.Parity != NOPARITY;
            } else if (key == "DATA") {
                if (!ParseData(value, result.ByteSize))
                    return Invalid();
            } else if (key == "STOP") {
                if (!ParseStop(value, result.StopBits))
                    return Invalid();
            } else if (key == "XON" || key == "ODSR" || key == "OCTS" || key == "IDSR" || key == "TO") {
                if (value != "ON" && value != "OFF")
                    return Invalid();
                bool on = value == "ON";
                if (key == "XON")
                    result.fOutX = result.fInX = on;
                else if (key == "ODSR")
                    result.fOutxDsrFlow = on;
                else if (key == "OCTS")
                    result.fOutxCtsFlow = on;
                else if (key == "IDSR")
                    result.fDsrSensitivity = on;
            } else if (key == "DTR" || key == "RTS") {
                // The numbers are the values stored in the two-bit control fields; 9 lies outside
                // them and marks an unknown word. TG is valid for RTS but not for DTR.
                DWORD mode = value == "OFF"  ? 0
                             : value == "ON" ? 1
                             : value == "HS" ? 2
                             : value == "TG" ? 3
                                             : 9;
                if (mode == 9 || (key == "DTR" && mode == 3))
                    return Invalid();
                if (key == "DTR")
                    result.fDtrControl = mode;
                else
                    result.fRtsControl = mode;
            } else {
                return Invalid();
            }
        }
    } else {
        // Fields in order are baud, parity, data bits, stop bits and handshake. "96,E,7,2" gives
        // 9600 baud, even parity (2), 7 data bits and TWOSTOPBITS.
        std::string fields[5];
        int count = 0;
        std::size_t at = 0;
        for (; count < 5; ++count) {
            std::size_t comma = text.find(',', at);
            fields[count] =
                Trim(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            if (comma == std::string::npos) {
                // The last field has no comma after it, so the break would skip the loop's own
                // increment. Counting it here makes count the number of fields present: 2 for
                // "9600,E".
                ++count;
                break;
            }
            at = comma + 1;
        }
        if (at < text.size() && count == 5 && text.find(',', at) != std::string::npos)
            return Invalid();
        DWORD baud;
        if (!ParseNumber(fields[0], baud))
            return Invalid();
        result.BaudRate = ExpandBaud(baud);
        // An omitted or empty field keeps the value the DCB came with, so "9600,,8" changes the
        // baud rate and data bits but not the parity. Only the baud field is required.
        if (count > 1 && !fields[1].empty()) {
            if (!ParseParity(fields[1], result.Parity))
                return Invalid();
            result.fParity = result.Parity != NOPARITY;
        }
        if (count > 2 && !fields[2].empty() && !ParseData(fields[2], result.ByteSize))
            return Invalid();
        if (count > 3 && !fields[3].empty() && !ParseStop(fields[3], result.StopBits))
            return Invalid();
        if (count > 4 && !fields[4].empty() && fields[4] != "X" && fields[4] != "P")
            return Invalid();
    }
    *dcb = result;
    return TRUE;
}

HANDLE CreateCommFile(LPCSTR name) {
    if (!IsCommDeviceName(name)) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    // The name has passed the check above, so it holds "COM" and a number from 1 to 255, and atoi
    // from the fourth character is sure to find digits.
    std::string text = Upper(name);
    if (text.back() == ':')
        text.pop_back();
    int number = std::atoi(text.c_str() + 3);
    const char* configured = std::getenv(("ZEV_COM" + std::to_string(number)).c_str());
    // An empty variable counts as unset. Without one COM3 becomes /dev/ttyS2, as the Linux names
    // count from 0.
    std::string device = configured && *configured ? configured : "/dev/ttyS" + std::to_string(number - 1);
    // O_NONBLOCK keeps the open from waiting for a carrier signal and makes later reads and writes
    // return at once. O_NOCTTY stops the port from becoming the process's controlling terminal,
    // which would let it deliver signals such as a hang-up.
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    termios settings;
    if (::tcgetattr(fd, &settings) != 0) { // not a terminal
        ::close(fd);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // A serial port passes bytes as they come: no line discipline, echo or translation.
    ::cfmakeraw(&settings);
    // CLOCAL ignores the modem status lines, so a cable without them works; CREAD turns the
    // receiver on.
    settings.c_cflag |= CLOCAL | CREAD;
    // With both at 0 a read returns what is there, possibly nothing. The Win32 time-outs are kept
    // by poll in ReadCommFile, and the driver must not add waits of its own.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &settings);
    int cancelFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (cancelFd < 0) {
        ::close(fd);
        SetLastError(ERROR_TOO_MANY_OPEN_FILES);
        return INVALID_HANDLE_VALUE;
    }
    // From here the CommPort owns both descriptors and closes them in its destructor, so the
    // failure branch below must not close them again.
    void* handle = HandleTable::Insert(std::make_shared<CommPort>(fd, cancelFd));
    if (!handle) {
        SetLastError(ERROR_TOO_MANY_OPEN_FILES);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

BOOL GetCommState(HANDLE handle, LPDCB dcb) {
    auto port = Port(handle);
    if (!port)
        return FALSE;
    if (!dcb)
        return Invalid();
    termios t;
    if (::tcgetattr(port->fd, &t) != 0)
        return Invalid();
    // Fields that are not read from termios, such as the flow-control characters and limits, are
    // reported as 0.
    std::memset(dcb, 0, sizeof *dcb);
    dcb->DCBlength = sizeof(DCB);
    dcb->fBinary = 1;
    dcb->BaudRate = BaudOf(cfgetispeed(&t));
    switch (t.c_cflag & CSIZE) {
    case CS5:
        dcb->ByteSize = 5;
        break;
    case CS6:
        dcb->ByteSize = 6;
        break;
    case CS7:
        dcb->ByteSize = 7;
        break;
    default:
        dcb->ByteSize = 8;
        break;
    }
    // Three flags encode five parities. With PARENB and CMSPAR set, PARODD tells mark from space;
    // without CMSPAR it tells odd from even. SetCommState writes the same table the other way
    // round.
    bool parity = t.c_cflag & PARENB;
    bool odd = t.c_cflag & PARODD;
    bool stick = t.c_cflag & CMSPAR;
    dcb->Parity = !parity ? NOPARITY
                  : stick ? (odd ? MARKPARITY : SPACEPARITY)
                  : odd   ? ODDPARITY
                          : EVENPARITY;
    dcb->fParity = parity;
    // termios knows one or two stop bits only, so a port set to ONE5STOPBITS reads back as
    // TWOSTOPBITS.
    dcb->StopBits = t.c_cflag & CSTOPB ? TWOSTOPBITS : ONESTOPBIT;
    dcb->fOutxCtsFlow = (t.c_cflag & CRTSCTS) != 0;
    dcb->fOutX = (t.c_iflag & IXON) != 0;
    dcb->fInX = (t.c_iflag & IXOFF) != 0;
    return TRUE;
}

BOOL SetCommState(HANDLE handle, const DCB* dcb) {
    auto port = Port(handle);
    if (!port)
        return FALSE;
    if (!dcb)
        return Invalid();
    speed_t speed;
    // Everything is checked before the device is touched, so a refused DCB leaves the port as it
    // was.
    if (!SpeedOf(dcb->BaudRate, speed) || dcb->ByteSize < 5 || dcb->ByteSize > 8 ||
        dcb->Parity > SPACEPARITY || dcb->StopBits > TWOSTOPBITS)
        return Invalid();
    // The present settings are the starting point, so termios flags this function does not deal
    // with carry over.
    termios t;
    if (::tcgetattr(port->fd, &t) != 0)
        return Invalid();
    ::cfmakeraw(&t);
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    // cfmakeraw has already chosen 8 bits without parity, so the DCB's format must be applied
    // after it. The old bits are cleared first because the new ones are only OR-ed in: otherwise
    // CS7 over CS8 would stay CS8.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag |= dcb->ByteSize == 5 ? CS5 : dcb->ByteSize == 6 ? CS6 : dcb->ByteSize == 7 ? CS7 : CS8;
    switch (dcb->Parity) {
    case ODDPARITY:
        t.c_cflag |= PARENB | PARODD;
        break;
    case EVENPARITY:
        t.c_cflag |= PARENB;
        break;
    case MARKPARITY:
        t.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case SPACEPARITY:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    if (dcb->StopBits != ONESTOPBIT) // 1.5 stop bits have no termios form: two are the nearest
        t.c_cflag |= CSTOPB;
    if (dcb->fOutxCtsFlow)
        t.c_cflag |= CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF);
    if (dcb->fOutX)
        t.c_iflag |= IXON;
    if (dcb->fInX)
        t.c_iflag |= IXOFF;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    // TCSANOW applies the change without waiting for queued output, so bytes still waiting may go
    // out with the new settings. Flush first if that matters.
    return ::tcsetattr(port->fd, TCSANOW, &t) == 0 ? TRUE : Invalid();
}

BOOL GetCommTimeouts(HANDLE handle, LPCOMMTIMEOUTS timeouts) {
    auto port = Port(handle);
    if (!port)
        return FALSE;
    if (!timeouts)
        return Invalid();
    std::lock_guard guard(port->lock);
    *timeouts = port->timeouts;
    return TRUE;
}

BOOL SetCommTimeouts(HANDLE handle, const COMMTIMEOUTS* timeouts) {
    auto port = Port(handle);
    if (!port)
        return FALSE;
    if (!timeouts)
        return Invalid();
    // Transfers in progress run on with the copy they took in BeginTransfer.
    std::lock_guard guard(port->lock);
    port->timeouts = *timeouts;
    return TRUE;
}

BOOL PurgeComm(HANDLE handle, DWORD flags) {
    auto port = Port(handle);
    if (!port)
        return FALSE;
    if (flags & ~(PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR))
        return Invalid();
    // The abort and clear flags of one direction lead to the same flush. PURGE_TXCLEAR with
    // PURGE_RXCLEAR (0xC) drops both queues in one call; flags of 0 succeed and drop nothing.
    bool input = flags & (PURGE_RXABORT | PURGE_RXCLEAR);
    bool output = flags & (PURGE_TXABORT | PURGE_TXCLEAR);
    if (input || output)
        ::tcflush(port->fd, input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH);
    return TRUE;
}

BOOL ClearCommError(HANDLE handle, LPDWORD errors, LPCOMSTAT status) {
    auto port = Port(handle);
    if (!port)
        return FALSE;
    if (errors)
        *errors = 0;
    if (status) {
        std::memset(status, 0, sizeof *status);
        // A queue that cannot be measured keeps the 0 from the memset, and the call still
        // succeeds.
        int waiting = 0;
        if (::ioctl(port->fd, FIONREAD, &waiting) == 0 && waiting > 0)
            status->cbInQue = static_cast<DWORD>(waiting);
        int queued = 0;
        if (::ioctl(port->fd, TIOCOUTQ, &queued) == 0 && queued > 0)
            status->cbOutQue = static_cast<DWORD>(queued);
    }
    return TRUE;
}

BOOL CancelCommIo(HANDLE handle) {
    auto port = Port(handle);
    if (!port)
        return FALSE;
    // The count stays in the eventfd until a transfer takes it, so a cancel made while nothing
    // runs stops the next read or write that has to poll. A transfer of size 0 never polls and
    // leaves it in place.
    std::uint64_t one = 1;
    return ::write(port->cancelFd, &one, sizeof one) == sizeof one ? TRUE : FALSE;
}

DWORD CommPort::Read(void* buffer, DWORD count, DWORD& read) {
    DWORD got = 0;
    // Goes by the port's own handle so that both ways of reading share one loop. The outcome comes
    // back through the last error, which is read directly after the call, before anything else can
    // change it.
    BOOL ok = ReadCommFile(Self(), buffer, count, &got);
    read = got;
    return ok ? ERROR_SUCCESS : GetLastError();
}

DWORD CommPort::Write(const void* buffer, DWORD count, DWORD& written) {
    DWORD sent = 0;
    BOOL ok = WriteCommFile(Self(), buffer, count, &sent);
    written = sent;
    return ok ? ERROR_SUCCESS : GetLastError();
}

namespace {
// True means the name was a port name, even if opening it failed: handle is then
// INVALID_HANDLE_VALUE and the last error tells why. False leaves handle alone.
bool OpenCommDevice(LPCSTR name, DWORD, DWORD, DWORD, HANDLE& handle) {
    std::string text = name ? name : "";
    // Drops the four-character device prefix, since IsCommDeviceName expects the bare name.
    if (text.rfind("\\\\.\\", 0) == 0)
        text = text.substr(4);
    if (!IsCommDeviceName(text.c_str()))
        return false;
    handle = CreateCommFile(text.c_str());
    return true;
}
} // namespace

void InstallCommDevices() {
    SetDeviceOpener(OpenCommDevice);
}

BOOL ReadCommFile(HANDLE handle, LPVOID buffer, DWORD size, LPDWORD read) {
    COMMTIMEOUTS t;
    auto port = BeginTransfer(handle, buffer, size, read, t);
    if (!port)
        return FALSE;
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    // MAXDWORD interval with no totals: return at once with what is there.
    bool immediate = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
                     t.ReadTotalTimeoutConstant == 0;
    bool hasTotal = t.ReadTotalTimeoutMultiplier != 0 || t.ReadTotalTimeoutConstant != 0;
    // The total limit grows with the request: a multiplier of 10, a constant of 100 and 20 bytes
    // give 300 ms from the start of the call. The product is formed in 64 bits, as 1000 times
    // 5000000 would already wrap in a DWORD.
    auto total = std::chrono::milliseconds(static_cast<std::int64_t>(t.ReadTotalTimeoutMultiplier) * size +
                                           t.ReadTotalTimeoutConstant);
    DWORD got = 0;
    auto lastByte = start;
    auto* bytes = static_cast<unsigned char*>(buffer);
    // Each round works out afresh how long it may still wait, so time lost to short reads and
    // signals is not granted again.
    while (got < size) {
        int waitMs = -1;
        auto now = Clock::now();
        if (immediate) {
            waitMs = 0;
        } else {
            if (hasTotal) {
                auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(start + total - now).count();
                if (left <= 0)
                    break;
                // poll takes an int, so a longer remainder is cut to about 12 days; when that runs
                // out the loop simply computes the rest.
                waitMs = static_cast<int>(std::min<std::int64_t>(left, 1 << 30));
            }
            // The gap limit starts with the first byte, so on its own it never ends a read that
            // has received nothing. With 200 ms left in total and a gap limit of 50 ms, the wait
            // is at most 50.
            if (got > 0 && t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                lastByte + std::chrono::milliseconds(t.ReadIntervalTimeout) - now)
                                .count();
                if (left <= 0)
                    break;
                waitMs = waitMs < 0 ? static_cast<int>(left) : std::min(waitMs, static_cast<int>(left));
            }
        }
        pollfd fds[2] = {{port->fd, POLLIN, 0}, {port->cancelFd, POLLIN, 0}};
        int ready = ::poll(fds, 2, waitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            SetLastError(ERROR_READ_FAULT);
            return FALSE;
        }
        // Looked at before the data, so a cancel wins when both are ready. Bytes already in the
        // buffer are still reported in the count.
        if (fds[1].revents & POLLIN)
            return Aborted(*port, got, read);
        if (ready == 0) {
            if (immediate)
                break;
            continue; // the time-out checks above decide
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t n = ::read(port->fd, bytes + got, size - got);
            if (n > 0) {
                got += static_cast<DWORD>(n);
                lastByte = Clock::now();
                // Holds only for the immediate mode: the first successful read ends the call, even
                // with fewer bytes than asked for.
                if (t.ReadIntervalTimeout == MAXDWORD && !hasTotal)
                    break;
            } else if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) {
                SetLastError(ERROR_READ_FAULT);
                return FALSE;
            } else if (fds[0].revents & POLLHUP) {
                // The other end is closed (a pseudo-terminal's master): nothing comes until the
                // time-out; do not spin.
                ::poll(&fds[1], 1, waitMs < 0 ? 100 : std::min(waitMs, 100));
            }
        }
    }
    if (read)
        *read = got;
    return TRUE;
}

BOOL WriteCommFile(HANDLE handle, LPCVOID buffer, DWORD size, LPDWORD written) {
    COMMTIMEOUTS t;
    auto port = BeginTransfer(handle, buffer, size, written, t);
    if (!port)
        return FALSE;
    using Clock = std::chrono::steady_clock;
    bool hasTotal = t.WriteTotalTimeoutMultiplier != 0 || t.WriteTotalTimeoutConstant != 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(
                                       static_cast<std::int64_t>(t.WriteTotalTimeoutMultiplier) * size +
                                       t.WriteTotalTimeoutConstant);
    DWORD sent = 0;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (sent < size) {
        int waitMs = -1;
        if (hasTotal) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                break;
            // When the time is used up the loop ends and the call still returns TRUE, with a short
            // count, so callers must compare the count with the size.
            waitMs = static_cast<int>(left);
        }
        pollfd fds[2] = {{port->fd, POLLOUT, 0}, {port->cancelFd, POLLIN, 0}};
        int ready = ::poll(fds, 2, waitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        if (fds[1].revents & POLLIN)
            return Aborted(*port, sent, written);
        // The descriptor is non-blocking, so the driver may take only part of the data; the loop
        // sends the rest once poll reports room again.
        ssize_t n = ::write(port->fd, bytes + sent, size - sent);
        if (n > 0)
            sent += static_cast<DWORD>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            SetLastError(ERROR_WRITE_FAULT);
            // Bytes handed over before the fault are reported along with it.
            if (written)
                *written = sent;
            return FALSE;
        }
    }
    if (written)
        *written = sent;
    return TRUE;
}
