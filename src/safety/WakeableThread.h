// A worker thread that sleeps on a manual-reset event and makes one pass each time its owner
// sets the event: the sector threads and the leg check.
//
// The owner writes a pass's input under Lock() and then calls Wake(); a pass takes the same lock
// for its whole length and reads its input only after the event was reset, so a wake that comes
// while the thread is between waking and resetting is never lost: that pass already sees the new
// input. The owner reads the result under the lock too, so it never sees a half-made one.
#pragma once

#include "platform/classlib/TCriticalSection.h"
#include "platform/classlib/TSyncObjects.h"
#include "platform/classlib/TThread.h"

#include <string>

class TWakeableThread : public TThread {
public:
    // Starts one pass.
    void Wake() const { m_event.Set(); }
    const TCriticalSection& Lock() const { return m_lock; }

protected:
    explicit TWakeableThread(std::string name) : TThread(std::move(name)) {}
    // Starts the thread below normal priority; the derived constructor calls it last, once every
    // member the passes use exists.
    void StartWorker();
    // Ends the thread: asks it to end, raises its priority so that a pass in progress finishes
    // soon, wakes it and waits for it without a time limit. Every derived destructor calls it
    // first, while the members its passes use still exist; later calls do nothing.
    void StopWorker();
    // One pass, in the worker thread, after the event was reset.
    virtual void Pass() = 0;

private:
    int Run() final;

    TEventSemaphore m_event{TEventSemaphore::ManualReset, false};
    TCriticalSection m_lock;
};
