/*
 * Composes the recurring pieces of a description by appending rich text to strings the caller
 * owns. Lines for different topics can go to different strings, which lets a caller gather them in
 * one pass and join them in its own order. Chart values are escaped here, except for the label and
 * value given to AppendInfoLine, which are copied as they stand.
 */
#include "src/zev/ObjectInfoLines.h"

#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"
#include "src/safety/DangerTexts.h"
#include "src/zev/ObjectInfoChartValues.h"
#include "src/zev/ObjectInfoGenericText.h"
#include "src/zev/ObjectInfoRtf.h"
#include "src/zev/ObjectInfoTextHelpers.h"

#include <cctype>

// The header token opens the document's group, so whoever calls this must end the text with "}".
void AppendDocumentFrame(std::string& rtf) {
    rtf += RtfTokens[RtfHeader];
    rtf += RtfTokens[RtfFontTable];
    rtf += RtfTokens[RtfColourTable];
}

void AppendWrongComplexObject(std::string& rtf) {
    AppendRtfRun(rtf, RunPar | RunPard | RunPlain | RunBold, "", nullptr, 3, 10, "Sorry, but the object \\par is wrong");
    rtf += "}";
}

void AppendTitleRun(std::string& out, const char* indent, std::string_view title) {
    AppendRtfRun(out, RunPard | RunBold | RunUnderline, indent, nullptr, 3, 10, EscapedRtfText(title));
}

// The label run resets the paragraph, dropping tab stops left by a light table; the value run
// starts no paragraph and so continues the same line.
void AppendInfoLine(std::string& out, std::string_view label, std::string_view valueRtf) {
    AppendRtfRun(out, RunPar | RunPard | RunPlain, "", nullptr, 3, 10, label);
    AppendRtfRun(out, RunPlain | RunBold, "", nullptr, 3, 10, valueRtf);
}

void AppendNumberAndInformation(const TGdbAttribute& attribute, std::string& number, std::string& information) {
    const char* text = RawText(&attribute);
    if (!text)
        return;
    while (*text && std::isspace(static_cast<unsigned char>(*text)) && static_cast<unsigned char>(*text) < 0x80)
        ++text;
    // Both start out empty because ParseListNumber leaves them alone when the text has no marker.
    char listNumber[ListNumberBufferSize] = "";
    int prefixLength = 0;
    const char* rest = ParseListNumber(text, listNumber, prefixLength);
    if (listNumber[0])
        AppendInfoLine(number, "Number : ", "N\xb0 " + EscapedRtfText(listNumber));
    if (!rest && prefixLength == 0)
        return;
    // "Old tower LL#A 1234 Racon" gives the number "A 1234" and the information "Old tower ;
    // Racon".
    std::string info(text, static_cast<size_t>(prefixLength));
    if (prefixLength != 0)
        info += "; ";
    if (rest)
        info += rest;
    WrapRtfText(info, true);
    AppendInfoLine(information, "Information : ", info);
}

void AppendOtherPart(const TGdbObject& part, const char* firstRule, bool& first, std::string& others) {
    std::string attributes;
    // The text is made before the rule, so a part with nothing to say writes no rule and does not
    // use up the caller's first one.
    if (!FillGenericInfo(part, true, attributes))
        return;
    others += RtfTokens[RtfPar];
    others += RtfTokens[RtfBold];
    others += first ? firstRule : "------------";
    first = false;
    others += attributes;
}

bool FirstValueText(const TGdbObject& object, std::initializer_list<unsigned> codes, std::string& text) {
    for (unsigned code : codes) {
        if (const TGdbAttribute* attribute = object.GetAttr(code)) {
            // An attribute that is present ends the search even when its text is empty.
            text = ValueText(*attribute);
            return true;
        }
    }
    return false;
}
