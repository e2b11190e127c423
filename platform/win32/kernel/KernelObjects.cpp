/*
 * Implements events, mutexes and semaphores that threads can wait for, alone or in groups. A
 * handle names a KernelHandle, which shares a Waitable, so several handles can lead to one object.
 * A wait first tries to take what it wants; failing that, it queues a Waiter on each object and
 * sleeps. The thread that frees an object runs Grant, which takes the object on behalf of the
 * waiters and wakes them with their result already set. Handles are resolved before the kernel
 * lock is taken and published after it is released, so the two locks are not nested.
 */
#include "platform/win32/kernel/KernelObjects.h"

#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/ThreadId.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One lock guards the state of every kernel object and every wait. A wait for several objects
// must see and change them together, and the objects are small: one lock keeps that simple and
// correct, and each waiter sleeps on its own condition variable so a change wakes only the
// threads that wait for the object that changed.

namespace {

class Waitable;

// One blocked call, living on the stack of the waiting thread. It must be off every object's list
// before that call returns, or Grant would follow a dangling pointer.
struct Waiter {
    DWORD threadId = 0;
    bool waitAll = false;
    std::vector<Waitable*> objects; // in the caller's order; kept alive by the waiting call
    std::condition_variable wake;
    // Set by Grant once the objects are taken; the sleeper tests it, so a spurious wake does not
    // end the wait.
    bool done = false;
    DWORD result = WAIT_FAILED;
};

// State shared by everything a thread can wait for. IsFreeFor, Take and the waiter list are used
// under KernelLock, and Take relies on IsFreeFor having just returned true for the same thread.
class Waitable : public std::enable_shared_from_this<Waitable> {
public:
    explicit Waitable(HandleKind kind) : m_kind(kind) {}
    virtual ~Waitable() = default;
    HandleKind Kind() const { return m_kind; }

    virtual bool IsFreeFor(DWORD threadId) const = 0;
    // Takes the object for the thread; true when it was an abandoned mutex.
    virtual bool Take(DWORD threadId) = 0;

    std::list<Waiter*> waiters; // in the order the waits began

private:
    HandleKind m_kind;
};

std::mutex& KernelLock() {
    static std::mutex* lock = new std::mutex; // never destroyed: threads may end during exit
    return *lock;
}

// The objects by name; an expired entry is a name whose object has gone.
std::map<std::string, std::weak_ptr<Waitable>>& Names() {
    static auto* names = new std::map<std::string, std::weak_ptr<Waitable>>;
    return *names;
}

// Tries to complete a wait, setting its result on success and changing nothing on failure. The
// caller holds KernelLock.
bool TrySatisfy(Waiter& waiter) {
    if (waiter.waitAll) {
        // All objects are tested before the first is taken, so a wait for all never holds part of
        // its set while it sleeps.
        for (Waitable* object : waiter.objects)
            if (!object->IsFreeFor(waiter.threadId))
                return false;
        DWORD abandoned = 0;
        bool anyAbandoned = false;
        // Every object is taken, but the result names only the first abandoned mutex: if those at
        // 1 and 2 were abandoned, it is WAIT_ABANDONED_0 + 1.
        for (DWORD i = 0; i < waiter.objects.size(); ++i)
            if (waiter.objects[i]->Take(waiter.threadId) && !anyAbandoned) {
                anyAbandoned = true;
                abandoned = i;
            }
        waiter.result = anyAbandoned ? WAIT_ABANDONED_0 + abandoned : WAIT_OBJECT_0;
        return true;
    }
    // The lowest free index wins, so the order of the caller's array is a priority. Objects after
    // it are left untouched.
    for (DWORD i = 0; i < waiter.objects.size(); ++i)
        if (waiter.objects[i]->IsFreeFor(waiter.threadId)) {
            bool abandoned = waiter.objects[i]->Take(waiter.threadId);
            waiter.result = (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
            return true;
        }
    return false;
}

// Takes the waiter off all its objects, not just the one that became free. An object listed twice
// does no harm, as the second removal finds nothing.
void Detach(Waiter& waiter) {
    for (Waitable* object : waiter.objects)
        object->waiters.remove(&waiter);
}

// Hands the object to the threads waiting for it, in order, while it stays free for them.
void Grant(Waitable& object) {
    // The whole list is walked, because a waiter that cannot go on yet, such as one waiting for
    // all of several objects, must not block those behind it. With a semaphore count of 2 and
    // three simple waiters, the first two are served and the third stays queued.
    for (auto it = object.waiters.begin(); it != object.waiters.end();) {
        Waiter* waiter = *it;
        ++it; // Detach removes only this waiter's entries
        if (TrySatisfy(*waiter)) {
            Detach(*waiter);
            waiter->done = true;
            // Notifying under the lock keeps the waiter alive: its thread cannot return and
            // destroy the condition variable until the lock is free.
            waiter->wake.notify_one();
        }
    }
}

class EventObject final : public Waitable {
public:
    EventObject(bool manualReset, bool signaled) : Waitable(HandleKind::Event), manualReset(manualReset), signaled(signaled) {}
    bool IsFreeFor(DWORD) const override { return signaled; }
    // An auto-reset event is used up by the first taker; a manual-reset one stays signaled for
    // all.
    bool Take(DWORD) override {
        if (!manualReset)
            signaled = false;
        return false;
    }
    const bool manualReset;
    bool signaled;
};

// The count stays between 0 and maximum: Take follows a test for count > 0, and ReleaseSemaphore
// refuses to pass the maximum.
class SemaphoreObject final : public Waitable {
public:
    SemaphoreObject(LONG count, LONG maximum) : Waitable(HandleKind::Semaphore), count(count), maximum(maximum) {}
    bool IsFreeFor(DWORD) const override { return count > 0; }
    bool Take(DWORD) override {
        --count;
        return false;
    }
    LONG count;
    const LONG maximum;
};

class MutexObject;

// The mutexes each thread owns, by thread id; when a thread ends, the mutexes it still owns are
// abandoned. Ownership may be granted by another thread (the one that released), so the record
// is kept here rather than in the owner's thread-local storage.
std::map<DWORD, std::vector<std::shared_ptr<MutexObject>>>& Owned() {
    static auto* owned = new std::map<DWORD, std::vector<std::shared_ptr<MutexObject>>>;
    return *owned;
}

// Every thread that may come to own a mutex (it waits, or creates one owned) arms this hook, whose
// destructor runs when the thread ends.
struct ThreadExitHook {
    // Empty on purpose: naming the thread-local object is enough to have it constructed for this
    // thread, and so destroyed at thread end.
    void Arm() {}
    ~ThreadExitHook();
};
thread_local ThreadExitHook t_exitHook;

class MutexObject final : public Waitable {
public:
    MutexObject() : Waitable(HandleKind::Mutex) {}
    // An owner of 0 means free, so no thread may have the id 0. The owner itself passes too, which
    // lets it take the mutex again without deadlock.
    bool IsFreeFor(DWORD threadId) const override { return owner == 0 || owner == threadId; }
    bool Take(DWORD threadId) override {
        // Each further take needs its own release: after two takes recursion is 2, and the second
        // ReleaseMutex frees the mutex.
        if (owner == threadId) {
            ++recursion;
            return false;
        }
        owner = threadId;
        recursion = 1;
        // This record is a strong reference, so an owned mutex outlives its last handle until it
        // is released or its thread ends.
        Owned()[threadId].push_back(std::static_pointer_cast<MutexObject>(shared_from_this()));
        // The flag is reported once, to the first new owner after the abandonment.
        bool wasAbandoned = abandoned;
        abandoned = false;
        return wasAbandoned;
    }
    DWORD owner = 0;
    DWORD recursion = 0;
    bool abandoned = false;
};

// Frees the mutexes the ending thread still owns and passes each to its next waiter, who learns
// that it was abandoned.
ThreadExitHook::~ThreadExitHook() {
    std::vector<std::shared_ptr<MutexObject>> held;
    {
        std::lock_guard guard(KernelLock());
        auto it = Owned().find(GetCurrentThreadId());
        if (it == Owned().end())
            return;
        // The list is moved out before Grant runs, since Grant may add entries to Owned() for the
        // new owners.
        held.swap(it->second);
        Owned().erase(it);
        for (auto& mutex : held) {
            mutex->owner = 0;
            mutex->recursion = 0;
            mutex->abandoned = true;
            Grant(*mutex);
        }
    }
    // the references go outside the lock
}

// Separate from Waitable so that each open of a named object gets its own handle, while the object
// lives until the last handle, wait or ownership lets go.
class KernelHandle final : public HandleObject {
public:
    // The base is initialised before the member, so Kind() is read before the pointer is moved
    // away.
    KernelHandle(std::shared_ptr<Waitable> object) : HandleObject(object->Kind()), object(std::move(object)) {}
    std::shared_ptr<Waitable> object;
};

HANDLE Publish(std::shared_ptr<Waitable> object) {
    HANDLE handle = HandleTable::Insert(std::make_shared<KernelHandle>(std::move(object)));
    if (!handle)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}

// T must be the class that belongs to `kind`: the kind test is all that backs the unchecked casts.
// The returned reference keeps the object alive even if another thread closes the handle
// meanwhile.
template <typename T> std::shared_ptr<T> Resolve(HANDLE handle, HandleKind kind) {
    auto entry = HandleTable::LookupAs<KernelHandle>(handle, kind);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return std::static_pointer_cast<T>(entry->object);
}

// Accepts just the three kinds that are wrapped in a KernelHandle here; the cast would be wrong
// for a thread or file object. Leaves the last error to the caller.
std::shared_ptr<Waitable> ResolveWaitable(HANDLE handle) {
    auto entry = HandleTable::Lookup(handle);
    if (!entry || (entry->Kind() != HandleKind::Event && entry->Kind() != HandleKind::Mutex &&
                   entry->Kind() != HandleKind::Semaphore))
        return nullptr;
    return std::static_pointer_cast<KernelHandle>(entry)->object;
}

// Creates or opens a named object; `make` builds a new one. Returns the handle with the last
// error set as the creation functions promise.
template <typename Make> HANDLE CreateNamed(LPCSTR name, HandleKind kind, Make make) {
    std::shared_ptr<Waitable> object;
    bool existed = false;
    {
        std::lock_guard guard(KernelLock());
        if (name && *name) {
            // Looking up and filling the entry under one lock keeps two threads from creating two
            // objects of the same name. An expired entry is reused for the new object.
            auto& entry = Names()[name];
            object = entry.lock();
            if (object && object->Kind() != kind) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            // For an object that exists, `make` is not run, so the caller's initial state, counts
            // or ownership request have no effect.
            existed = object != nullptr;
            if (!object) {
                object = make();
                entry = object;
            }
        } else {
            object = make();
        }
    }
    HANDLE handle = Publish(std::move(object));
    // On failure the error set by Publish stands. On success the error is set even when nothing
    // special happened, so a caller can test for ERROR_ALREADY_EXISTS without clearing it first.
    if (handle)
        SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

// Never creates: a name whose object has gone counts as not found. An object of another kind gives
// ERROR_INVALID_HANDLE, since all kinds share one set of names.
HANDLE OpenNamed(LPCSTR name, HandleKind kind) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<Waitable> object;
    {
        std::lock_guard guard(KernelLock());
        auto it = Names().find(name);
        if (it != Names().end())
            object = it->second.lock();
    }
    if (!object) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (object->Kind() != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return Publish(std::move(object));
}

// The caller's vector holds strong references for the whole wait, so closing a handle meanwhile
// does not destroy the object under the raw pointers kept here.
DWORD Wait(const std::vector<std::shared_ptr<Waitable>>& objects, bool waitAll, DWORD milliseconds) {
    t_exitHook.Arm();
    Waiter waiter;
    waiter.threadId = GetCurrentThreadId();
    waiter.waitAll = waitAll;
    for (auto& object : objects)
        waiter.objects.push_back(object.get());

    std::unique_lock lock(KernelLock());
    if (TrySatisfy(waiter))
        return waiter.result;
    // A zero timeout is a plain test and never joins a queue.
    if (milliseconds == 0)
        return WAIT_TIMEOUT;
    // A wait for any may name an object twice, but it must queue there once: Grant steps to the
    // next entry before Detach, and a second entry of the same waiter could be the one it stepped
    // to.
    std::vector<Waitable*> distinct;
    for (Waitable* object : waiter.objects)
        if (std::find(distinct.begin(), distinct.end(), object) == distinct.end()) {
            distinct.push_back(object);
            object->waiters.push_back(&waiter);
        }
    if (milliseconds == INFINITE) {
        waiter.wake.wait(lock, [&] { return waiter.done; });
        return waiter.result;
    }
    // A fixed deadline on the steady clock keeps spurious wakes and clock changes from stretching
    // the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // `done` is tested once more at the deadline, so an object granted at the last moment is
    // reported and not lost.
    if (!waiter.wake.wait_until(lock, deadline, [&] { return waiter.done; })) {
        for (Waitable* object : distinct)
            object->waiters.remove(&waiter);
        return WAIT_TIMEOUT;
    }
    return waiter.result;
}

} // namespace

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
    return CreateNamed(name, HandleKind::Event,
                       [&] { return std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE); });
}

// Armed before creation because a mutex created owned must be abandoned if this thread ends. When
// the name already exists the mutex is not taken, and the caller has to wait for it.
HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
    t_exitHook.Arm();
    DWORD self = GetCurrentThreadId();
    // Built and taken under the kernel lock, so nobody opening the name meanwhile can take it first.
    return CreateNamed(name, HandleKind::Mutex, [&] {
        auto mutex = std::make_shared<MutexObject>();
        if (initialOwner)
            mutex->Take(self);
        return mutex;
    });
}

HANDLE CreateSemaphore(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCSTR name) {
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateNamed(name, HandleKind::Semaphore,
                       [&] { return std::make_shared<SemaphoreObject>(initialCount, maximumCount); });
}

HANDLE OpenEvent(DWORD, BOOL, LPCSTR name) { return OpenNamed(name, HandleKind::Event); }
HANDLE OpenMutex(DWORD, BOOL, LPCSTR name) { return OpenNamed(name, HandleKind::Mutex); }
HANDLE OpenSemaphore(DWORD, BOOL, LPCSTR name) { return OpenNamed(name, HandleKind::Semaphore); }

BOOL SetEvent(HANDLE handle) {
    auto event = Resolve<EventObject>(handle, HandleKind::Event);
    if (!event)
        return FALSE;
    std::lock_guard guard(KernelLock());
    event->signaled = true;
    // An auto-reset event is signaled again only if no waiter took it. A manual-reset one releases
    // every waiter it can and stays set.
    Grant(*event);
    return TRUE;
}

BOOL ResetEvent(HANDLE handle) {
    auto event = Resolve<EventObject>(handle, HandleKind::Event);
    if (!event)
        return FALSE;
    std::lock_guard guard(KernelLock());
    event->signaled = false;
    return TRUE;
}

// Releases waiters that can go on at this moment and leaves the event unsignaled. With nobody
// waiting the pulse has no effect, and a wait for all passes only if its other objects are free
// now.
BOOL PulseEvent(HANDLE handle) {
    auto event = Resolve<EventObject>(handle, HandleKind::Event);
    if (!event)
        return FALSE;
    std::lock_guard guard(KernelLock());
    event->signaled = true;
    Grant(*event);
    event->signaled = false;
    return TRUE;
}

BOOL ReleaseMutex(HANDLE handle) {
    auto mutex = Resolve<MutexObject>(handle, HandleKind::Mutex);
    if (!mutex)
        return FALSE;
    // Declared before the guard, so it is destroyed after the guard has unlocked.
    std::shared_ptr<MutexObject> dropped; // released outside the lock
    std::lock_guard guard(KernelLock());
    if (mutex->owner != GetCurrentThreadId()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    // Inner releases of a nested ownership just count down; waiters are served at the last one.
    if (--mutex->recursion == 0) {
        mutex->owner = 0;
        auto& owned = Owned()[GetCurrentThreadId()];
        auto it = std::find(owned.begin(), owned.end(), mutex);
        if (it != owned.end()) {
            dropped = std::move(*it);
            owned.erase(it);
        }
        // Empty lists are dropped so that the map does not keep an entry for every thread that
        // ever owned a mutex.
        if (owned.empty())
            Owned().erase(GetCurrentThreadId());
        Grant(*mutex);
    }
    return TRUE;
}

BOOL ReleaseSemaphore(HANDLE handle, LONG releaseCount, LPLONG previousCount) {
    auto semaphore = Resolve<SemaphoreObject>(handle, HandleKind::Semaphore);
    if (!semaphore)
        return FALSE;
    if (releaseCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard guard(KernelLock());
    // Subtracting avoids the overflow that count + releaseCount could cause. With maximum 5 and
    // count 3, releasing 2 succeeds and releasing 3 fails with nothing changed.
    if (releaseCount > semaphore->maximum - semaphore->count) {
        SetLastError(ERROR_TOO_MANY_POSTS);
        return FALSE;
    }
    if (previousCount)
        *previousCount = semaphore->count;
    semaphore->count += releaseCount;
    Grant(*semaphore);
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) { return WaitForMultipleObjects(1, &handle, FALSE, milliseconds); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<Waitable>> objects;
    objects.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        auto object = ResolveWaitable(handles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        // The test before taking would see such an object free twice, though a semaphore with
        // count 1 can be taken just once.
        if (waitAll && std::find(objects.begin(), objects.end(), object) != objects.end()) {
            SetLastError(ERROR_INVALID_PARAMETER); // one object twice in a wait for all
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    return Wait(objects, waitAll != FALSE, milliseconds);
}

BOOL CloseHandle(HANDLE handle) {
    auto entry = HandleTable::Lookup(handle);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Other kinds, such as a search handle, are refused and stay live.
    switch (entry->Kind()) {
    case HandleKind::Event:
    case HandleKind::Mutex:
    case HandleKind::Semaphore:
    case HandleKind::Thread:
    case HandleKind::File:
        break;
    default:
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Dropping this reference first lets Remove's result be the last one, so the entry is
    // destroyed during the test below.
    entry.reset();
    // Fails when another thread closed the same handle after the lookup.
    if (!HandleTable::Remove(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// Counts blocked calls, as Wait queues each once per object. Gives 0 for a bad handle, and the
// number may be outdated as soon as the lock is released.
DWORD WaitingThreadCount(HANDLE handle) {
    auto object = ResolveWaitable(handle);
    if (!object)
        return 0;
    std::lock_guard guard(KernelLock());
    return static_cast<DWORD>(object->waiters.size());
}

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
