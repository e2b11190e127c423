/*
 * Turns the Win32 calls that install, remove and list fonts into calls on the shared FontMapper.
 * Paths are rewritten to forward slashes before the mapper sees them, so adding and removing a
 * file agree on its spelling. The listing calls all end in one loop, which hands the caller's
 * callback a description of each matching family. The sizes in that description are fixed values,
 * not measurements of the face.
 */
#include "platform/win32/gdi/FontResources.h"

#include "platform/win32/gdi/DeviceContextObject.h"
#include "platform/win32/gdi/FontInstance.h"
#include "platform/win32/gdi/FontMapper.h"
#include "platform/win32/kernel/LastError.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

std::string LocalPath(LPCSTR file) {
    std::string path = file;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Equal only when both names end together: "Arial" against "Arial Black" stops at the terminator
// against a space and gives false. The casts matter because tolower is undefined for negative char
// values.
bool SameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// Returns the last callback's result, which is 0 when the callback stopped the listing. When no
// family matches, the callback never runs and the result stays 1.
int Enumerate(const char* family, FONTENUMPROCA proc, LPARAM lParam) {
    int result = 1;
    for (const FamilyInfo& f : FontMapper::Instance().Families()) {
        // An empty name lists everything, just as null does. EnumFontFamiliesEx relies on this,
        // since it passes an array that can be empty but never null.
        if (family && *family && !SameName(family, f.name.c_str()))
            continue;
        ENUMLOGFONTA elf{};
        // The structure starts zeroed and the copy stops one byte short, so a longer name is cut
        // to 31 characters and stays terminated.
        std::strncpy(elf.elfLogFont.lfFaceName, f.name.c_str(), LF_FACESIZE - 1);
        elf.elfLogFont.lfHeight = 16;
        elf.elfLogFont.lfWeight = FW_NORMAL;
        elf.elfLogFont.lfCharSet = ANSI_CHARSET;
        elf.elfLogFont.lfOutPrecision = OUT_STROKE_PRECIS;
        elf.elfLogFont.lfClipPrecision = CLIP_STROKE_PRECIS;
        elf.elfLogFont.lfQuality = DRAFT_QUALITY;
        elf.elfLogFont.lfPitchAndFamily = static_cast<BYTE>((f.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH) | f.family);
        std::strncpy(reinterpret_cast<char*>(elf.elfFullName), f.name.c_str(), LF_FULLFACESIZE - 1);
        std::strncpy(reinterpret_cast<char*>(elf.elfStyle), "Regular", LF_FACESIZE - 1);
        NEWTEXTMETRICA ntm{};
        ntm.tm.tmHeight = 16;
        ntm.tm.tmWeight = FW_NORMAL;
        ntm.tm.tmCharSet = ANSI_CHARSET;
        // The pitch bit is inverted here, unlike in lfPitchAndFamily above. A variable-pitch
        // TrueType face of FF_SWISS gives 0x01 | 0x02 | 0x04 | 0x20 = 0x27, a fixed-pitch one of
        // FF_MODERN 0x36.
        ntm.tm.tmPitchAndFamily = static_cast<BYTE>((f.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR |
                                                    (f.trueType ? TMPF_TRUETYPE : 0) | f.family);
        ntm.ntmSizeEM = 2048;
        result = proc(&elf.elfLogFont, &ntm.tm, f.trueType ? TRUETYPE_FONTTYPE : 0, lParam);
        if (result == 0)
            break;
    }
    return result;
}

} // namespace

int AddFontResourceEx(LPCSTR file, DWORD, void*) {
    if (!file || !*file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int added = FontMapper::Instance().AddFontFile(LocalPath(file));
    // A file that exists but is no font also adds 0 faces, so it gets this error too.
    if (added == 0)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return added;
}

int AddFontResource(LPCSTR file) { return AddFontResourceEx(file, 0, nullptr); }

BOOL RemoveFontResourceEx(LPCSTR file, DWORD, void*) {
    if (!file)
        return FALSE;
    return FontMapper::Instance().RemoveFontFile(LocalPath(file)) ? TRUE : FALSE;
}

BOOL RemoveFontResource(LPCSTR file) { return RemoveFontResourceEx(file, 0, nullptr); }

int EnumFontFamilies(HDC hdc, LPCSTR family, FONTENUMPROCA proc, LPARAM lParam) {
    if (!LookupDc(hdc) || !proc)
        return 0;
    return Enumerate(family, proc, lParam);
}

int EnumFontFamiliesEx(HDC hdc, LOGFONTA* logFont, FONTENUMPROCA proc, LPARAM lParam, DWORD) {
    if (!LookupDc(hdc) || !proc || !logFont)
        return 0;
    return Enumerate(logFont->lfFaceName, proc, lParam);
}

int EnumFonts(HDC hdc, LPCSTR face, FONTENUMPROCA proc, LPARAM lParam) { return EnumFontFamilies(hdc, face, proc, lParam); }
