#include "src/safety/CautionMessages.h"

#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"
#include "src/framework/MessageClassRegistration.h"
#include "src/framework/MessageSink.h"
#include "src/safety/DangerObject.h"
#include "src/safety/DangerTexts.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr DWORD kKindFlags = 0x80000010; // normal level, own lifetime, no sound
constexpr DWORD kTimeoutSec = 30;

// Registered by the GUI thread only (the first and the last caution thread); read by the threads.
// Kind 0 is the crossing, kind 1 the approaching text.
TMessageClassRegistration s_cautions;

// Classes whose caution text is their printed name.
constexpr std::uint32_t kNamedClasses[] = {0x17, 0x1b, 0x1d, 0x2a, 0x2b, 0x32, 0x38, 0x39, 0x3f, 0x48, 0x4c,
                                           0x4d, 0x65, 0x6c, 0x7d, 0x94, 0x98, 0x9b, 0xa1, 0xa3, 0xa4, 0xa7};

struct TSymbolText {
    const char* reference; // in upper case
    const char* text;
};
// Chart lines (0xc1) by their symbol reference.
constexpr TSymbolText kChartLineTexts[] = {
    {"II20", "Dredged Area Limit"},
    {"IK1", "Danger line"},
    {"IN1.1", "Maritime limit (phisical obstruction)"},
    {"IN2.1", "Limits of resrticted area"},
    {"IN12.8", "Quarantine anchorage area"},
    {"IN47", "Limits of Exclusive Economic Zone"},
};

// The code of a code attribute (a list gives its first element); false when absent or unread.
bool ReadCode(const TGdbAttribute* attribute, unsigned char& code) {
    return attribute != nullptr && attribute->GetValue(&code, 1, kGdbValueCopy) != 0;
}

// The symbol reference, in upper case; empty when absent.
std::string UpperText(const TGdbAttribute* attribute) {
    if (attribute == nullptr)
        return {};
    std::string text = ValueText(*attribute);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// One text per element of a list attribute whose code is one of `codes`: that element's line of
// the value text. Empty when the attribute is absent, no list, or no element matches.
std::vector<std::string> ListTexts(const TGdbAttribute* attribute, std::initializer_list<unsigned> codes) {
    std::vector<std::string> texts;
    const unsigned char* list = nullptr;
    if (attribute == nullptr ||
        attribute->GetValue(&list, sizeof list, kGdbValueRaw) != static_cast<int>(EGdbValueType::List) ||
        list == nullptr)
        return texts;
    std::vector<std::string> lines;
    const std::string valueText = ValueText(*attribute);
    for (std::size_t at = 0; at <= valueText.size();) {
        const std::size_t end = std::min(valueText.find('\n', at), valueText.size());
        lines.push_back(valueText.substr(at, end - at));
        at = end + 1;
    }
    // The count byte is bounded by the value text's lines, which the chart writes one per element.
    const std::size_t count = std::min<std::size_t>(list[0], lines.size());
    for (std::size_t i = 0; i < count; ++i)
        if (std::find(codes.begin(), codes.end(), list[1 + i]) != codes.end())
            texts.push_back(lines[i]);
    return texts;
}

// The texts of a caution object's messages; empty when it is no caution.
std::vector<std::string> CautionTexts(const TGdbObject& object) {
    const auto classCode = static_cast<std::uint32_t>(object.GetLabel());
    unsigned char code = 0;
    switch (classCode) {
    case 0x04: { // anchorage area by its categories
        std::vector<std::string> texts = ListTexts(object.GetAttr(0x03), {5, 6});
        return texts.empty() ? std::vector<std::string>{PrintedName(object)} : texts;
    }
    case 0x34: // dumping ground
        if (const TGdbAttribute* category = object.GetAttr(0x0c); ReadCode(category, code) && code == 4)
            return {ValueText(*category)};
        return {PrintedName(object)};
    case 0x80: { // restricted area by its restrictions
        std::vector<std::string> texts = ListTexts(object.GetAttr(0x2b), {2, 3, 9});
        return texts.empty() ? std::vector<std::string>{PrintedName(object)} : texts;
    }
    case 0xb0: // a wreck only of this category
        if (const TGdbAttribute* category = object.GetAttr(0x39); ReadCode(category, code) && code == 3)
            return {ValueText(*category)};
        return {};
    case 0xc1: {
        const std::string reference = UpperText(object.GetAttr(0x81));
        for (const TSymbolText& line : kChartLineTexts)
            if (reference == line.reference)
                return {line.text};
        return {};
    }
    case 0xc2:
        if (UpperText(object.GetAttr(0x81)) == "II25")
            return {"Unsurveyed or inadequately surveyed area"};
        return {};
    default:
        if (std::find(std::begin(kNamedClasses), std::end(kNamedClasses), classCode) != std::end(kNamedClasses))
            return {PrintedName(object)};
        return {};
    }
}

} // namespace

DWORD RegisterCautionMessages() {
    return s_cautions.Register("Ctn", "Cautions",
                               {{"Caution", "Vessel is crossing ", kKindFlags, kTimeoutSec, 0},
                                {"Caution", "Vessel is approaching to ", kKindFlags, kTimeoutSec, 0}});
}

void UnregisterCautionMessages() { s_cautions.Unregister(); }

void RemoveCautionMessages() { s_cautions.RemoveMessages(); }

ECautionAnswer PostCautionMessage(const TDangerObject& danger) {
    ECautionAnswer answer = kCautionNoServer;
    WithMessageSink([&](TMessageSink& sink) {
        if (s_cautions.Group() == 0)
            return;
        const std::vector<std::string> texts =
            danger.object != nullptr ? CautionTexts(*danger.object) : std::vector<std::string>();
        if (texts.empty()) {
            answer = kCautionNone;
            return;
        }
        const TDangerObject::TDistCourse* nearest = danger.Nearest();
        const DWORD kind = s_cautions.Kind(nearest == nullptr ? 0 : 1);
        const std::string distance = nearest == nullptr ? std::string() : DistanceText(nearest->distance);
        for (const std::string& text : texts)
            sink.Post(kind, 0, 0, text + distance);
        answer = kCautionPosted;
    });
    return answer;
}
