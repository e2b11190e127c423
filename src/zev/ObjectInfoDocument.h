// The rich text description of a picked chart object, by the text its class gets.
#pragma once

#include <cstdint>
#include <string>

class TGdbObject;

enum class EObjectInfoText { Generic, Structure, Buoy, LightedBuoy, Aid };

EObjectInfoText ObjectInfoTextFor(int32_t classCode);

// The whole document: frame, the class's text, closing brace. A damaged object gets the
// "Sorry, but the object is wrong" text.
std::string BuildObjectInfoDocument(const TGdbObject& object);
