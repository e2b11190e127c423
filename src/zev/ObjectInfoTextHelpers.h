// Small readers of chart texts for the object descriptions: the list number of a light or
// aid's information text, multi-line values made one line, and the colour and characteristic
// words of a light.
#pragma once

#include <string>

// The longest list number: 16 characters, and a letter that directly follows its digits.
constexpr int ListNumberMax = 16;
constexpr int ListNumberBufferSize = ListNumberMax + 2;

// Finds the list number after the marker "LL#": it starts at the first letter after the
// marker, holds at least one digit and ends at the next white space, or just after a letter
// that follows its digits (that letter stays in the number). Returns the rest of the text after
// the number and its white space, or null when nothing follows or no usable number was found;
// prefixLength becomes the number of characters before the marker. A text without the marker
// is returned whole, and then number and prefixLength are left as they were, as they are for a
// null or empty text (which gives null).
const char* ParseListNumber(const char* text, char (&number)[ListNumberBufferSize], int& prefixLength);

// Appends source with every carriage return and line feed pair, and every line feed on its
// own (the engine's separator of a list's texts), written as " - ".
void ReplaceLineBreaks(const char* source, std::string& out);

// The colour word ("\cf0 " to "\cf4 ") in which a light of the chart's colour code is written.
const char* LightColourToken(unsigned colourCode);

// The abbreviation of a light characteristic code 1 to 27, else null.
const char* LightCharacteristicText(int code);
