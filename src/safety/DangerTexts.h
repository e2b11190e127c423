// The pieces of the danger and caution message texts: an object's printed name, an attribute's
// value text, the distance suffix, and the text of chart cells a search could not read.
#pragma once

#include <string>
#include <vector>

class TGdbAttribute;
class TGdbObject;

// The object's name as the chart prints it (form -5); empty when it has none.
std::string PrintedName(const TGdbObject& object);
// The attribute's value in its text form (a list: one line per element).
std::string ValueText(const TGdbAttribute& attribute);
// " Distance: 0.5 nm ", with blanks on both sides as the messages join it.
std::string DistanceText(double distNm);
// "Chart cell A could not be searched", "Chart cells A, B could not be searched".
std::string UnsearchedCellsText(const std::vector<std::string>& cells);
