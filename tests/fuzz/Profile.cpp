// INI profiles and the readers of the settings files. The bytes are a settings file: the parser
// lists every key with a value; the profile functions read it with small buffers; the main
// settings, the vessel shape, a logbook index and the NMEA talkers read it; a key written then
// reads back, and every other key keeps its value.
#include "platform/win32/kernel/Profile.h"
#include "platform/win32/kernel/ProfileFile.h"
#include "src/MainSettings.h"
#include "src/VesselShape.h"
#include "src/log/LogIndex.h"
#include "src/navigation/NmeaNaviThread.h"
#include "tests/fuzz/FuzzInputs.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

const TempDirectory& Scratch() {
    static TempDirectory dir;
    return dir;
}

std::vector<TFuzzInput> Seeds() {
    std::vector<TFuzzInput> seeds;
    for (const char* name : {"VIZARUDUZA.INI", "VESSEL.INI", "NAVI.INI", "NMEA.INI", "ECPALETT.INI"}) {
        std::ifstream in(std::string(ZEV_SOURCE_DIR "/data/") + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        seeds.push_back({name, text.str()});
    }
    for (const char* name : {"classic.ini", "lf.ini"})
        seeds.push_back({name, ReadFixture(name)});
    // A logbook index as the logbook writes it.
    const std::string index = Scratch() / "seed.ini";
    int number = 0;
    if (!AddLogIndexFile(index, "C:\\LOG\\20260101.LBK", "20260101 0800", "first watch", &number) ||
        !AddLogIndexFile(index, "C:\\LOG\\20260102.LBK", "20260102 0800", "", &number))
        std::abort();
    seeds.push_back({"logindex.ini", Scratch().Read("seed.ini")});
    return seeds;
}
ZEV_FUZZ_SEEDS(Seeds);

using Values = std::map<std::pair<std::string, std::string>, std::string>;

// Every key's value under its first-spelled section and key names, upper-cased as the lookups are.
Values AllValues(const ProfileFile& file) {
    Values values;
    for (const std::string& section : file.SectionNames())
        for (const std::string& key : file.KeyNames(section)) {
            auto value = file.Value(section, key);
            if (!value)
                std::abort(); // a listed key has a value
            std::string s = section, k = key;
            for (char& c : s)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            for (char& c : k)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            values.emplace(std::pair{s, k}, *value);
        }
    return values;
}

void ReadThroughTheApi(const char* path, const ProfileFile& file) {
    char small[8], list[64];
    (void)GetPrivateProfileString(nullptr, nullptr, "", list, sizeof list, path);
    for (const std::string& section : file.SectionNames()) {
        (void)GetPrivateProfileString(section.c_str(), nullptr, "", list, sizeof list, path);
        (void)GetPrivateProfileSection(section.c_str(), list, sizeof list, path);
        for (const std::string& key : file.KeyNames(section)) {
            const DWORD n = GetPrivateProfileString(section.c_str(), key.c_str(), "default", small, sizeof small, path);
            if (n >= sizeof small || std::strlen(small) > n)
                std::abort(); // a value may hold NUL bytes

            (void)GetPrivateProfileInt(section.c_str(), key.c_str(), -1, path);
        }
    }
}

void ReadSettings(const std::string& path, const ProfileFile& file) {
    const TMainSettings main = ReadMainSettings(path.c_str());
    for (const char* text : {main.SmallFont, main.RoutesPath, main.Pv50Root, main.LogArchive, main.DictionaryFile})
        if (std::strlen(text) >= 256)
            std::abort();
    TVesselShape shape = ReadVesselShape(path.c_str());
    BuildVesselOutline(shape);
    for (const TVesselOutlinePoint& p : shape.Outline)
        if (!std::isfinite(p.distM) || !std::isfinite(p.angleRad))
            std::abort();
    const int files = LogIndexFileCount(path);
    for (int n = 1; n <= files && n <= 64; ++n)
        (void)LogIndexFile(path, n);
    (void)LogIndexRemark(path);
    for (const std::string& key : file.KeyNames("TALKERS"))
        (void)NVS::ParseTalkerEntry(key.c_str(), file.Value("TALKERS", key)->c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ProfileFile file = ProfileFile::Parse(text);
    Values before = AllValues(file);

    const std::string path = Scratch() / "fuzz.ini";
    Scratch().Write("fuzz.ini", text);
    ReadThroughTheApi(path.c_str(), file);
    ReadSettings(path, file);

    // What an edit writes reads back; the other keys keep their values.
    if (!WritePrivateProfileString("Fuzz", "Key", "value", path.c_str()))
        std::abort();
    char value[16];
    if (GetPrivateProfileString("fuzz", "key", "", value, sizeof value, path.c_str()) != 5 ||
        std::strcmp(value, "value") != 0)
        std::abort();
    Values after = AllValues(ProfileFile::Parse(Scratch().Read("fuzz.ini")));
    before[{"FUZZ", "KEY"}] = "value";
    if (after != before)
        std::abort();
    return 0;
}
