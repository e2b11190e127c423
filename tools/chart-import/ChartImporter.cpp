#include "tools/chart-import/ChartImporter.h"

#include "engine/chart/CellFile.h"
#include "engine/chart/CellWriter.h"
#include "engine/chart/ChartList.h"
#include "tools/chart-import/S57Source.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace fs = std::filesystem;

namespace {

bool IsBaseCell(const fs::path& path) {
    std::string ext = path.extension().string();
    return ext == ".000";
}

void ShowProgress(std::ostream* progress, size_t done, size_t total, const std::string& name) {
    if (!progress)
        return;
    constexpr int kWidth = 30;
    int filled = total ? static_cast<int>(done * kWidth / total) : kWidth;
    *progress << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] " << done << "/" << total
              << " " << name << std::string(12, ' ') << std::flush;
}

}  // namespace

int TImportResult::Failures() const {
    return static_cast<int>(std::count_if(Cells.begin(), Cells.end(), [](auto& c) { return !c.Failure.empty(); }));
}

std::string CellFilePath(const std::string& chartRoot, const std::string& name) {
    return (fs::path(chartRoot) / (name + ChartList::kCellExtension)).string();
}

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

TImportResult ImportCharts(const std::vector<std::string>& sources, const std::string& chartRoot,
                           const TPv50Dictionary& dictionary, std::ostream* progress) {
    TImportResult result;
    std::error_code error;
    fs::create_directories(chartRoot, error);
    std::vector<std::string> cells = FindBaseCells(sources);
    for (size_t i = 0; i < cells.size(); ++i) {
        TCellOutcome outcome;
        outcome.Name = fs::path(cells[i]).stem().string();
        ShowProgress(progress, i, cells.size(), outcome.Name);
        auto source = ReadS57Cell(cells[i]);
        if (!source) {
            outcome.Failure = source.ErrorMessage();
        } else {
            outcome.Messages = source.Value().Messages;
            TCellData cell = BuildCell(source.Value(), dictionary, outcome.Report);
            std::string path = CellFilePath(chartRoot, cell.Name);
            if (auto written = TCellWriter::Write(cell, path); !written) {
                outcome.Failure = "cell " + outcome.Name + ": " + written.ErrorMessage();
            } else {
                outcome.CellPath = path;
                result.Total.Add(outcome.Report);
            }
        }
        result.Cells.push_back(std::move(outcome));
    }
    ShowProgress(progress, cells.size(), cells.size(), "done");
    if (progress)
        *progress << "\n";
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
