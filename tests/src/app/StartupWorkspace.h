// The demo workspace of a start-up test, which fails the test when it cannot be made, and a
// probe that logs the process-wide objects start-up makes and shut-down deletes and can make one
// of their steps fail.
#pragma once

#include "platform/win32/windows.h"
#include "src/StartupProbe.h"
#include "tests/src/app/DemoWorkspace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

class StartupWorkspace : public DemoWorkspace {
public:
    StartupWorkspace() { EXPECT_TRUE(Ready()) << "the demo chart root cannot be written"; }
};

// "+name" when an object was made, "-name" when it was deleted; Fail makes the step of that
// object throw before it runs.
class RecordingProbe : public IStartupProbe {
public:
    RecordingProbe() { m_previous = SetStartupProbe(this); }
    ~RecordingProbe() override { SetStartupProbe(m_previous); }

    void Creating(const char* object) override {
        auto failure = m_failures.find(object);
        if (failure != m_failures.end())
            failure->second();
    }
    void Created(const char* object) override { m_log.push_back(std::string("+") + object); }
    void Deleted(const char* object) override { m_log.push_back(std::string("-") + object); }

    void Fail(const std::string& object, std::function<void()> thrower) { m_failures[object] = std::move(thrower); }
    const std::vector<std::string>& Log() const { return m_log; }
    std::vector<std::string> Made() const { return Only('+'); }
    std::vector<std::string> Deleted() const { return Only('-'); }

private:
    std::vector<std::string> Only(char sign) const {
        std::vector<std::string> names;
        for (const std::string& entry : m_log)
            if (entry[0] == sign)
                names.push_back(entry.substr(1));
        return names;
    }
    IStartupProbe* m_previous = nullptr;
    std::map<std::string, std::function<void()>> m_failures;
    std::vector<std::string> m_log;
};
