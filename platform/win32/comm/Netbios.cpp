/*
 * Carries the NetBIOS name and datagram commands over one UDP socket. Netbios passes each control
 * block to the single Adapter, whose Command works under m_lock and, for anything but NCBENUM,
 * first opens the socket and starts the receiving thread if they are not there yet. Sends go out
 * on the caller's thread, while receives wait in m_pending until the thread's Receive loop gives a
 * datagram to Deliver, which fills the matching blocks and completes them. NetbiosConfigure takes
 * effect only at the next start, and NetbiosShutdown stops the thread, cancels what is pending and
 * forgets all names.
 */
#include "platform/win32/comm/Netbios.h"

#include "platform/win32/kernel/KernelObjects.h"

#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <list>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Wire form of one datagram: "ZNB1", a type (1 to a name, 2 broadcast), the receiver's and
// the sender's names, then the payload.
constexpr char kMagic[4] = {'Z', 'N', 'B', '1'};
// The fixed part in front of every payload; with names of 16 bytes it is 37 bytes long.
constexpr std::size_t kHeader = 4 + 1 + NCBNAMSZ + NCBNAMSZ;
constexpr std::size_t kMaxPayload = 512;
constexpr BYTE kDirected = 1, kBroadcast = 2;
constexpr int kMaxNames = 254;

struct Name {
    bool used = false;
    bool group = false;
    UCHAR text[NCBNAMSZ] = {};
};

class Adapter {
public:
    static Adapter& Instance() {
        static Adapter adapter;
        return adapter;
    }
    ~Adapter() { Stop(); }

    void Configure(WORD port, const char* address) {
        std::lock_guard guard(m_lock);
        m_port = port;
        m_address = address ? address : "127.0.0.1";
    }

    UCHAR Command(NCB* ncb);
    void Stop();

private:
    bool StartLocked();
    void Receive();
    void Complete(NCB* ncb, UCHAR code);
    UCHAR Send(NCB* ncb, BYTE type);
    UCHAR Queue(NCB* ncb, bool async);
    void Deliver(const unsigned char* packet, std::size_t size);

    std::mutex m_lock;
    std::condition_variable m_completed;
    // Holds the callers' own blocks, not copies. A block and its buffer must stay valid until it
    // completes, because Deliver writes into them from the receiving thread.
    std::list<NCB*> m_pending;   // receives, oldest first
    Name m_names[kMaxNames + 1]; // index = name number, 1..254
    WORD m_port = 21001;
    std::string m_address = "127.0.0.1";
    int m_socket = -1;
    sockaddr_in m_target{};
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

// The caller must hold m_lock. Every failure comes before m_socket is set, so the adapter stays
// stopped and the next command tries again.
bool Adapter::StartLocked() {
    if (m_socket >= 0)
        return true;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    // Accepts a dotted IPv4 address only, not a host name. It is checked before the socket exists,
    // so there is nothing to close on failure.
    if (inet_pton(AF_INET, m_address.c_str(), &target.sin_addr) != 1)
        return false;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Loopback stays on the machine; any other address is the network the user configured.
    bool loopback = (ntohl(target.sin_addr.s_addr) >> 24) == 127;
    if (!loopback)
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(m_port);
    // For a loopback target the socket listens on loopback only, so datagrams from other machines
    // do not reach it.
    local.sin_addr.s_addr = htonl(loopback ? INADDR_LOOPBACK : INADDR_ANY);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        ::close(fd);
        return false;
    }
    socklen_t length = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    target.sin_port = local.sin_port; // port 0 asked for any free one: send there
    m_target = target;
    // The socket and the stop flag must be set before the thread starts, as Receive reads both
    // without taking the lock.
    m_socket = fd;
    m_stop = false;
    m_thread = std::thread([this] { Receive(); });
    return true;
}

void Adapter::Stop() {
    std::thread thread;
    {
        std::lock_guard guard(m_lock);
        if (m_socket < 0)
            return;
        m_stop = true;
        // The thread is moved out under the lock but joined without it: Deliver takes m_lock, so
        // joining while holding it could wait forever.
        thread = std::move(m_thread);
    }
    thread.join();
    std::lock_guard guard(m_lock);
    ::close(m_socket);
    m_socket = -1;
    while (!m_pending.empty()) {
        NCB* ncb = m_pending.front();
        m_pending.pop_front();
        // Also wakes the threads that wait in Queue for a synchronous receive; they return
        // NRC_CMDCAN.
        Complete(ncb, NRC_CMDCAN);
    }
    for (Name& name : m_names)
        name = Name{};
}

// Called with m_lock held and the block already off m_pending, so that it cannot complete twice.
// All synchronous receivers share one condition variable, hence notify_all: each wakes and checks
// its own block.
void Adapter::Complete(NCB* ncb, UCHAR code) {
    ncb->ncb_retcode = code;
    ncb->ncb_cmd_cplt = code;
    if (ncb->ncb_event)
        SetEvent(ncb->ncb_event);
    m_completed.notify_all();
}

void Adapter::Receive() {
    // The extra byte exposes datagrams that are too long. recv cuts them to the buffer, so without
    // it an oversized one would look exactly full; with it the size exceeds the limit and Deliver
    // drops it.
    unsigned char packet[kHeader + kMaxPayload + 1];
    while (!m_stop) {
        pollfd fds{m_socket, POLLIN, 0};
        // Waking every 100 ms lets the loop notice m_stop, so Stop waits about that long at most
        // when the line is idle.
        if (::poll(&fds, 1, 100) <= 0)
            continue;
        ssize_t size = ::recv(m_socket, packet, sizeof packet, 0);
        if (size > 0)
            Deliver(packet, static_cast<std::size_t>(size));
    }
}

void Adapter::Deliver(const unsigned char* packet, std::size_t size) {
    // Anything that is not our datagram form is dropped, as any damaged datagram is.
    if (size < kHeader || size > kHeader + kMaxPayload || std::memcmp(packet, kMagic, 4) != 0)
        return;
    BYTE type = packet[4];
    if (type != kDirected && type != kBroadcast)
        return;
    const unsigned char* to = packet + 5;
    const unsigned char* from = to + NCBNAMSZ;
    const unsigned char* payload = packet + kHeader;
    std::size_t length = size - kHeader;
    std::lock_guard guard(m_lock);
    // Indexed by name number, with the last slot (255) for receives on any name, which carry
    // number 0xFF.
    bool served[kMaxNames + 2] = {};
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        NCB* ncb = *it;
        UCHAR command = ncb->ncb_command & ~ASYNCH;
        // A broadcast goes to broadcast receives whatever their name. A directed datagram needs a
        // receive on any name, or one whose name is still registered and equals the receiver's
        // name in the packet.
        bool wants = type == kBroadcast ? command == NCBDGRECVBC
                                        : command == NCBDGRECV &&
                                              (ncb->ncb_num == 0xFF ||
                                               (m_names[ncb->ncb_num].used &&
                                                std::memcmp(m_names[ncb->ncb_num].text, to, NCBNAMSZ) == 0));
        int slot = ncb->ncb_num == 0xFF ? kMaxNames + 1 : ncb->ncb_num;
        // The scan goes on after a match. With two receives pending on name 3 and one on any name,
        // a datagram for name 3 completes the older of the two and the one on any name; the other
        // stays queued.
        if (!wants || served[slot]) {
            ++it;
            continue;
        }
        served[slot] = true; // one receive per name takes each datagram
        // The payload is cut to the caller's buffer: 300 bytes into room for 100 copies 100 and
        // completes with NRC_INCOMP, and the rest is lost.
        std::size_t copied = std::min<std::size_t>(length, ncb->ncb_length);
        if (copied)
            std::memcpy(ncb->ncb_buffer, payload, copied);
        // The field holds the buffer size going in and the byte count coming out, so a caller that
        // reuses the block must set it again.
        ncb->ncb_length = static_cast<WORD>(copied);
        std::memcpy(ncb->ncb_callname, from, NCBNAMSZ);
        it = m_pending.erase(it);
        Complete(ncb, copied < length ? NRC_INCOMP : NRC_GOODRET);
    }
}

UCHAR Adapter::Send(NCB* ncb, BYTE type) {
    if (ncb->ncb_length > kMaxPayload)
        return NRC_BUFLEN;
    // Runs under Command's lock, which keeps the name table still. Number 0xFF sends without a
    // registered name, and the sender's field is then filled with spaces.
    if (ncb->ncb_num != 0xFF &&
        (ncb->ncb_num == 0 || ncb->ncb_num > kMaxNames || !m_names[ncb->ncb_num].used))
        return NRC_ILLNN;
    unsigned char packet[kHeader + kMaxPayload];
    std::memcpy(packet, kMagic, 4);
    packet[4] = type;
    std::memcpy(packet + 5, ncb->ncb_callname, NCBNAMSZ);
    if (ncb->ncb_num == 0xFF)
        std::memset(packet + 5 + NCBNAMSZ, ' ', NCBNAMSZ);
    else
        std::memcpy(packet + 5 + NCBNAMSZ, m_names[ncb->ncb_num].text, NCBNAMSZ);
    if (ncb->ncb_length)
        std::memcpy(packet + kHeader, ncb->ncb_buffer, ncb->ncb_length);
    // The target has the same port the socket is bound to, so on loopback the adapter hears its
    // own datagrams and names in one process can reach each other.
    ssize_t sent = ::sendto(m_socket, packet, kHeader + ncb->ncb_length, 0,
                            reinterpret_cast<sockaddr*>(&m_target), sizeof m_target);
    return sent < 0 ? NRC_SYSTEM : NRC_GOODRET;
}

UCHAR Adapter::Queue(NCB* ncb, bool async) {
    std::unique_lock lock(m_lock, std::adopt_lock); // taken by Command; unlocked here
    if ((ncb->ncb_command & ~ASYNCH) == NCBDGRECV && ncb->ncb_num != 0xFF &&
        (ncb->ncb_num == 0 || ncb->ncb_num > kMaxNames || !m_names[ncb->ncb_num].used)) {
        ncb->ncb_retcode = ncb->ncb_cmd_cplt = NRC_ILLNN;
        return NRC_ILLNN;
    }
    // Marked as pending before it is queued, because the wait below and a polling caller both take
    // any other value as completion.
    ncb->ncb_retcode = ncb->ncb_cmd_cplt = NRC_PENDING;
    m_pending.push_back(ncb);
    if (async)
        return NRC_GOODRET; // accepted; ncb_cmd_cplt says NRC_PENDING until it completes
    // The wait releases m_lock, so the receiving thread and other commands can go on. Only a
    // delivery, NCBCANCEL or Stop ends it; there is no time limit.
    m_completed.wait(lock, [&] { return ncb->ncb_cmd_cplt != NRC_PENDING; });
    return ncb->ncb_retcode;
}

UCHAR Adapter::Command(NCB* ncb) {
    bool async = ncb->ncb_command & ASYNCH;
    UCHAR command = ncb->ncb_command & ~ASYNCH;
    // Cleared before any work, so that a signal left from an earlier command is not taken for this
    // one's completion.
    if (async && ncb->ncb_event)
        ResetEvent(ncb->ncb_event);
    // Stores the result in both code fields and signals the event for asynchronous callers, so a
    // command that ends at once looks the same to them as one that completes later.
    auto finish = [&](UCHAR code) {
        ncb->ncb_retcode = ncb->ncb_cmd_cplt = code;
        if (async && ncb->ncb_event)
            SetEvent(ncb->ncb_event);
        return code;
    };
    m_lock.lock();
    // Releases the lock on each return path, after finish has stored the result. For receives held
    // is cleared, as Queue adopts the lock and releases it itself; unlocking twice would be
    // undefined.
    struct Unlock {
        std::mutex& lock;
        bool held = true;
        ~Unlock() {
            if (held)
                lock.unlock();
        }
    } unlock{m_lock};
    // Adapter 0 is the only one. NCBENUM is exempt because callers use it to learn that number,
    // and it needs no socket either.
    if (command != NCBENUM && ncb->ncb_lana_num != 0)
        return finish(NRC_BRIDGE);
    if (command != NCBENUM && !StartLocked())
        return finish(NRC_SYSTEM);
    switch (command) {
    case NCBENUM: {
        if (!ncb->ncb_buffer || ncb->ncb_length < 2)
            return finish(NRC_BUFLEN);
        auto* lanas = reinterpret_cast<LANA_ENUM*>(ncb->ncb_buffer);
        lanas->length = 1;
        lanas->lana[0] = 0;
        return finish(NRC_GOODRET);
    }
    case NCBRESET:
        return finish(NRC_GOODRET);
    case NCBADDNAME:
    case NCBADDGRNAME: {
        if (ncb->ncb_name[0] == '*')
            return finish(NRC_NOWILD);
        // The whole table is searched before a slot is taken: with names 1 and 3 in use, slot 2 is
        // noted as free, yet a duplicate at 3 must still be found. A group name added again as a
        // group name returns its existing number.
        int free = 0;
        for (int n = 1; n <= kMaxNames; ++n) {
            if (m_names[n].used && std::memcmp(m_names[n].text, ncb->ncb_name, NCBNAMSZ) == 0) {
                if (command == NCBADDNAME || !m_names[n].group)
                    return finish(NRC_DUPNAME);
                ncb->ncb_num = static_cast<UCHAR>(n);
                return finish(NRC_GOODRET);
            }
            if (!m_names[n].used && !free)
                free = n;
        }
        if (!free)
            return finish(NRC_NAMTFUL);
        m_names[free].used = true;
        m_names[free].group = command == NCBADDGRNAME;
        std::memcpy(m_names[free].text, ncb->ncb_name, NCBNAMSZ);
        ncb->ncb_num = static_cast<UCHAR>(free);
        return finish(NRC_GOODRET);
    }
    case NCBDELNAME:
        for (int n = 1; n <= kMaxNames; ++n)
            if (m_names[n].used && std::memcmp(m_names[n].text, ncb->ncb_name, NCBNAMSZ) == 0) {
                // Receives pending on this number stay queued; Deliver passes them over while the
                // slot is unused.
                m_names[n] = Name{};
                return finish(NRC_GOODRET);
            }
        return finish(NRC_NAMERR);
    case NCBDGSEND:
    case NCBDGSENDBC:
        return finish(Send(ncb, command == NCBDGSEND ? kDirected : kBroadcast));
    case NCBDGRECV:
    case NCBDGRECVBC:
        if (!ncb->ncb_buffer && ncb->ncb_length)
            return finish(NRC_BUFLEN);
        unlock.held = false;
        return Queue(ncb, async);
    case NCBCANCEL: {
        // The buffer field holds the address of the block to cancel. It is only compared until it
        // is found in the list, so an address that is not pending is never read through.
        NCB* target = reinterpret_cast<NCB*>(ncb->ncb_buffer);
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
            if (*it == target) {
                m_pending.erase(it);
                Complete(target, NRC_CMDCAN);
                return finish(NRC_GOODRET);
            }
        return finish(NRC_CANOCCR);
    }
    default:
        return finish(NRC_ILLCMD); // sessions are not supported
    }
}

} // namespace

UCHAR Netbios(PNCB ncb) {
    if (!ncb)
        return NRC_ILLCMD;
    return Adapter::Instance().Command(ncb);
}

void NetbiosConfigure(WORD port, const char* address) {
    Adapter::Instance().Configure(port, address);
}

void NetbiosShutdown() {
    Adapter::Instance().Stop();
}
