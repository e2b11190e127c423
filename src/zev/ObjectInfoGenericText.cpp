/*
 * Writes an object's printed name as a heading, followed by its attributes as labels with bold
 * values. It adds runs to the caller's string without a frame, so the result can stand inside a
 * larger document. Objects without a description or without attributes get a short message
 * instead.
 */
#include "src/zev/ObjectInfoGenericText.h"

#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"
#include "src/safety/DangerTexts.h"
#include "src/zev/ObjectInfoChartValues.h"
#include "src/zev/ObjectInfoRtf.h"

bool FillGenericInfo(const TGdbObject& object, bool startWithParagraph, std::string& attributes) {
    if (!HasPrintedDescription(object)) {
        AppendRtfRun(attributes, RunPard | RunPlain | RunBold, "", nullptr, 3, 10, "Sorry, but the object is wrong");
        return true;
    }
    const std::string name = PrintedName(object);
    // A leading paragraph break separates this heading from text the caller has already written.
    AppendRtfRun(attributes, (startWithParagraph ? RunPar : RunNone) | RunPard | RunBold | RunUnderline, "", nullptr,
                 3, 10, EscapedRtfText(name) + " : ");
    if (!object.FirstAttr()) {
        AppendRtfRun(attributes, RunPard | RunPlain | RunBold, "", nullptr, 3, 10, " No information");
        return true;
    }
    // The heading counts as the label of a first value that has none of its own.
    size_t lastLabelLength = name.size();
    bool firstValue = true;
    for (const TGdbAttribute* attribute = object.FirstAttr(); attribute; attribute = object.NextAttr()) {
        const std::string label = LabelText(*attribute);
        if (!label.empty()) {
            AppendRtfRun(attributes, RunPar | RunPard | RunPlain, "", nullptr, 3, 10, EscapedRtfText(label) + " : ");
            lastLabelLength = label.size();
        }
        std::string value = ValueText(*attribute);
        if (value.empty())
            continue;
        // An unlabelled value can share a line only if it is the first value shown and the last
        // label, or the name, was short. Later unlabelled values start a new paragraph.
        const bool sameLine = label.empty() ? firstValue && lastLabelLength < SameLineLabelLimit
                                            : label.size() < SameLineLabelLimit;
        firstValue = false;
        WrapRtfText(value, sameLine);
        AppendRtfRun(attributes, (sameLine ? RunNone : RunPar) | RunPlain | RunBold, "", nullptr, 3, 10, value);
    }
    return !attributes.empty();
}
