// The font mapper: which installed face a LOGFONT gets.
//
// Order: a face added with AddFontResource (by its family name, case-insensitive); then the
// classic faces on their substitutes (MS Sans Serif, Arial, Helvetica, System on Liberation
// Sans; Times New Roman, MS Serif on Liberation Serif; Courier, Courier New on Go Mono, of the
// same advance; Terminal, Fixedsys on DejaVu Sans Mono), each with the glyph rendering under
// which its small digits stay apart (FontMapper.cpp); then fontconfig, asked for
// the face with the generic family of the LOGFONT's pitch and family as its fallback, so an
// unknown face still gets a sensible one. A bold or italic request that the chosen file lacks
// is synthesised.
//
// Threads: all calls are serialised by one lock; they run only when a font is realised.
#pragma once

#include "platform/win32/gdi/FontInstance.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SymbolFont;

struct FontChoice {
    std::shared_ptr<const SymbolFont> symbolFont; // set for our vector symbol fonts
    FontDescription face;                         // otherwise, the TrueType face
};

struct FamilyInfo {
    std::string name;
    bool trueType = true;
    bool fixedPitch = false;
    BYTE family = FF_DONTCARE;
};

class FontMapper {
public:
    static FontMapper& Instance();

    FontChoice Map(const LOGFONTA& logFont);
    // AddFontResource: the number of faces added from the file (0 when it is no font).
    int AddFontFile(const std::string& path);
    // RemoveFontResource: false when the file was not added.
    bool RemoveFontFile(const std::string& path);
    // Every family a program can ask for by name, each once.
    std::vector<FamilyInfo> Families();

private:
    struct Added {
        std::string path;
        std::string family;
        int faceIndex = 0;
        bool bold = false;
        bool italic = false;
        bool fixedPitch = false;
        std::shared_ptr<const SymbolFont> symbol;
    };
    FontChoice MapLocked(const LOGFONTA& logFont);

    std::mutex m_lock;
    std::vector<Added> m_added;
};

// The installed family a classic face name stands for, or null.
const char* ClassicSubstitute(const char* face);
