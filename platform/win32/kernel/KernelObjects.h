// Kernel objects: events, mutexes and semaphores, and the waits on them.
//
// Names are process-local: every object created or opened under one name in this process is
// the same object; objects of different kinds share one name space.
//
// Time-outs of waits run on real time (the steady clock), never on the installed Clock: a test
// that stops the manual clock must not freeze every thread that waits with a time limit, and a
// wait's limit bounds how long a thread may hang whatever a test does with the clock.
//
// Waits are granted by whoever changes an object: SetEvent, ReleaseMutex and ReleaseSemaphore
// hand the object to waiting threads, in the order they started waiting, before returning. This
// is what makes PulseEvent release exactly the threads that wait at that moment, and what makes
// a wait for all objects take them all in one step: it takes nothing until every object is free
// for it at once, so two threads each waiting for the same pair never hold one object apiece.
//
// A mutex whose owning thread ends without releasing it is abandoned: the next thread to take
// it gets WAIT_ABANDONED_0 + its index instead of WAIT_OBJECT_0, and owns it.
#pragma once

#include "platform/win32/WinTypes.h"

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_ABANDONED_0 = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

constexpr DWORD DELETE = 0x00010000;
constexpr DWORD READ_CONTROL = 0x00020000;
constexpr DWORD SYNCHRONIZE = 0x00100000;
constexpr DWORD STANDARD_RIGHTS_REQUIRED = 0x000F0000;
constexpr DWORD EVENT_MODIFY_STATE = 0x0002;
constexpr DWORD EVENT_ALL_ACCESS = STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x3;
constexpr DWORD MUTEX_MODIFY_STATE = 0x0001;
constexpr DWORD MUTEX_ALL_ACCESS = STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | MUTEX_MODIFY_STATE;
constexpr DWORD SEMAPHORE_MODIFY_STATE = 0x0002;
constexpr DWORD SEMAPHORE_ALL_ACCESS = STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x3;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using PSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Creating under a name that an object of the same kind already has opens that object and sets
// the last error to ERROR_ALREADY_EXISTS (the creation arguments are then ignored); a name held
// by another kind fails with ERROR_INVALID_HANDLE. Security attributes are accepted and ignored.
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
HANDLE CreateMutex(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
HANDLE CreateSemaphore(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount, LPCSTR name);
#define CreateEventA CreateEvent
#define CreateMutexA CreateMutex
#define CreateSemaphoreA CreateSemaphore

// Null with ERROR_FILE_NOT_FOUND when no object of that kind has the name.
HANDLE OpenEvent(DWORD access, BOOL inheritHandle, LPCSTR name);
HANDLE OpenMutex(DWORD access, BOOL inheritHandle, LPCSTR name);
HANDLE OpenSemaphore(DWORD access, BOOL inheritHandle, LPCSTR name);

BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Releases the threads waiting right now (all of them for a manual-reset event, one for an
// auto-reset event) and leaves the event reset.
BOOL PulseEvent(HANDLE event);
// Only the owning thread may release (ERROR_NOT_OWNER otherwise); ownership is recursive.
BOOL ReleaseMutex(HANDLE mutex);
// Fails with ERROR_TOO_MANY_POSTS, changing nothing, when the count would pass the maximum.
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount);

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

// Closes a kernel handle (event, mutex, semaphore, thread, file); the object goes when its last
// handle does. A thread waiting on an object keeps it alive until its wait ends.
BOOL CloseHandle(HANDLE handle);

// The number of threads blocked in a wait on the object right now: lets tests know that
// threads they started really wait before they signal.
DWORD WaitingThreadCount(HANDLE handle);

// Sleep(0) gives up the rest of the time slice.
void Sleep(DWORD milliseconds);
