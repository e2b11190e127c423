/*
 * Describes a structure in one pass over its parts, sorting each by its class code. Titles go
 * straight into the document, while the other lines are collected in one string per topic and
 * appended after the pass. That is what makes the order of the output independent of the order of
 * the parts. The flags for the first light and the first other part live in FillStructureInfo,
 * because the light heading and the opening rule may appear just once per structure.
 */
#include "src/zev/ObjectInfoStructureText.h"

#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"
#include "src/safety/DangerTexts.h"
#include "src/zev/ObjectInfoChartValues.h"
#include "src/zev/ObjectInfoLightLines.h"
#include "src/zev/ObjectInfoLines.h"
#include "src/zev/ObjectInfoRtf.h"
#include "src/zev/ObjectInfoTextHelpers.h"

namespace {

enum class EStructurePart { Lighthouse, Beacon, Aid, Light, Other };

// Codes not listed fall to Other and get the generic description, so a new kind of mark must be
// added here to get a title and lines of its own.
EStructurePart PartKind(int32_t classCode) {
    switch (classCode) {
    case 13:
    case 158:
        return EStructurePart::Lighthouse;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 203:
        return EStructurePart::Beacon;
    case 201:
        return EStructurePart::Aid;
    case 86:
        return EStructurePart::Light;
    default:
        return EStructurePart::Other;
    }
}

// One string per topic, filled across the parts: two beacons with a height put two height lines
// next to each other. A topic that stays empty adds nothing to the document.
struct TStructureSections {
    std::string name, number, information, height, colour, category, ialaSystem, shape, sectors, lightCategory,
        others;
};

// A missing attribute or an empty text writes nothing, so no label stands without a value.
void AppendValueLine(const TGdbObject& part, unsigned code, const char* label, std::string& section) {
    if (const TGdbAttribute* attribute = part.GetAttr(code)) {
        const std::string text = ValueText(*attribute);
        if (!text.empty())
            AppendInfoLine(section, label, EscapedRtfText(text));
    }
}

void AppendMarkPart(const TGdbObject& part, EStructurePart kind, std::string& rtf, TStructureSections& out) {
    const int32_t classCode = part.GetLabel();
    std::string scratch = kind == EStructurePart::Lighthouse ? "Lighthouse "
                          : kind == EStructurePart::Beacon   ? "Beacon"
                                                             : "Aid to navigation";
    // Must run before scratch is extended, or the title would carry the category too. The title
    // starts no paragraph, so the titles of several marks follow one another on one line, each
    // after a tab.
    AppendTitleRun(rtf, RtfTokens[RtfTab], scratch);
    if (classCode == 5 || classCode == 7 || classCode == 9 || classCode == 201) {
        std::string category;
        // The codes are tried in this order. When none is present, a beacon falls back on its
        // printed name, as in "Beacon : " and the name, while an aid keeps its bare title word.
        if (FirstValueText(part, {AttrCategoryB, AttrCategoryA, AttrCategoryC}, category)) {
            scratch += category;
        } else if (kind != EStructurePart::Aid) {
            const std::string name = PrintedName(part);
            if (!name.empty())
                scratch += " : " + name;
        }
        AppendInfoLine(out.category, "Category : ", EscapedRtfText(scratch));
    }
    if (const char* name = RawText(part.GetAttr(AttrName)))
        AppendInfoLine(out.name, "Name : ", EscapedRtfText(name));
    if (const TGdbAttribute* information = part.GetAttr(AttrInformation))
        AppendNumberAndInformation(*information, out.number, out.information);
    AppendValueLine(part, AttrHeight, "Height : ", out.height);
    std::string colour;
    // A lighthouse takes its colour from AttrColour, with a list of colours joined by " - "; the
    // other marks read AttrColourPattern.
    if (kind == EStructurePart::Lighthouse) {
        if (const TGdbAttribute* attribute = part.GetAttr(AttrColour))
            ReplaceLineBreaks(ValueText(*attribute).c_str(), colour);
    } else if (const TGdbAttribute* attribute = part.GetAttr(AttrColourPattern)) {
        colour = ValueText(*attribute);
    }
    if (!colour.empty())
        AppendInfoLine(out.colour, "Colour : ", EscapedRtfText(colour));
    AppendValueLine(part, AttrIalaSystem, "IALA system : ", out.ialaSystem);
    if (kind == EStructurePart::Beacon)
        AppendValueLine(part, AttrBeaconShape, "Shape : ", out.shape);
}

void AppendLightPart(const TGdbObject& light, bool& first, TStructureSections& out) {
    if (first) {
        AppendRtfRun(out.sectors, RunPar | RunPard | RunPlain, RtfTokens[RtfStructureHeadingTabs], nullptr, 3, 10,
                     "Sectors  and characteristics :");
        // This run adds no text and no paragraph: it puts the table's tab stops and bold in force,
        // and the light rows, which begin with \par alone, inherit them.
        AppendRtfRun(out.sectors, RunPard | RunPlain | RunBold, RtfTokens[RtfStructureTabs], nullptr, 3, 10, "");
        first = false;
    }
    AppendStructureLightLine(light, out.sectors);
    if (const TGdbAttribute* category = light.GetAttr(AttrLightCategory)) {
        const std::string text = ValueText(*category);
        if (!text.empty()) {
            // The label comes from the chart and AppendInfoLine copies labels unescaped, so it is
            // escaped here; an empty one is replaced by fixed words.
            std::string label = LabelText(*category);
            AppendInfoLine(out.lightCategory, EscapedRtfText(label.empty() ? "Light category" : label) + " : ",
                           EscapedRtfText(text));
        }
    }
}

}  // namespace

void FillStructureInfo(const TGdbObject& object, std::string& rtf) {
    AppendDocumentFrame(rtf);
    const TGdbObject* part = object.FirstChild();
    if (!part) {
        // The message already closes the document's group, hence the return before the brace at
        // the end.
        AppendWrongComplexObject(rtf);
        return;
    }
    TStructureSections sections;
    bool firstLight = true;
    bool firstOther = true;
    for (; part; part = object.NextChild()) {
        const EStructurePart kind = PartKind(part->GetLabel());
        if (kind == EStructurePart::Light)
            AppendLightPart(*part, firstLight, sections);
        else if (kind == EStructurePart::Other)
            AppendOtherPart(*part, "===============", firstOther, sections.others);
        else
            AppendMarkPart(*part, kind, rtf, sections);
    }
    // This list sets the order of the topics. The titles are in rtf by now and so stand before
    // them.
    for (const std::string* section :
         {&sections.name, &sections.number, &sections.category, &sections.ialaSystem, &sections.shape,
          &sections.colour, &sections.height, &sections.sectors, &sections.lightCategory, &sections.information,
          &sections.others})
        rtf += *section;
    rtf += "}";
}
