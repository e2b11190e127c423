/*
 * Creates logical fonts and realises them on demand. Both creation calls end in
 * CreateFontIndirect, which stores a copy of the LOGFONT behind a handle without looking for a
 * face. Instance later asks FontMapper for one, builds it for the device height and keeps it in
 * the object's small cache.
 */
#include "platform/win32/gdi/Fonts.h"

#include "platform/win32/gdi/FontInstance.h"
#include "platform/win32/gdi/FontMapper.h"
#include "platform/win32/gdi/SymbolFont.h"
#include "platform/win32/kernel/LastError.h"

#include <cstring>

HFONT CreateFontIndirect(const LOGFONTA* logFont) {
    if (!logFont) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LOGFONTA lf = *logFont;
    // The caller's array may fill all 32 bytes without a terminator, and later readers treat it as
    // a C string.
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return InsertGdiObject<HFONT>(std::make_shared<FontObject>(lf));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Flags are reduced to 0 or 1 before narrowing, as a bare cast to BYTE would turn 256 into 0.
    lf.lfItalic = static_cast<BYTE>(italic ? 1 : 0);
    lf.lfUnderline = static_cast<BYTE>(underline ? 1 : 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut ? 1 : 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

std::shared_ptr<const FontInstance> FontObject::Instance(int deviceHeight) const {
    // Held through mapping and loading, so a second thread asking for the same height waits and
    // then finds the finished instance.
    std::lock_guard guard(m_lock);
    for (const auto& [height, instance] : m_instances)
        if (height == deviceHeight)
            return instance;
    FontChoice choice = FontMapper::Instance().Map(m_logFont);
    std::shared_ptr<const FontInstance> instance;
    if (choice.symbolFont) {
        instance = choice.symbolFont->Realize(m_logFont, deviceHeight);
    } else {
        auto loaded = FontInstance::FromFile(choice.face, m_logFont, deviceHeight);
        if (loaded) {
            instance = loaded.ReleaseValue();
        } else {
            // The chosen file failed (removed or damaged): the default face, else no glyphs.
            LOGFONTA fallback = m_logFont;
            // Only the face name changes, so weight, slant and pitch still guide the mapper.
            // strncpy fills the rest with zeros, which leaves no tail of a longer old name.
            std::strncpy(fallback.lfFaceName, "Liberation Sans", LF_FACESIZE - 1);
            FontChoice second = FontMapper::Instance().Map(fallback);
            auto retry = FontInstance::FromFile(second.face, m_logFont, deviceHeight);
            if (retry)
                instance = retry.ReleaseValue();
            else
                instance = FontInstance::Empty(m_logFont, deviceHeight);
        }
    }
    // A font keeps a few sizes (one per mapping it was used with).
    if (m_instances.size() >= 8)
        m_instances.erase(m_instances.begin());
    // New entries go to the back, so the one erased at the front is the oldest made, not the least
    // used. Callers still holding it keep it alive through their shared pointer.
    m_instances.emplace_back(deviceHeight, instance);
    return instance;
}
