// A node of the object tree the object information dialog shows: its label in the tree, the
// attribute text shown when it is selected, and the picture key naming its section of
// PICTURES.INF. A node owns its children, kept in the order they were added.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TGdbObject;

class TObjInfo {
public:
    // The attribute whose text value names the object's picture key.
    static constexpr std::uint32_t kPictureKeyAttribute = 87;

    // Each text that is given is copied; a null text stays absent.
    TObjInfo(const char* name = nullptr, const char* text = nullptr, const char* pictureKey = nullptr);
    TObjInfo(const TObjInfo&) = delete;
    TObjInfo& operator=(const TObjInfo&) = delete;
    ~TObjInfo();

    // Builds the text from the object's attributes in their order, one "Label : value" line
    // each, each line ended by "\r\n"; an attribute without a value gives no line. The first
    // attribute 87 with a text also sets the picture key, when it was absent. An object without
    // attributes or without a printed description leaves the node unchanged.
    void SetAttributeText(const TGdbObject& object);

    // Takes the child over and returns it.
    TObjInfo& Add(std::unique_ptr<TObjInfo> child);

    const std::optional<std::string>& Name() const { return m_name; }
    const std::optional<std::string>& Text() const { return m_text; }
    const std::optional<std::string>& PictureKey() const { return m_pictureKey; }
    const std::vector<std::unique_ptr<TObjInfo>>& Children() const { return m_children; }

private:
    std::optional<std::string> m_name;
    std::optional<std::string> m_text;
    std::optional<std::string> m_pictureKey;
    std::vector<std::unique_ptr<TObjInfo>> m_children;
};
