// A chart cell damaged after its import, in a large chart root, meets the whole program: the root
// opens by the cells' directories, the damaged cell is refused when the first frame reaches it,
// one message of the "Charts" class names it, and the frame draws the rest (the approach cell
// beneath fills the harbour's water); the other cells of the root stay unread.
#include "engine/chart/CellFile.h"
#include "engine/chart/CellWriter.h"
#include "engine/chart/ChartList.h"
#include "engine/chart/Pv50Db.h"
#include "engine/geo/Angles.h"
#include "src/AppGlobals.h"
#include "src/ECSDesktop.h"
#include "src/ZevApplication.h"
#include "src/ZevResources.h"
#include "src/framework/MessageClasses.h"
#include "src/framework/MessageServer.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"
#include "tests/engine/chart/DamagedCell.h"
#include "tests/engine/chart/ShiftedCellCopies.h"
#include "tests/src/app/DemoWorkspace.h"
#include "tests/support/SharedData.h"
#include "tests/support/WindowTest.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kCopies = 200;

std::vector<std::string> ChartMessages() {
    std::vector<std::string> texts;
    for (const TMessageServer::TClass* cls : TheMessageServer->GetRoot()->ChildrenLocked())
        if (cls->Name() != nullptr && std::string(cls->Name()) == "Charts")
            for (const TMessageServer::TMessage* message : cls->MessagesLocked())
                texts.push_back(message->Text() != nullptr ? message->Text() : "");
    return texts;
}

void WaitForFrame(TestWindowSystem& windows, TMapWindow& map, int front) {
    EXPECT_TRUE(windows.PumpUntil([&] { return map.FrontIndex != front; })) << "no frame came";
}

TEST(DamagedChartCellTest, ARefusedCellInALargeRootIsNamedOnceAndTheRestDraws) {
    const TImportedCharts& charts = ImportedCharts();
    if (!charts.Available)
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells are not in ../shared/data/s57";
    DemoWorkspace workspace;
    ASSERT_TRUE(workspace.Ready());
    const fs::path root = fs::path(workspace.Dir().Path()) / "charts";
    fs::remove_all(root);
    fs::create_directories(root);
    for (const auto& entry : fs::directory_iterator(charts.Root))
        if (entry.path().extension() == ChartList::kCellExtension)
            fs::copy_file(entry.path(), root / entry.path().filename());
    // Harbour copies side by side in the Bering Sea, far from the view.
    auto source = TCellFile::Open((root / "US5AK3MM.cell").string());
    ASSERT_TRUE(source) << source.ErrorMessage();
    const TPlaneRect& b = source.Value()->Bounds();
    const TPlanePoint corner = CellPlane::FromDegrees(-172, 60);
    for (int i = 0; i < kCopies; ++i) {
        const std::string name = "COPY" + std::to_string(i);
        auto written = TCellWriter::Write(ShiftedCellCopy(*source.Value(), name, corner.x - b.xmin + (i % 20) * (b.xmax - b.xmin + 1),
                                                          corner.y - b.ymin + (i / 20) * (b.ymax - b.ymin + 1)),
                                          (root / (name + ".cell")).string());
        ASSERT_TRUE(written) << written.ErrorMessage();
    }
    std::vector<std::string> problems;
    ASSERT_TRUE(ChartList::WriteForRoot(root.string(), problems));
    DamageCellPayload(root / "US5MD1MC.cell", 0x10);
    // The main map's view on the harbour at 1:12,000.
    const GeoPoint centre{deg2nrm(-76.4625), deg2nrm(38.9625)};
    workspace.Dir().Write("DESKTOP.INI", "[MapWindow]\nLevel=6\nScale=12000.000000\nCentre=" +
                                             std::to_string(centre.lon) + "," + std::to_string(centre.lat) +
                                             "\nMode=512\n");

    TestWindowSystem windows(1280, 1024);
    InstallZevResources();
    TZevApplication application;
    ASSERT_NE(g_pv50Db, nullptr);
    EXPECT_TRUE(g_pv50Db->OpenErrors().empty()) << "every directory reads";
    EXPECT_EQ(g_pv50Db->LoadedBytes(), 0u) << "the open reads no payload";
    auto* desktop = new TECSDesktop;
    application.SetMainWindow(desktop);
    desktop->Create();
    TMapWindow& map = *desktop->GetFirstMapWindow();
    WaitForFrame(windows, map, 0);

    std::vector<std::string> messages = ChartMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("US5MD1MC.cell"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("checksum mismatch"), std::string::npos) << messages[0];
    EXPECT_TRUE(g_pv50Db->FindCell("US5MD1MC")->IsRefused());
    // The approach cell beneath draws the harbour's water: the map shows the chart's colours.
    RECT client{};
    GetWindowRect(map.GetHandle(), &client);
    std::set<int> colours;
    for (int y = client.top + 60; y < client.bottom - 60; y += 7)
        for (int x = client.left + 20; x < client.right - 20; x += 7)
            colours.insert(windows.PixelAt(x, y));
    EXPECT_GE(colours.size(), 4u) << "the frame drew no chart";
    fs::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
    windows.Screenshot(ZEV_SOURCE_DIR "/build/artefacts/damaged-chart-cell.png");
    EXPECT_FALSE(g_pv50Db->FindCell("COPY0")->IsLoaded()) << "a cell out of view stays unread";
    EXPECT_LT(g_pv50Db->LoadedBytes(), g_pv50Db->MappedBytes() / 4);

    // The next frame over the same water tells nothing new.
    const int front = map.FrontIndex;
    map.Caption->SetScale(10000);
    WaitForFrame(windows, map, front);
    EXPECT_EQ(ChartMessages().size(), 1u) << "one message per cell";

    application.SetMainWindow(nullptr);
    delete desktop;
    windows.PumpUntilIdle();
}

} // namespace
