/*
 * Builds one row of a light table as rich text: the chart values are fetched by attribute code,
 * escaped and set apart by tab words. The row begins with \par and no \pard, so the tab stops the
 * caller set before the first light stay in force for the rows after it. The buoy row and the
 * structure row share the helpers for colour, characteristic and plain columns and differ in their
 * order.
 */
#include "src/zev/ObjectInfoLightLines.h"

#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"
#include "src/safety/DangerTexts.h"
#include "src/zev/ObjectInfoChartValues.h"
#include "src/zev/ObjectInfoLines.h"
#include "src/zev/ObjectInfoRtf.h"
#include "src/zev/ObjectInfoTextHelpers.h"

namespace {

std::string AttributeText(const TGdbObject& object, unsigned code) {
    const TGdbAttribute* attribute = object.GetAttr(code);
    return attribute ? ValueText(*attribute) : std::string();
}

// The light's colour word, and its colour name in capitals (a to z only); null name without
// the colour attribute.
const TGdbAttribute* AppendColourToken(const TGdbObject& light, std::string& out) {
    const TGdbAttribute* colour = light.GetAttr(AttrColour);
    if (colour)
        out += LightColourToken(ColourCode(*colour).value_or(0));
    return colour;
}

// Takes the attribute AppendColourToken returned, so that a caller can put a tab between the
// colour word and the name. A list of "white" and "red" split by a line feed comes out as "WHITE -
// RED", the break being turned by EscapeRtfText.
void AppendColourName(const TGdbAttribute* colour, std::string& out) {
    if (!colour)
        return;
    std::string name = ValueText(*colour);
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    EscapeRtfText(name, out);
}

// "\plain " ends the light's colour; the rest of the line is bold in the default colour.
void AppendPlainBold(std::string& out) {
    // \plain resets font, size and bold along with the colour, so these three must be written
    // again after it.
    out += RtfTokens[RtfPlain];
    out += RtfTokens[RtfBold];
    out += RtfTokens[RtfArial];
    out += RtfTokens[RtfSize10];
}

void AppendCharacteristic(const TGdbObject& light, std::string& out) {
    out += RtfTokens[RtfTab];
    // Without the attribute just the tab is written and the suffix is left out too; a code outside
    // the table prints "Unkn" and keeps its suffix.
    if (const TGdbAttribute* characteristic = light.GetAttr(AttrLightCharacteristic)) {
        const char* abbreviation = LightCharacteristicText(static_cast<int>(CodeByte(*characteristic)));
        out += abbreviation ? abbreviation : "Unkn";
        EscapeRtfText(AttributeText(light, AttrCharacteristicSuffix), out);
    }
}

void AppendColumn(const TGdbObject& light, unsigned code, std::string& out) {
    out += RtfTokens[RtfTab];
    EscapeRtfText(AttributeText(light, code), out);
}

}  // namespace

void AppendLightedBuoyLightLine(const TGdbObject& light, std::string& out) {
    out += RtfTokens[RtfPar];
    const TGdbAttribute* colour = AppendColourToken(light, out);
    out += RtfTokens[RtfTab];
    AppendColourName(colour, out);
    AppendPlainBold(out);
    AppendCharacteristic(light, out);
    AppendColumn(light, AttrLightColumnA, out);
}

void AppendStructureLightLine(const TGdbObject& light, std::string& out) {
    out += RtfTokens[RtfPar];
    // The first limit alone decides: without it the row shows the full circle, and with it a
    // missing second limit leaves its column empty.
    if (!light.GetAttr(AttrSectorLimitOne)) {
        out += "  0\xb0";
        out += RtfTokens[RtfTab];
        out += "360\xb0";
        out += RtfTokens[RtfTab];
    } else {
        EscapeRtfText(AttributeText(light, AttrSectorLimitOne), out);
        out += RtfTokens[RtfTab];
        EscapeRtfText(AttributeText(light, AttrSectorLimitTwo), out);
        out += RtfTokens[RtfTab];
    }
    AppendColourName(AppendColourToken(light, out), out);
    out += RtfTokens[RtfTab];
    AppendPlainBold(out);
    EscapeRtfText(AttributeText(light, AttrLightAfterColour), out);
    AppendCharacteristic(light, out);
    AppendColumn(light, AttrLightColumnA, out);
    AppendColumn(light, AttrLightColumnB, out);
}
