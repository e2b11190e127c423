// The autopilot's write-failure alarm as a message: one process-wide adapter, installed at
// start-up with TAutoPilot::SetAlarm, that posts through the message sink. The autopilot's
// writer thread keeps the adapter for a whole voyage, so it outlives every message server; the
// post reaches a server only while one is installed. The message server registers the class
// ("APilot" / "Autopilot", level alarm) and its one kind (beeping) when it is set up.
#pragma once

#include "src/apilot/AutoPilotWriter.h"

class TMessageServer;

class TAutoPilotAlarmMessages final : public IAutoPilotAlarm {
public:
    // The adapter of the process.
    static TAutoPilotAlarmMessages& Instance();

    void AutoPilotOutputFailed(const std::string& text) override;

    // The server's registration of the class and kind (GUI thread), and its end.
    static void Register(TMessageServer& server);
    static void Unregister(TMessageServer& server);
    // The kind posted to, 0 while no server has it registered.
    static int Kind();
};
