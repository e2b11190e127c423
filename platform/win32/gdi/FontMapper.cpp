#include "platform/win32/gdi/FontMapper.h"

#include "platform/win32/gdi/SymbolFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

struct Substitute {
    const char* classic;
    const char* installed;
    bool fixed;
    BYTE family;
    GlyphRendering rendering;
};

// The proportional classic faces keep their metric-compatible substitutes, so that texts measure
// as they did, drawn under the coverage rule: with the half-covered rule the 3 and the 8 of
// Liberation Sans at 9 to 11 pixels differ by three pixels only. The fixed faces take Go Mono,
// whose zero is slashed: Liberation Mono's dotted zero fills up into an 8 at 10 pixels. Its
// own hinting closes the counters of small digits, the auto-hinter keeps them open.
constexpr GlyphRendering kSans = GlyphRendering::kCoverage;
constexpr GlyphRendering kMono = GlyphRendering::kAutohintMonochrome;
constexpr Substitute kSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans", false, FF_SWISS, kSans},
    {"MS Shell Dlg", "Liberation Sans", false, FF_SWISS, kSans},
    {"Arial", "Liberation Sans", false, FF_SWISS, kSans},
    {"Helvetica", "Liberation Sans", false, FF_SWISS, kSans},
    {"Small Fonts", "Liberation Sans", false, FF_SWISS, kSans},
    {"System", "Liberation Sans", false, FF_SWISS, kSans},
    {"Times New Roman", "Liberation Serif", false, FF_ROMAN, GlyphRendering::kMonochrome},
    {"MS Serif", "Liberation Serif", false, FF_ROMAN, GlyphRendering::kMonochrome},
    {"Times", "Liberation Serif", false, FF_ROMAN, GlyphRendering::kMonochrome},
    {"Courier New", "Go Mono", true, FF_MODERN, kMono},
    {"Courier", "Go Mono", true, FF_MODERN, kMono},
    {"Terminal", "DejaVu Sans Mono", true, FF_MODERN, GlyphRendering::kMonochrome},
    {"Fixedsys", "DejaVu Sans Mono", true, FF_MODERN, GlyphRendering::kMonochrome},
};

const Substitute* FindSubstitute(const std::string& face) {
    for (const Substitute& s : kSubstitutes)
        if (SameName(face, s.classic))
            return &s;
    return nullptr;
}

const char* GenericFamily(const LOGFONTA& lf) {
    BYTE family = lf.lfPitchAndFamily & 0xF0;
    if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN)
        return "monospace";
    if (family == FF_ROMAN)
        return "serif";
    return "sans-serif";
}

std::string FileOf(FcPattern* p, int& index) {
    FcChar8* file = nullptr;
    index = 0;
    if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch || !file)
        return {};
    FcPatternGetInteger(p, FC_INDEX, 0, &index);
    return reinterpret_cast<const char*>(file);
}

} // namespace

const char* ClassicSubstitute(const char* face) {
    const Substitute* s = FindSubstitute(face);
    return s ? s->installed : nullptr;
}

FontMapper& FontMapper::Instance() {
    static FontMapper* mapper = new FontMapper;
    return *mapper;
}

FontChoice FontMapper::Map(const LOGFONTA& lf) {
    std::lock_guard guard(m_lock);
    return MapLocked(lf);
}

FontChoice FontMapper::MapLocked(const LOGFONTA& lf) {
    std::string requested(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    const bool wantBold = lf.lfWeight >= FW_SEMIBOLD;
    const bool wantItalic = lf.lfItalic != 0;
    // Added fonts: the best style match of the family.
    const Added* best = nullptr;
    int bestScore = -1;
    for (const Added& a : m_added) {
        if (!SameName(a.family, requested))
            continue;
        int score = (a.bold == wantBold ? 2 : 0) + (a.italic == wantItalic ? 1 : 0);
        if (score > bestScore) {
            best = &a;
            bestScore = score;
        }
    }
    FontChoice choice;
    if (best) {
        choice.symbolFont = best->symbol;
        choice.face = {best->path, best->faceIndex, best->family, wantBold && !best->bold, wantItalic && !best->italic};
        return choice;
    }
    const Substitute* classic = FindSubstitute(requested);
    const char* substitute = classic ? classic->installed : nullptr;
    // System is the bold face of the classic desktop whatever weight is asked for.
    const bool systemFace = SameName(requested, "System");
    const bool bold = wantBold || systemFace;
    std::string family = substitute ? substitute : requested;

    FcInit();
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(GenericFamily(lf)));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, wantItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match) {
        int index = 0;
        choice.face.file = FileOf(match, index);
        choice.face.faceIndex = index;
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        choice.face.syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
        choice.face.syntheticItalic = wantItalic && slant == FC_SLANT_ROMAN;
        FcChar8* matchedFamily = nullptr;
        std::string matched;
        if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch && matchedFamily)
            matched = reinterpret_cast<const char*>(matchedFamily);
        // The face keeps the name asked for when it is a classic one or installed as asked.
        choice.face.faceName = (substitute || SameName(matched, requested)) && !requested.empty() ? requested : matched;
        // The rendering suits the substitute, not whatever fontconfig fell back to without it.
        if (classic && SameName(matched, classic->installed))
            choice.face.rendering = classic->rendering;
        FcPatternDestroy(match);
    }
    return choice;
}

int FontMapper::AddFontFile(const std::string& path) {
    std::lock_guard guard(m_lock);
    if (path.empty())
        return 0;
    for (const Added& a : m_added)
        if (a.path == path)
            return 1;
    // Our symbol fonts are text files with their own signature.
    if (SymbolFont::LooksLikeSymbolFont(path)) {
        auto font = SymbolFont::Load(path);
        if (!font)
            return 0;
        Added a;
        a.path = path;
        a.family = font.Value()->Family();
        a.symbol = font.ReleaseValue();
        m_added.push_back(std::move(a));
        return 1;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return 0;
    int added = 0;
    FT_Long faces = 1;
    for (FT_Long i = 0; i < faces; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), i, &face) != 0)
            break;
        faces = face->num_faces;
        if (FT_IS_SCALABLE(face) && face->family_name) {
            Added a;
            a.path = path;
            a.family = face->family_name;
            a.faceIndex = static_cast<int>(i);
            a.bold = face->style_flags & FT_STYLE_FLAG_BOLD;
            a.italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
            a.fixedPitch = FT_IS_FIXED_WIDTH(face);
            m_added.push_back(std::move(a));
            ++added;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return added;
}

bool FontMapper::RemoveFontFile(const std::string& path) {
    std::lock_guard guard(m_lock);
    auto before = m_added.size();
    std::erase_if(m_added, [&](const Added& a) { return a.path == path; });
    return m_added.size() != before;
}

std::vector<FamilyInfo> FontMapper::Families() {
    std::lock_guard guard(m_lock);
    std::vector<FamilyInfo> out;
    auto add = [&](const std::string& name, bool trueType, bool fixed, BYTE family) {
        for (const FamilyInfo& f : out)
            if (SameName(f.name, name))
                return;
        out.push_back({name, trueType, fixed, family});
    };
    for (const Added& a : m_added)
        add(a.family, !a.symbol, a.fixedPitch, a.fixedPitch ? FF_MODERN : FF_DONTCARE);
    for (const Substitute& s : kSubstitutes)
        add(s.classic, true, s.fixed, s.family);
    FcInit();
    // The configuration's own font set: nothing to allocate or free.
    if (FcFontSet* set = FcConfigGetFonts(nullptr, FcSetSystem)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            FcBool scalable = FcFalse;
            int spacing = FC_PROPORTIONAL;
            FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable);
            FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
            if (scalable && FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
                add(reinterpret_cast<const char*>(family), true, spacing == FC_MONO, spacing == FC_MONO ? FF_MODERN : FF_DONTCARE);
        }
    }
    return out;
}

#if defined(__SANITIZE_ADDRESS__)
#define ZEV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) // clang's spelling
#define ZEV_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(ZEV_ADDRESS_SANITIZER)
// fontconfig 2.14 leaks a few hundred bytes once while it loads its configuration; that is
// not ours to fix, and the leak checker would otherwise fail every program that uses fonts.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
