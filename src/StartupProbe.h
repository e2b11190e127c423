// What start-up, shut-down and the desktop's set-up and clean-up tell about the process-wide
// objects and windows, for tests: each object's name before it is made (the probe may throw
// there, as that step would), after it was made and after it was deleted. No probe is installed
// in the program.
#pragma once

class IStartupProbe {
public:
    virtual ~IStartupProbe() = default;
    virtual void Creating(const char* object) { (void)object; }
    virtual void Created(const char* object) { (void)object; }
    virtual void Deleted(const char* object) { (void)object; }
};

// Installs the probe (null: none); returns the previous one.
IStartupProbe* SetStartupProbe(IStartupProbe* probe);
// The installed probe, or null.
IStartupProbe* GetStartupProbe();
