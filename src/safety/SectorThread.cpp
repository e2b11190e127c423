#include "src/safety/SectorThread.h"

#include "engine/gdb/GeoDb.h"
#include "platform/win32/window/Messages.h"
#include "src/safety/SectorPolygons.h"
#include "src/zev/ChartCatalog.h"

namespace {
// The most detailed chart level asked for.
constexpr int kMaxChartLevel = 7;
// Levels 0 and 1 are the built-in world charts, which hold no chart cells: a position that only
// they cover has no chart to search.
constexpr int kFirstCellLevel = 2;
} // namespace

TSectorThread::TSectorThread(std::string name, const TSectorCharts& charts, HWND window, UINT message,
                             WPARAM wParam, LPARAM lParam)
    : TWakeableThread(std::move(name)), m_charts(charts), m_window(window), m_message(message), m_wParam(wParam),
      m_lParam(lParam) {}

void TSectorThread::Feed(const TSectorParams& params) {
    TCriticalSection::Lock lock(Lock());
    input = params;
    // Busy from the feed on, not from the run's start: a low-priority worker can take a while
    // to begin, and until then the desktop must not see it ready for another feed, nor a waiter
    // take the last run's results for this one's.
    m_ready.store(false);
    m_ready.notify_all();
    Wake();
}

void TSectorThread::BeginRun() {
    m_ready.store(false);
    m_ready.notify_all();
    dangers.Flush();
    sector.clear();
    bearings.clear();
    unreadCells.clear();
}

bool TSectorThread::PrepareSearch(TBuildSector build, unsigned long& scale) {
    int level = -1;
    const TChartCatalog::TEntry* chart = m_charts.catalog.FindBestChart(input.position, &level, kMaxChartLevel);
    if (chart == nullptr || level < kFirstCellLevel) {
        outcome = TSectorOutcome::NoChart;
        return false;
    }
    build(sector, input.position, input.courseRad, input.speedKn, input.prognoseTimeH);
    if (!(SectorReachNm(input.speedKn, input.prognoseTimeH) >= kMinSectorReachNm)) {
        outcome = TSectorOutcome::NoReach;
        return false;
    }
    scale = static_cast<unsigned long>(m_charts.chartDb.getScale(level));
    outcome = TSectorOutcome::Searched;
    return true;
}

void TSectorThread::Search(const TChartQueryFormula& formula, unsigned long scale, const TDangerClassTable* classes,
                           TDangerCallback callback) {
    const TDangerSearch search{.chartDb = m_charts.chartDb,
                               .formula = formula,
                               .marinerDb = m_charts.marinerDb,
                               .safetyDepthM = input.safetyDepthM,
                               .scale = scale,
                               .origin = &input.position,
                               .classes = classes,
                               .callback = callback,
                               .unreadCells = &unreadCells};
    const bool found = FindDangerObjects(search, dangers, sector);
    if (!unreadCells.empty())
        outcome = TSectorOutcome::Unread;
    if (!found)
        return;
    for (const TDangerObject* danger = dangers.head(); danger != nullptr; danger = TDangerObjectList::next(danger))
        bearings.add(danger->bearings, 0);
}

void TSectorThread::PostResult() const {
    if (m_window != nullptr)
        ::PostMessage(m_window, m_message, m_wParam, m_lParam);
}
