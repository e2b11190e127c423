/*
 * Runs an import from the source paths to the rewritten catalogue. FindBaseCells lists the cells,
 * GroupsBySameCellFile puts together those that would write the same file, and ImportCharts hands
 * the groups, largest first, to workers that call ImportCell. The workers share an atomic group
 * counter, the locked progress bar and the outcome vector, in which each cell has its own slot.
 * Once they have joined, one thread sums the reports of the cells that succeeded and rewrites the
 * catalogue, which therefore sees the finished cell files. PrintSummary turns the result into
 * text.
 */
#include "tools/chart-import/ChartImporter.h"

#include "engine/chart/CellFile.h"
#include "engine/chart/CellFormat.h"
#include "engine/chart/CellWriter.h"
#include "engine/chart/ChartList.h"
#include "tools/chart-import/ImportProgress.h"
#include "tools/chart-import/S57Source.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <ostream>
#include <thread>

namespace fs = std::filesystem;

namespace {

bool IsBaseCell(const fs::path& path) {
    std::string ext = path.extension().string();
    return ext == ".000";
}

// One base cell read, mapped and written to its cell file in the root.
TCellOutcome ImportCell(const std::string& cellPath, const std::string& chartRoot, const TPv50Dictionary& dictionary,
                        TImportProgress& progress) {
    TCellOutcome outcome;
    outcome.Name = fs::path(cellPath).stem().string();
    progress.CellStarted(outcome.Name);
    // The objects are made as the features are copied, while GDAL reads the rest of the cell.
    TCellBuilder builder(dictionary, outcome.Report);
    // builder.Add runs on the reader's copying thread, ObjectRead on this one. The copying thread
    // has been joined when ReadS57Cell returns, so Finish below can use the builder without a
    // lock.
    auto source = ReadS57Cell(
        cellPath, [&progress] { progress.ObjectRead(); }, [&builder](const TS57Feature& f) { builder.Add(f); });
    if (!source) {
        outcome.Failure = source.ErrorMessage();
    } else {
        outcome.Messages = source.Value().Messages;
        TCellData cell = builder.Finish(source.Value());
        // The file is named after the name in the built cell, while progress and failures use the
        // stem of the source file.
        std::string path = CellFilePath(chartRoot, cell.Name);
        if (auto written = TCellWriter::Write(cell, path); !written)
            outcome.Failure = "cell " + outcome.Name + ": " + written.ErrorMessage();
        else
            outcome.CellPath = path;
    }
    progress.CellFinished(outcome.Name);
    return outcome;
}

// The cells in groups that write the same cell file (the same name in two sources), each
// group in source order: a group goes to one worker, so the last source of a name wins as
// it does in a one-worker import.
std::vector<std::vector<size_t>> GroupsBySameCellFile(const std::vector<std::string>& cells) {
    // For A/X.000, A/Y.000 and B/X.000 the result is {0, 2} and {1}: indices into cells, ascending
    // within a group.
    std::vector<std::vector<size_t>> groups;
    std::map<std::string, size_t> groupOfName;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Names are cut to kNameSize before they are compared, so two long names that differ only
        // after that length share a group.
        std::string name = fs::path(cells[i]).stem().string().substr(0, CellFormat::kNameSize);
        // emplace keeps an existing entry, so groups.size() becomes the index of a new group only
        // when the name is first seen.
        auto [it, added] = groupOfName.emplace(name, groups.size());
        if (added)
            groups.emplace_back();
        groups[it->second].push_back(i);
    }
    return groups;
}

// The size of a group's base cells, to hand out the largest groups first: the import of a set
// then ends soon after its largest cell.
uintmax_t GroupBytes(const std::vector<std::string>& cells, const std::vector<size_t>& group) {
    uintmax_t bytes = 0;
    for (size_t i : group) {
        std::error_code error;
        const uintmax_t size = fs::file_size(cells[i], error);
        // On error file_size returns the largest uintmax_t, which must not enter the sum; such a
        // file counts as 0 and its group merely starts later.
        bytes += error ? 0 : size;
    }
    return bytes;
}

}  // namespace

int TImportResult::Failures() const {
    return static_cast<int>(std::count_if(Cells.begin(), Cells.end(), [](auto& c) { return !c.Failure.empty(); }));
}

std::string CellFilePath(const std::string& chartRoot, const std::string& name) {
    return (fs::path(chartRoot) / (name + ChartList::kCellExtension)).string();
}

// Sources keep their given order and only the files found within one directory are sorted. A
// source that is not a directory is taken whatever its extension.
std::vector<std::string> FindBaseCells(const std::vector<std::string>& sources) {
    std::vector<std::string> cells;
    for (const auto& source : sources) {
        std::error_code error;
        if (fs::is_directory(source, error)) {
            std::vector<std::string> found;
            for (auto it = fs::recursive_directory_iterator(source, fs::directory_options::skip_permission_denied, error);
                 it != fs::recursive_directory_iterator(); it.increment(error)) {
                if (error)
                    break;
                if (it->is_regular_file(error) && IsBaseCell(it->path()))
                    found.push_back(it->path().string());
            }
            // Directory iteration has no specified order; sorting makes the outcome order, and
            // which of two equal names is written last, repeatable.
            std::sort(found.begin(), found.end());
            cells.insert(cells.end(), found.begin(), found.end());
        } else {
            cells.push_back(source);   // a missing file is reported when it is read
        }
    }
    return cells;
}

ErrorOr<void> WriteCatalogue(const std::string& chartRoot, std::vector<std::string>& problems) {
    return ChartList::WriteForRoot(chartRoot, problems);
}

int ImportWorkers(int jobs) {
    if (jobs > 0)
        return jobs;
    // hardware_concurrency may return 0 when the count is unknown, hence at least one worker. A
    // negative jobs value also ends here.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

TImportResult ImportCharts(const std::vector<std::string>& sources, const std::string& chartRoot,
                           const TPv50Dictionary& dictionary, std::ostream* progress, int jobs) {
    TImportResult result;
    std::error_code error;
    fs::create_directories(chartRoot, error);
    const std::vector<std::string> cells = FindBaseCells(sources);
    std::vector<std::vector<size_t>> groups = GroupsBySameCellFile(cells);
    std::vector<std::pair<uintmax_t, size_t>> order;   // (bytes, group), largest first
    for (size_t g = 0; g < groups.size(); ++g)
        order.emplace_back(GroupBytes(cells, groups[g]), g);
    // The stable sort keeps groups of equal size in source order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Sized before the threads start: each worker assigns to its own elements, and the vector must
    // not reallocate meanwhile.
    result.Cells.resize(cells.size());
    TImportProgress bar(progress, cells.size());
    std::atomic<size_t> nextGroup{0};
    auto work = [&] {
        // The atomic increment gives each group to exactly one worker, which imports its cells one
        // after another in source order.
        for (size_t next = nextGroup++; next < order.size(); next = nextGroup++)
            for (size_t i : groups[order[next].second])
                result.Cells[i] = ImportCell(cells[i], chartRoot, dictionary, bar);
    };
    // More workers than groups would find nothing to do: 8 jobs for 3 groups start 3 threads.
    // Without cells the count is 0 and work returns at once.
    const size_t workers = std::min(static_cast<size_t>(ImportWorkers(jobs)), groups.size());
    if (workers <= 1) {
        work();
    } else {
        // jthread joins in its destructor, so leaving this block waits for every worker before the
        // bar is finished and the outcomes are read.
        std::vector<std::jthread> threads;
        for (size_t w = 0; w < workers; ++w)
            threads.emplace_back(work);
    }
    bar.Finish();
    // The report of a cell that failed, even one that failed only at writing, stays out of the
    // totals.
    for (const TCellOutcome& outcome : result.Cells)
        if (outcome.Failure.empty())
            result.Total.Add(outcome.Report);
    if (auto written = WriteCatalogue(chartRoot, result.CatalogueProblems); !written)
        result.CatalogueProblems.push_back(written.ErrorMessage());
    return result;
}

void PrintSummary(const TImportResult& result, const TPv50Dictionary& dictionary, std::ostream& out) {
    int imported = static_cast<int>(result.Cells.size()) - result.Failures();
    out << "Cells imported: " << imported << " of " << result.Cells.size() << "\n";
    for (const auto& cell : result.Cells) {
        if (!cell.Failure.empty())
            out << "  NOT IMPORTED " << cell.Name << ": " << cell.Failure << "\n";
        for (const auto& m : cell.Messages)
            out << "  " << cell.Name << " GDAL " << m << "\n";
    }
    for (const auto& p : result.CatalogueProblems)
        out << "  catalogue: " << p << "\n";
    int64_t total = 0;
    for (auto& [code, count] : result.Total.ObjectsPerClass)
        total += count;
    out << "Objects: " << total << " (complex objects " << result.Total.Complexes << ", obstruction depths estimated "
        << result.Total.EstimatedDepths << ")\n";
    for (auto& [code, count] : result.Total.ObjectsPerClass) {
        // A class code that the dictionary does not have is still listed, with "?" as its name.
        const TPv50ClassInfo* info = dictionary.FindClass(code);
        out << "  " << code << " " << (info ? info->Name : "?") << ": " << count << "\n";
    }
    if (!result.Total.Skipped.empty()) {
        out << "Not imported:\n";
        for (auto& [why, count] : result.Total.Skipped)
            out << "  " << why << ": " << count << "\n";
    }
    if (!result.Total.UnknownAttributes.empty()) {
        out << "Attributes not imported (not in the dictionary):\n";
        for (auto& [name, count] : result.Total.UnknownAttributes)
            out << "  " << name << ": " << count << "\n";
    }
}
