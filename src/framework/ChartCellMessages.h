// A chart cell refused at its first use (its payload damaged, or its file changed since the
// chart root was opened) as one message: the chart database tells the adapter once per cell,
// from whichever thread first reached the cell (a painter, a search), and the adapter posts the
// refusal through the message sink. Refusals told while no message server is installed wait
// and are posted when the desktop registers the class on its server ("Charts" / "Chart cells",
// warning level),
// so each refusal is posted once in the program's life. The messages never expire: the cell
// stays out of every display and search until the program is started again.
#pragma once

#include <string>

class TMessageServer;

class TChartCellMessages {
public:
    // The chart database's refusal handler (TPv50Db::SetRefusalHandler); any thread.
    static void Refused(const std::string& refusal, void* context);
    // The text posted for a refusal.
    static std::string Text(const std::string& refusal);

    // The server's registration of the class and kind (GUI thread, once the server's sink is
    // installed: the waiting refusals are posted through it), and its end.
    static void Register(TMessageServer& server);
    static void Unregister(TMessageServer& server);
};
