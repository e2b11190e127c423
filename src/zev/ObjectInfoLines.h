// The lines that recur in the chart object descriptions: the document frame, titles, the
// "Label : value" lines, the number and information of an information text, and the generic
// text of a further part after its rule line.
#pragma once

#include <string>
#include <string_view>

class TGdbAttribute;
class TGdbObject;

// Chart attribute codes the descriptions read.
enum EInfoAttribute : unsigned {
    AttrCategoryA = 7,
    AttrFurtherTitle = 22,
    AttrCategoryB = 24,
    AttrLightCategory = 25,
    AttrCategoryC = 51,
    AttrLightCharacteristic = 58,
    AttrColour = 59,
    AttrColourPattern = 60,
    AttrCharacteristicSuffix = 72,
    AttrHeight = 73,
    AttrInformation = 78,
    AttrName = 80,
    AttrIalaSystem = 84,
    AttrLightColumnA = 86,
    AttrSectorLimitOne = 100,
    AttrSectorLimitTwo = 101,
    AttrLightColumnB = 102,
    AttrBeaconShape = 103,
    AttrBuoyShape = 105,
    AttrLightAfterColour = 115,
};

// Header, font table and colour table.
void AppendDocumentFrame(std::string& rtf);
// The bold two-line message of a complex object without parts, and the closing brace.
void AppendWrongComplexObject(std::string& rtf);
// A bold underlined title starting the text: "\pard ", the indent, Arial 10 and the title
// (escaped here).
void AppendTitleRun(std::string& out, const char* indent, std::string_view title);
// A new paragraph with the plain label and the bold value; the value is rich text already.
void AppendInfoLine(std::string& out, std::string_view label, std::string_view valueRtf);
// The "Number : " and "Information : " lines of an information text with a list number.
void AppendNumberAndInformation(const TGdbAttribute& attribute, std::string& number, std::string& information);
// The generic text of a further part of a complex object after its rule line; the first
// rule is the caller's own, later ones are "------------".
void AppendOtherPart(const TGdbObject& part, const char* firstRule, bool& first, std::string& others);
// The value text of the first of the attribute codes the object has: set when one is there.
bool FirstValueText(const TGdbObject& object, std::initializer_list<unsigned> codes, std::string& text);
