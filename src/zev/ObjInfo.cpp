/*
 * Turns a chart object's attributes into plain text for a node of an owned tree. A node starts
 * with the texts its caller gives, gains children through Add, and SetAttributeText may then
 * replace its text and fill in a missing picture key. Both steps leave the name alone.
 */
#include "src/zev/ObjInfo.h"

#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"
#include "src/safety/DangerTexts.h"
#include "src/zev/ObjectInfoChartValues.h"

namespace {

std::optional<std::string> Copied(const char* text) {
    // Null and "" stay distinct: an empty picture key counts as present and keeps attribute 87
    // from setting one.
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

void AppendLine(std::string& text, const std::string& label, const std::string& value) {
    if (value.empty())
        return;
    text += label;
    if (!label.empty())
        text += " : ";
    text += value;
    text += "\r\n";
}

} // namespace

TObjInfo::TObjInfo(const char* name, const char* text, const char* pictureKey)
    : m_name(Copied(name)), m_text(Copied(text)), m_pictureKey(Copied(pictureKey)) {}

TObjInfo::~TObjInfo() = default;

TObjInfo& TObjInfo::Add(std::unique_ptr<TObjInfo> child) {
    m_children.push_back(std::move(child));
    // The child must not be null, since it is dereferenced here. The reference survives later
    // calls, because a growing vector moves the pointers and not the nodes.
    return *m_children.back();
}

void TObjInfo::SetAttributeText(const TGdbObject& object) {
    const TGdbAttribute* attribute = object.FirstAttr();
    if (attribute == nullptr || !HasPrintedDescription(object))
        return;
    // Built as it grows: a printed length taken beforehand does not hold the separators.
    std::string text;
    for (; attribute != nullptr; attribute = object.NextAttr()) {
        // Once a key is set, a further attribute 87 is printed like the others.
        if (attribute->GetCode() == kPictureKeyAttribute && !m_pictureKey) {
            const char* key = RawText(attribute);
            if (key == nullptr || *key == '\0')
                continue;
            m_pictureKey = key;
            AppendLine(text, LabelText(*attribute), key);
            continue;
        }
        AppendLine(text, LabelText(*attribute), ValueText(*attribute));
    }
    // Assigned only after the walk, so the old text is replaced as a whole, even by an empty one.
    m_text = std::move(text);
}
