// What the object descriptions read of a chart object and its attributes, beyond the printed
// name and value text (src/safety/DangerTexts.h). A raw value that is missing or too short
// counts as absent.
#pragma once

#include <optional>
#include <string>

class TGdbAttribute;
class TGdbObject;

// The engine's form words of the descriptions: an object's description and name, an
// attribute's label.
constexpr int PrintForm = -5;
constexpr int LabelForm = -3;

// Whether the object has a printed description at all (a damaged object has none).
bool HasPrintedDescription(const TGdbObject& object);
// The attribute's label (form -3); empty when it has none.
std::string LabelText(const TGdbAttribute& attribute);
// The attribute's stored text, or null when it is not a text or has no value.
const char* RawText(const TGdbAttribute* attribute);
// A light's colour code: the first code of the colour list (a single code is taken as it is);
// none for a list without codes or a value that is not a code.
std::optional<unsigned> ColourCode(const TGdbAttribute& attribute);
// The attribute's value as one unsigned byte.
unsigned CodeByte(const TGdbAttribute& attribute);
