// The datagram subset of NetBIOS over UDP datagrams. One adapter (LANA 0) per process; its
// socket is bound to the configured port, and datagrams go to the configured address, by
// default the loopback address, so that nothing leaves the machine unless so configured.
// Datagrams carry the 16-byte NetBIOS names of sender and receiver and up to 512 bytes.
// Sessions are not supported: NCBFINDNAME, NCBCALL, NCBLISTEN, NCBRECV and NCBSEND answer
// NRC_ILLCMD.
#pragma once

#include "platform/win32/WinTypes.h"

constexpr UCHAR NCBRECV = 0x15, NCBDGSEND = 0x20, NCBDGRECV = 0x21, NCBDGSENDBC = 0x22, NCBDGRECVBC = 0x23,
                NCBADDNAME = 0x30, NCBDELNAME = 0x31, NCBRESET = 0x32, NCBCANCEL = 0x35, NCBADDGRNAME = 0x36,
                NCBENUM = 0x37, NCBFINDNAME = 0x78, ASYNCH = 0x80;
constexpr UCHAR NRC_GOODRET = 0x00, NRC_BUFLEN = 0x01, NRC_ILLCMD = 0x03, NRC_INCOMP = 0x06,
                NRC_CMDCAN = 0x0b, NRC_DUPNAME = 0x0d, NRC_NAMTFUL = 0x0e, NRC_ILLNN = 0x13,
                NRC_NOWILD = 0x15, NRC_INUSE = 0x16, NRC_NAMERR = 0x17, NRC_BRIDGE = 0x23, NRC_CANOCCR = 0x24,
                NRC_SYSTEM = 0x40, NRC_PENDING = 0xff;
constexpr int NCBNAMSZ = 16;
constexpr int MAX_LANA = 254;

struct NCB {
    UCHAR ncb_command;
    UCHAR ncb_retcode;
    UCHAR ncb_lsn;
    UCHAR ncb_num; // name number
    UCHAR* ncb_buffer;
    WORD ncb_length;
    UCHAR ncb_callname[NCBNAMSZ];
    UCHAR ncb_name[NCBNAMSZ];
    UCHAR ncb_rto;
    UCHAR ncb_sto;
    void (*ncb_post)(NCB*); // not called: completion is signalled through ncb_event
    UCHAR ncb_lana_num;
    UCHAR ncb_cmd_cplt;
    UCHAR ncb_reserve[10];
    HANDLE ncb_event; // a manual-reset event, reset when an asynchronous command is issued
};
using PNCB = NCB*;

struct LANA_ENUM {
    UCHAR length;
    UCHAR lana[MAX_LANA + 1];
};

// Issues a command. With ASYNCH a receive returns NRC_GOODRET once accepted (or an error at
// once) with ncb_cmd_cplt NRC_PENDING; its completion sets ncb_cmd_cplt and ncb_retcode and
// then the event. Other commands complete at once, setting the event too.
UCHAR Netbios(PNCB ncb);

// The port and the address datagrams are sent to (default 21001 and 127.0.0.1). Takes effect
// when the adapter next starts, that is before the first command or after NetbiosShutdown.
void NetbiosConfigure(WORD port, const char* address);
// Stops the adapter: pending commands complete with NRC_CMDCAN, names are forgotten.
void NetbiosShutdown();
