#include "engine/tide/TcdFile.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <signal.h>
#include <sys/wait.h>
#include <tcd.h>
#include <thread>
#include <unistd.h>

namespace tide {

namespace {

// Guards every libtcd call and s_open. Never destroyed: tide data still loaded at exit are
// closed by a static destructor that may run after this file's statics are gone.
std::mutex& libtcdLock() {
    static auto* lock = new std::mutex;
    return *lock;
}
bool s_open = false;

// Every TCD file starts with its ASCII header; libtcd is not handed anything else.
constexpr char kTcdSignature[] = "[VERSION]";

bool hasTcdSignature(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char head[sizeof kTcdSignature - 1] = {};
    return file.read(head, sizeof head) && std::memcmp(head, kTcdSignature, sizeof head) == 0;
}

// libtcd reads each entry of the file's tables of names as a string of its table's width and
// takes it to end there; past an entry without its zero byte it reads on into the heap (in the
// process that checks the file, then in this one), so such a file is refused before libtcd sees
// it. The tables follow the ASCII header and its 4-byte checksum, laid out as libtcd writes them:
// the two unit tables one entry per type, then restrictions, time zones, countries, datums and
// legal notices with room for 2^BITS entries each (read up to the entry "__END__"), then one
// name per constituent. A header that lacks one of the figures is left to libtcd and the check.
ErrorOr<void> checkNameTables(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr char kHeaderEnd[] = "[END OF ASCII HEADER DATA]";
    const std::size_t headerEnd = bytes.find(kHeaderEnd);
    if (headerEnd == std::string::npos)
        return Ok{}; // libtcd refuses it
    // Each "[KEY] = value" line; a key given twice counts as libtcd counts it, the last time.
    std::map<std::string, std::uint64_t> figures;
    for (std::size_t line = 0; line < headerEnd;) {
        std::size_t next = bytes.find('\n', line);
        if (next == std::string::npos || next > headerEnd)
            next = headerEnd;
        const std::string text = bytes.substr(line, next - line);
        const std::size_t open = text.find('['), close = text.find(']'), equals = text.find('=');
        if (open != std::string::npos && close != std::string::npos && equals != std::string::npos &&
            open < close && close < equals)
            figures[text.substr(open + 1, close - open - 1)] =
                std::strtoull(text.c_str() + equals + 1, nullptr, 10);
        line = next + 1;
    }
    struct Table {
        const char* prefix; // of its figures in the header
        const char* count;  // the figure giving its entries; none: 2^BITS, up to "__END__"
        const char* entry;  // as said, one and many
        const char* entries;
    };
    const Table tables[] = {
        {"LEVEL UNIT", "LEVEL UNIT TYPES", "level unit", "level units"},
        {"DIRECTION UNIT", "DIRECTION UNIT TYPES", "direction unit", "direction units"},
        {"RESTRICTION", nullptr, "restriction", "restrictions"},
        {"TZFILE", nullptr, "time zone name", "time zone names"},
        {"COUNTRY", nullptr, "country", "countries"},
        {"DATUM", nullptr, "datum", "datums"},
        {"LEGALESE", nullptr, "legal notice", "legal notices"},
        {"CONSTITUENT", "CONSTITUENTS", "constituent name", "constituent names"},
    };
    auto figure = [&figures](const std::string& key) -> const std::uint64_t* {
        const auto found = figures.find(key);
        return found == figures.end() ? nullptr : &found->second;
    };
    const std::uint64_t* headerSize = figure("HEADER SIZE");
    if (!headerSize)
        return Ok{};
    std::uint64_t at = *headerSize + 4;
    for (const Table& table : tables) {
        const std::uint64_t* width = figure(std::string(table.prefix) + " SIZE");
        const std::uint64_t* count =
            table.count ? figure(table.count) : figure(std::string(table.prefix) + " BITS");
        if (!width || !count)
            return Ok{};
        if (!table.count && *count > 31)
            return Error("tide data file " + path + ": damaged (room for 2^" + std::to_string(*count) + " " +
                         table.entries + ")");
        const std::uint64_t entries = table.count ? *count : std::uint64_t{1} << *count;
        // Every table lies whole within the file (whose size bounds the figures below).
        if (*width > bytes.size() || entries > bytes.size() || at > bytes.size() ||
            entries * *width > bytes.size() - at)
            return Error("tide data file " + path + ": damaged (the " + table.entries +
                         " run past the end of the file)");
        for (std::uint64_t i = 0; i < entries; ++i) {
            const char* entry = bytes.data() + at + i * *width;
            if (std::memchr(entry, '\0', *width) == nullptr)
                return Error("tide data file " + path + ": damaged (" + table.entry + " " +
                             std::to_string(i) + " does not end within its " + std::to_string(*width) +
                             " bytes)");
            if (!table.count && std::strcmp(entry, "__END__") == 0)
                break;
        }
        at += entries * *width;
    }
    return Ok{};
}

// Reading the whole Debian file takes about 30 ms, ten times that in sanitizer builds.
constexpr auto kLongestCheck = std::chrono::seconds(20);

// libtcd stops the process (assert, exit) on a damaged file. So a child process reads the whole file
// first, the same way this class does; only a file the child read to its end is opened here. The
// child calls nothing but libtcd (malloc and stdio, which glibc keeps usable in the child of a
// process with threads) and leaves with _exit.
ErrorOr<void> checkWholeFileInChild(const std::string& path) {
    const pid_t child = fork();
    if (child < 0)
        return Error("tide data file " + path + ": cannot start the process that checks it (" +
                     std::strerror(errno) + ")");
    if (child == 0) {
        // This copy of the program must end the way libtcd ends it and run nothing else of the
        // program: its crash handlers reset (an assert's abort would run them), and an exit
        // handler registered last, which runs first and leaves at once (libtcd calls exit() on
        // some damage, which would run the program's exit handlers and static destructors:
        // folders removed, files and stdio buffers flushed twice).
        for (int fatal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
            signal(fatal, SIG_DFL);
        std::atexit([] { _exit(1); });
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            dup2(devNull, STDERR_FILENO);
        std::string pathCopy = path;
        if (!open_tide_db(pathCopy.data()))
            _exit(1);
        const DB_HEADER_PUBLIC header = get_tide_db_header();
        if (header.constituents > MAX_CONSTITUENTS)
            _exit(1);
        for (std::uint32_t i = 0; i < header.constituents; ++i) {
            get_constituent(static_cast<std::int32_t>(i));
            get_speed(static_cast<std::int32_t>(i));
            get_node_factors(static_cast<std::int32_t>(i));
            get_equilibriums(static_cast<std::int32_t>(i));
        }
        static TIDE_RECORD record;
        for (std::uint32_t i = 0; i < header.number_of_records; ++i) {
            if (read_tide_record(static_cast<std::int32_t>(i), &record) < 0)
                _exit(1);
            get_tzfile(record.header.tzfile);
            get_level_units(record.level_units);
        }
        _exit(0);
    }
    // A damaged header can also send libtcd into a very long loop.
    const auto deadline = std::chrono::steady_clock::now() + kLongestCheck;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (done < 0 && errno != EINTR)
            return Error("tide data file " + path + ": the check of the file was lost (" +
                         std::strerror(errno) + ")");
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return Error("tide data file " + path + ": damaged (libtcd did not finish reading it)");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Error("tide data file " + path + ": damaged (libtcd cannot read all of it)");
    return Ok{};
}

// Centimetres per level unit; 0 for units that are not heights.
double centimetresPerUnit(int levelUnits) {
    const std::string units = get_level_units(levelUnits);
    if (units == "feet")
        return 30.48;
    if (units == "meters")
        return 100.0;
    return 0;
}

// libtcd keeps time offsets as hours * 100 + minutes, with the sign on the whole.
double offsetMinutes(std::int32_t hhmm) {
    const std::int32_t magnitude = hhmm < 0 ? -hhmm : hhmm;
    const double minutes = magnitude / 100 * 60 + magnitude % 100;
    return hhmm < 0 ? -minutes : minutes;
}

// A zero multiplier in the file means that none is given.
double factorOrOne(float factor) {
    return factor == 0.0f ? 1.0 : factor;
}

std::string recordText(const std::string& path, std::int32_t record) {
    return "tide data file " + path + ", record " + std::to_string(record);
}

} // namespace

TcdFile::TcdFile(std::string path, std::int32_t recordCount)
    : m_path(std::move(path)), m_recordCount(recordCount) {}

ErrorOr<std::unique_ptr<TcdFile>> TcdFile::open(const std::string& path) {
    if (!hasTcdSignature(path))
        return Error("tide data file " + path + ": missing, unreadable or not a TCD file");
    if (auto names = checkNameTables(path); !names)
        return names.GetError();
    // The lock is held across the fork too, so that no thread is inside libtcd when the child
    // gets its copy of libtcd's state.
    std::lock_guard lock(libtcdLock());
    if (s_open)
        return Error("tide data file " + path + ": another tide data file is open");
    if (auto checked = checkWholeFileInChild(path); !checked)
        return checked.GetError();
    std::string pathCopy = path; // libtcd takes a mutable string
    if (!open_tide_db(pathCopy.data()))
        return Error("tide data file " + path + ": libtcd cannot read it");
    const DB_HEADER_PUBLIC header = get_tide_db_header();
    if (header.number_of_years == 0 || header.number_of_years > 10000 || header.constituents == 0 ||
        header.constituents > MAX_CONSTITUENTS || header.number_of_records > 1000000) {
        close_tide_db();
        return Error("tide data file " + path + ": header gives impossible counts");
    }
    const int yearCount = static_cast<int>(header.number_of_years);
    std::vector<ConstituentTable::Constituent> constituents(header.constituents);
    for (std::uint32_t i = 0; i < header.constituents; ++i) {
        auto& constituent = constituents[i];
        const auto index = static_cast<std::int32_t>(i);
        constituent.name = get_constituent(index);
        constituent.speedDegPerH = get_speed(index);
        const float* factors = get_node_factors(index);
        constituent.nodeFactors.assign(factors, factors + yearCount);
        const float* arguments = get_equilibriums(index);
        constituent.equilibriumDeg.assign(arguments, arguments + yearCount);
        bool finite = std::isfinite(constituent.speedDegPerH);
        for (int year = 0; year < yearCount; ++year)
            finite = finite && std::isfinite(factors[year]) && std::isfinite(arguments[year]);
        if (!finite) {
            close_tide_db();
            return Error("tide data file " + path + ": constituent " + constituent.name +
                         " has a speed, node factor or equilibrium argument that is not a number");
        }
    }
    s_open = true;
    std::unique_ptr<TcdFile> file(new TcdFile(path, static_cast<std::int32_t>(header.number_of_records)));
    file->m_constituents =
        std::make_shared<const ConstituentTable>(header.start_year, yearCount, std::move(constituents));
    return file;
}

TcdFile::~TcdFile() {
    std::lock_guard lock(libtcdLock());
    close_tide_db();
    s_open = false;
}

std::vector<TcdStation> TcdFile::readStations(std::vector<std::string>& log) const {
    std::vector<TcdStation> stations;
    stations.reserve(m_recordCount);
    auto record = std::make_unique<TIDE_RECORD>();
    std::lock_guard lock(libtcdLock());
    for (std::int32_t i = 0; i < m_recordCount; ++i) {
        if (read_tide_record(i, record.get()) != i) {
            log.push_back(recordText(m_path, i) + ": cannot be read");
            continue;
        }
        const TIDE_STATION_HEADER& header = record->header;
        if (!std::isfinite(header.latitude) || !std::isfinite(header.longitude) ||
            std::fabs(header.latitude) > 90 || std::fabs(header.longitude) > 180) {
            log.push_back(recordText(m_path, i) + ": position out of range");
            continue;
        }
        TcdStation station;
        station.record = i;
        station.isReference = header.record_type == REFERENCE_STATION;
        station.referenceRecord = station.isReference ? -1 : header.reference_station;
        station.isTide = centimetresPerUnit(record->level_units) > 0;
        station.phasesReferToUtc = !station.isReference || record->zone_offset == 0;
        station.latDeg = header.latitude;
        station.lonDeg = header.longitude;
        station.name.assign(header.name, strnlen(header.name, ONELINER_LENGTH));
        station.zoneName = get_tzfile(header.tzfile);
        stations.push_back(std::move(station));
    }
    return stations;
}

ErrorOr<HarmonicConstants> TcdFile::readReferenceConstants(std::int32_t record) const {
    auto data = std::make_unique<TIDE_RECORD>();
    std::lock_guard lock(libtcdLock());
    if (record < 0 || record >= m_recordCount || read_tide_record(record, data.get()) != record)
        return Error(recordText(m_path, record) + ": cannot be read");
    if (data->header.record_type != REFERENCE_STATION)
        return Error(recordText(m_path, record) + ": not a reference station");
    const double cmPerUnit = centimetresPerUnit(data->level_units);
    if (cmPerUnit == 0)
        return Error(recordText(m_path, record) + ": not a station of heights");
    if (data->zone_offset != 0)
        return Error(recordText(m_path, record) + ": phases not referred to UTC");
    HarmonicConstants constants;
    constants.datumCm = data->datum_offset * cmPerUnit;
    if (!std::isfinite(constants.datumCm))
        return Error(recordText(m_path, record) + ": datum offset is not a number");
    const int count = m_constituents->size();
    for (int i = 0; i < count; ++i) {
        const double amplitude = data->amplitude[i];
        const double phase = data->epoch[i];
        if (!std::isfinite(amplitude) || !std::isfinite(phase) || amplitude < 0)
            return Error(recordText(m_path, record) + ": constituent " + m_constituents->name(i) +
                         " has an impossible amplitude or phase");
        if (amplitude > 0)
            constants.terms.push_back({i, amplitude * cmPerUnit, phase});
    }
    return constants;
}

ErrorOr<SubordinateOffsets> TcdFile::readSubordinateOffsets(std::int32_t record) const {
    auto data = std::make_unique<TIDE_RECORD>();
    std::lock_guard lock(libtcdLock());
    if (record < 0 || record >= m_recordCount || read_tide_record(record, data.get()) != record)
        return Error(recordText(m_path, record) + ": cannot be read");
    if (data->header.record_type != SUBORDINATE_STATION)
        return Error(recordText(m_path, record) + ": not a subordinate station");
    const double cmPerUnit = centimetresPerUnit(data->level_units);
    if (cmPerUnit == 0)
        return Error(recordText(m_path, record) + ": not a station of heights");
    SubordinateOffsets offsets;
    offsets.high = {offsetMinutes(data->max_time_add), factorOrOne(data->max_level_multiply),
                    data->max_level_add * cmPerUnit};
    offsets.low = {offsetMinutes(data->min_time_add), factorOrOne(data->min_level_multiply),
                   data->min_level_add * cmPerUnit};
    for (const auto* offset : {&offsets.high, &offsets.low})
        if (!std::isfinite(offset->factor) || !std::isfinite(offset->addCm) || offset->factor <= 0 ||
            std::fabs(offset->timeMin) > 24 * 60)
            return Error(recordText(m_path, record) + ": impossible time or height offsets");
    return offsets;
}

} // namespace tide
