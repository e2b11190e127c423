/*
 * Picks a description by the object's class code and returns it as one rich text string. The class
 * code is first mapped to a kind of text, and the kind then selects the filler.
 */
#include "src/zev/ObjectInfoDocument.h"

#include "engine/gdb/GdbObject.h"
#include "src/zev/ObjectInfoBuoyTexts.h"
#include "src/zev/ObjectInfoGenericText.h"
#include "src/zev/ObjectInfoLines.h"
#include "src/zev/ObjectInfoStructureText.h"

// Codes not listed fall through to Generic: 200 and 203 are buoys and 201 is an aid, but 202 is
// generic.
EObjectInfoText ObjectInfoTextFor(int32_t classCode) {
    if (classCode == 185 || classCode == 188)
        return EObjectInfoText::Structure;
    if ((classCode >= 5 && classCode <= 9) || (classCode >= 15 && classCode <= 20) || classCode == 200 ||
        classCode == 203)
        return EObjectInfoText::Buoy;
    if (classCode == 187)
        return EObjectInfoText::LightedBuoy;
    if (classCode == 201)
        return EObjectInfoText::Aid;
    return EObjectInfoText::Generic;
}

std::string BuildObjectInfoDocument(const TGdbObject& object) {
    std::string rtf;
    switch (ObjectInfoTextFor(object.GetLabel())) {
    case EObjectInfoText::Structure:
        FillStructureInfo(object, rtf);
        break;
    case EObjectInfoText::Buoy:
        FillBuoyInfo(object, rtf);
        break;
    case EObjectInfoText::LightedBuoy:
        FillLightedBuoyInfo(object, rtf);
        break;
    case EObjectInfoText::Aid:
        FillAidInfo(object, rtf);
        break;
    case EObjectInfoText::Generic: {
        std::string attributes;
        // The generic filler writes only the body, so the frame and closing brace are added here.
        // False keeps the heading from opening with an empty paragraph.
        FillGenericInfo(object, false, attributes);
        AppendDocumentFrame(rtf);
        rtf += attributes;
        rtf += "}";
        break;
    }
    }
    return rtf;
}
