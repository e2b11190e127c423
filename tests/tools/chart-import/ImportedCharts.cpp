/*
 * Imports the shared cells once and keeps the result on disk, so that later runs of the same test
 * program only load it. ImportedCharts takes a file lock, compares the saved stamp with the
 * current one, runs Import if they differ, and then Load fills the counts from the report. The
 * order inside Import matters: the stamp is written last, so an import that was cut short is done
 * again.
 */
#include "tests/tools/chart-import/ImportedCharts.h"

#include "tools/chart-import/ChartImporter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Changes whenever this test program or the dictionary is rebuilt.
std::string Stamp() {
    // The error argument keeps these calls from throwing; a failed one still adds a value to the
    // stamp.
    std::error_code error;
    auto exe = fs::read_symlink("/proc/self/exe", error);
    std::ostringstream stamp;
    stamp << fs::file_size(exe, error) << " " << fs::last_write_time(exe, error).time_since_epoch().count() << " "
          << fs::last_write_time(ZEV_SOURCE_DIR "/data/PV50ATTR.DIC", error).time_since_epoch().count();
    return stamp.str();
}

void Load(TImportedCharts& charts) {
    std::ifstream report(charts.Root + "/report.txt");
    std::string cell, s57;
    TImportedCharts::Counts counts;
    report >> charts.Failures;
    // Fields are split at white space, in the order Import writes them, so the two must be changed
    // together.
    while (report >> cell >> s57 >> counts.Read >> counts.Made >> counts.Skipped)
        charts.PerCell[cell][s57] = counts;
}

void Import(TImportedCharts& charts) {
    auto dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
    if (!dictionary) {
        ADD_FAILURE() << dictionary.ErrorMessage();
        return;
    }
    // This also removes the old stamp, so a stop halfway cannot leave a folder that looks
    // finished.
    fs::remove_all(charts.Root);
    TImportResult result = ImportCharts({charts.DataDir}, charts.Root, *dictionary.Value(), nullptr);
    std::ofstream report(charts.Root + "/report.txt.tmp");
    report << result.Failures() << "\n";
    for (const auto& c : result.Cells) {
        std::map<std::string, TImportedCharts::Counts> perClass;
        for (auto& [s57, n] : c.Report.FeaturesRead)
            perClass[s57].Read = n;
        for (auto& [s57, n] : c.Report.ObjectsMade)
            perClass[s57].Made = n;
        // The key is a class name followed by a colon and the reason. Several reasons may share a
        // class, so they are summed here, unlike the two counts above.
        for (auto& [why, n] : c.Report.Skipped)
            perClass[why.substr(0, why.find(':'))].Skipped += n;
        for (auto& [s57, k] : perClass)
            report << c.Name << " " << s57 << " " << k.Read << " " << k.Made << " " << k.Skipped << "\n";
    }
    // Closing writes out the buffer before the file gets its final name.
    report.close();
    fs::rename(charts.Root + "/report.txt.tmp", charts.Root + "/report.txt");
    std::ofstream(charts.Root + "/stamp.txt") << Stamp();
}

}  // namespace

std::string SharedS57Dir() { return ZEV_SOURCE_DIR "/../shared/data/s57"; }

const TImportedCharts& ImportedCharts() {
    // Runs once per process; the file lock below covers other processes that use the same folder.
    static TImportedCharts charts = [] {
        TImportedCharts c;
        c.DataDir = SharedS57Dir();
        if (!fs::exists(c.DataDir + "/US5MD1MC/US5MD1MC.000"))
            return c;
        c.Available = true;
        // One cache per test program, kept beside it in the build tree: builds of other
        // worktrees must not share it, and it goes away with the build.
        std::error_code error;
        fs::path program = fs::read_symlink("/proc/self/exe", error);
        c.Root = (program.parent_path() / (program.filename().string() + ".imported-charts")).string();
        std::string lockPath = c.Root + ".lock";
        // The lock file lies beside the folder and not in it, because Import deletes the folder.
        // If it cannot be opened, the work goes on without a lock.
        int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lock >= 0)
            ::flock(lock, LOCK_EX);
        // Read only once the lock is held, so a process that waited sees the stamp of the import
        // just finished and does not repeat it.
        std::ifstream stampFile(c.Root + "/stamp.txt");
        std::string stamp((std::istreambuf_iterator<char>(stampFile)), std::istreambuf_iterator<char>());
        if (stamp != Stamp())
            Import(c);
        Load(c);
        // Closing the descriptor releases the lock, after the report has been read.
        if (lock >= 0)
            ::close(lock);
        return c;
    }();
    return charts;
}
