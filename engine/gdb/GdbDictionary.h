// TGdbDictionary: what every geodatabase's dictionary has: a name, the directory its files
// live in, and the presentation library that draws its objects.
#pragma once

#include <string>
#include <string_view>

class TPresLib;

class TGdbDictionary {
public:
    TGdbDictionary(std::string_view name, std::string_view directory) : m_name(name), m_directory(directory) {}
    virtual ~TGdbDictionary() = default;
    TGdbDictionary(const TGdbDictionary&) = delete;
    TGdbDictionary& operator=(const TGdbDictionary&) = delete;

    const std::string& GetName() const { return m_name; }
    const std::string& GetDirectory() const { return m_directory; }

    // The dictionary does not own its presentation; the application deletes both in order.
    void SetPresentation(TPresLib* presentation) { m_presentation = presentation; }
    TPresLib* GetPresentation() const { return m_presentation; }

private:
    std::string m_name;
    std::string m_directory;
    TPresLib* m_presentation = nullptr;
};
