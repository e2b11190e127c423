/*
 * Writes rich text documents for aids, buoys and lighted buoys. Each filler starts the frame,
 * gathers its runs in separate strings and joins them at the end, so the page order does not
 * depend on the order in which the engine delivers attributes or parts. The aid and buoy fillers
 * share TAidSections and the attribute walk, and differ in how they find the title. The lighted
 * buoy filler walks the child objects instead and sorts them by class.
 */
#include "src/zev/ObjectInfoBuoyTexts.h"

#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"
#include "src/safety/DangerTexts.h"
#include "src/zev/ObjectInfoChartValues.h"
#include "src/zev/ObjectInfoGenericText.h"
#include "src/zev/ObjectInfoLightLines.h"
#include "src/zev/ObjectInfoLines.h"
#include "src/zev/ObjectInfoRtf.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Kept apart until JoinAidSections because the one information attribute feeds both number and
// information, and may turn up anywhere among the others.
struct TAidSections {
    std::string title, number, attributes, information;
};

// Every attribute but the title candidates, in the engine's order.
void AppendAttributeLines(const TGdbObject& object, std::initializer_list<unsigned> titleCodes, TAidSections& out) {
    // NextAttr takes no argument, so the object itself holds the position; do not start another
    // walk of the same object inside this loop.
    for (const TGdbAttribute* attribute = object.FirstAttr(); attribute; attribute = object.NextAttr()) {
        const unsigned code = attribute->GetCode();
        // All the listed codes are left out, not only the one that supplied the title.
        if (std::find(titleCodes.begin(), titleCodes.end(), code) != titleCodes.end())
            continue;
        if (code == AttrInformation) {
            AppendNumberAndInformation(*attribute, out.number, out.information);
            continue;
        }
        const std::string label = LabelText(*attribute);
        // The label is written before the value is known, so an attribute without a value still
        // shows its label.
        if (!label.empty())
            AppendRtfRun(out.attributes, RunPar | RunPard | RunPlain, "", nullptr, 3, 10, EscapedRtfText(label) + " : ");
        std::string value = ValueText(*attribute);
        if (value.empty())
            continue;
        // A short label keeps its value on the same line; a long label, or none at all, puts the
        // value in a new paragraph. The length is that of the label before escaping.
        const bool sameLine = !label.empty() && label.size() < SameLineLabelLimit;
        WrapRtfText(value, sameLine);
        AppendRtfRun(out.attributes, (sameLine ? RunNone : RunPar) | RunPlain | RunBold, "", nullptr, 3, 10, value);
    }
}

void JoinAidSections(const TAidSections& sections, std::string& rtf) {
    rtf += sections.title;
    rtf += sections.number;
    rtf += sections.attributes;
    rtf += sections.information;
    // Closes the document begun by AppendDocumentFrame, so nothing may be appended afterwards.
    rtf += "}";
}

// These classes take their title from the printed name at once, without a look at the category
// attributes.
bool TitledByPrintedName(int32_t classCode) {
    switch (classCode) {
    case 6:
    case 8:
    case 17:
    case 19:
    case 200:
    case 203:
        return true;
    default:
        return false;
    }
}

// Category A is asked for first here, whereas FillAidInfo starts with category B. The printed name
// is the last resort.
std::string BuoyTitle(const TGdbObject& object) {
    std::string title;
    if (!FirstValueText(object, {AttrCategoryA, AttrCategoryB, AttrCategoryC, AttrFurtherTitle}, title))
        title = PrintedName(object);
    return title;
}

// Light class 86 lies outside this set, as do 6, 8 and 203. That is why the lighted buoy's own
// printed name test needs only 17, 19 and 200.
bool IsBuoyPart(int32_t classCode) {
    return (classCode >= 15 && classCode <= 20) || classCode == 88 || classCode == 89 || classCode == 200;
}

constexpr int32_t LightClass = 86;

}  // namespace

void FillAidInfo(const TGdbObject& object, std::string& rtf) {
    AppendDocumentFrame(rtf);
    TAidSections sections;
    std::string title;
    if (!FirstValueText(object, {AttrCategoryB, AttrCategoryA, AttrCategoryC}, title))
        title = "Aid to navigation";
    AppendTitleRun(sections.title, RtfTokens[RtfTab], title);
    AppendAttributeLines(object, {AttrCategoryA, AttrCategoryB, AttrCategoryC}, sections);
    JoinAidSections(sections, rtf);
}

void FillBuoyInfo(const TGdbObject& object, std::string& rtf) {
    AppendDocumentFrame(rtf);
    TAidSections sections;
    const std::string title = TitledByPrintedName(object.GetLabel()) ? PrintedName(object) : BuoyTitle(object);
    AppendTitleRun(sections.title, RtfTokens[RtfIndent], title);
    AppendAttributeLines(object, {AttrCategoryA, AttrCategoryB, AttrCategoryC, AttrFurtherTitle}, sections);
    JoinAidSections(sections, rtf);
}

void FillLightedBuoyInfo(const TGdbObject& object, std::string& rtf) {
    AppendDocumentFrame(rtf);
    const TGdbObject* part = object.FirstChild();
    if (!part) {
        AppendWrongComplexObject(rtf);
        return;
    }
    std::string title, name, number, shape, light, information, others;
    bool firstLight = true;
    bool firstOther = true;
    // Parts of the same kind add to the same section in child order. With children 86, 17, 86 the
    // title still comes from 17 and both lights stand together below it.
    for (; part; part = object.NextChild()) {
        const int32_t classCode = part->GetLabel();
        if (IsBuoyPart(classCode)) {
            const bool byName = classCode == 17 || classCode == 19 || classCode == 200;
            AppendTitleRun(title, RtfTokens[RtfIndent], byName ? PrintedName(*part) : BuoyTitle(*part));
            if (const char* text = RawText(part->GetAttr(AttrName)))
                AppendInfoLine(name, "Name : ", EscapedRtfText(text));
            if (const TGdbAttribute* attribute = part->GetAttr(AttrInformation))
                AppendNumberAndInformation(*attribute, number, information);
            if (const TGdbAttribute* attribute = part->GetAttr(AttrBuoyShape)) {
                const std::string text = ValueText(*attribute);
                if (!text.empty())
                    AppendInfoLine(shape, "Shape : ", EscapedRtfText(text));
            }
        } else if (classCode == LightClass) {
            // The heading and the tab settings are written once, before the first light; further
            // lights add only their own line.
            if (firstLight) {
                AppendRtfRun(light, RunPar | RunPard | RunPlain, "", nullptr, 3, 10, "Light : ");
                AppendRtfRun(light, RunPard | RunPlain | RunBold, RtfTokens[RtfLightTabs], nullptr, 3, 10, "");
                firstLight = false;
            }
            AppendLightedBuoyLightLine(*part, light);
        } else {
            AppendOtherPart(*part, "================", firstOther, others);
        }
    }
    // Fixes the page order. A section that received nothing is an empty string and leaves no gap.
    for (const std::string* section : {&title, &name, &number, &shape, &light, &information, &others})
        rtf += *section;
    rtf += "}";
}
