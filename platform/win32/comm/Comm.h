// Serial ports on termios. "COMn" names the device in the environment variable ZEV_COMn, by
// default /dev/ttyS<n-1>. Reads follow the port's time-outs and return at once when cancelled,
// so that a thread blocked in a read stops promptly.
//
// Once InstallCommDevices has run, the kernel's CreateFile opens "COMn" (and "\\.\COMn") as a
// port, and ReadFile, WriteFile and CloseHandle work on it.
#pragma once

#include "platform/win32/WinTypes.h"

struct DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};
using LPDCB = DCB*;

struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};
using LPCOMMTIMEOUTS = COMMTIMEOUTS*;

struct COMSTAT {
    DWORD fCtsHold : 1;
    DWORD fDsrHold : 1;
    DWORD fRlsdHold : 1;
    DWORD fXoffHold : 1;
    DWORD fXoffSent : 1;
    DWORD fEof : 1;
    DWORD fTxim : 1;
    DWORD fReserved : 25;
    DWORD cbInQue;
    DWORD cbOutQue;
};
using LPCOMSTAT = COMSTAT*;

constexpr BYTE NOPARITY = 0, ODDPARITY = 1, EVENPARITY = 2, MARKPARITY = 3, SPACEPARITY = 4;
constexpr BYTE ONESTOPBIT = 0, ONE5STOPBITS = 1, TWOSTOPBITS = 2;
constexpr DWORD PURGE_TXABORT = 0x1, PURGE_RXABORT = 0x2, PURGE_TXCLEAR = 0x4, PURGE_RXCLEAR = 0x8;
constexpr DWORD CE_RXOVER = 0x1, CE_OVERRUN = 0x2, CE_RXPARITY = 0x4, CE_FRAME = 0x8;
constexpr DWORD MAXDWORD = 0xFFFFFFFF;

// Both text forms, "COM1:4800,N,8,1" and "COM2: baud=4800 parity=N data=8 stop=1", and the
// key form without port and baud ("parity=N data=8 stop=1"), which leaves the other fields
// as they were. FALSE with ERROR_INVALID_PARAMETER for text it does not understand.
BOOL BuildCommDCB(LPCSTR definition, LPDCB dcb);
BOOL GetCommState(HANDLE port, LPDCB dcb);
BOOL SetCommState(HANDLE port, const DCB* dcb);
BOOL GetCommTimeouts(HANDLE port, LPCOMMTIMEOUTS timeouts);
BOOL SetCommTimeouts(HANDLE port, const COMMTIMEOUTS* timeouts);
BOOL PurgeComm(HANDLE port, DWORD flags);
BOOL ClearCommError(HANDLE port, LPDWORD errors, LPCOMSTAT status);

// True for "COM1" to "COM255" (case-insensitive, optionally with a trailing colon).
bool IsCommDeviceName(LPCSTR name);
// INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND (no such device), ERROR_ACCESS_DENIED or
// ERROR_INVALID_NAME.
HANDLE CreateCommFile(LPCSTR name);
// Reads as the port's time-outs say; FALSE with ERROR_OPERATION_ABORTED when cancelled.
BOOL ReadCommFile(HANDLE port, LPVOID buffer, DWORD size, LPDWORD read);
BOOL WriteCommFile(HANDLE port, LPCVOID buffer, DWORD size, LPDWORD written);
// Makes a read in progress (or the next one) return at once.
BOOL CancelCommIo(HANDLE port);
// Makes the kernel's CreateFile open serial ports by name.
void InstallCommDevices();
