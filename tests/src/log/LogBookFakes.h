// A recording desktop and a navigation server of fixed values for the logbook tests.
#pragma once
#include "src/log/LogBookHost.h"
#include "src/log/LogEvent.h"
#include "src/log/LogNavigation.h"

#include <mutex>
#include <string>
#include <vector>

// Gives logbook tests a host that keeps what the log asks it to show and a navigation source whose
// answers are set through public fields. Both fakes register themselves in their constructors and
// register null in their destructors, so they must outlive the logbook that uses them. Tests
// change the fields between calls to pick a case, then read the recorded results.
class RecordingLogHost final : public TLogBookHost {
public:
    RecordingLogHost() { SetLogBookHost(this); }
    ~RecordingLogHost() override { SetLogBookHost(nullptr); }
    bool GetMainMapView(GeoPoint& centre, std::int32_t& scale, std::int32_t& level) override {
        if (!hasView)
            return false;
        centre = {111, 222};
        scale = 25000;
        level = 5;
        return true;
    }
    void RepaintMaps(TLogEvent* event) override { repainted.push_back(event->type); }
    void ShowMessage(const char* text, const char* title, bool stop) override {
        // Messages can come from the archiver's thread while the test thread reads them, so both
        // sides take the lock.
        std::lock_guard guard(m_lock);
        messages.push_back(std::string(title) + ": " + text + (stop ? " [stop]" : ""));
    }
    void BeepStop() override { ++beeps; }
    std::vector<std::string> Messages() {
        std::lock_guard guard(m_lock);
        return messages;
    }

    bool hasView = true;
    std::vector<int> repainted;
    std::vector<std::string> messages;
    int beeps = 0;

private:
    std::mutex m_lock;
};

class FixedLogNavigation final : public TLogNavigation {
public:
    FixedLogNavigation() {
        vessel.flags = OV_POSITION | OV_COURSE | OV_SPEED | OV_HEADING | OV_LOGSPEED;
        vessel.position.value = {0x0A000000, 0x25000000};
        vessel.course.value = 1.5707964f; // 90.0 degrees
        // A logged event holds tenths: 12.34 becomes 123, as the 90.0 degree course becomes 900.
        vessel.speed.value = 12.34f;
        vessel.heading.value = 0.7853982f; // 45.0 degrees
        vessel.logSpeed.value = 11.0f;
        SetLogNavigation(this);
    }
    ~FixedLogNavigation() override { SetLogNavigation(nullptr); }
    bool CopyOwnVessel(TOwnVesselRecord& copy) override {
        // The record is filled even when the result is false, so a caller that ignores the result
        // would see a valid position.
        copy = vessel;
        return copied;
    }
    std::int32_t PrimarySource() override { return 0x5047; }
    std::int32_t SecondarySource() override { return -1; }
    void AppendTargets(TLogTargetList& targets) override {
        for (int i = 0; i < targetCount; ++i) {
            auto* target = new TLogTargetInfo;
            // The second target, i = 1, gets position {1, -1}, course 10 and speed 1.
            target->position = {i, -i};
            target->course = 10 * i;
            target->speed = i;
            targets.addTail(target);
        }
    }

    TOwnVesselRecord vessel;
    bool copied = true;
    int targetCount = 2;
};
