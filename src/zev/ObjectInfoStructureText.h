// The description of a lighthouse or beacon structure: titles of its lighthouse, beacon and
// aid parts, then their name, number, category, IALA system, shape, colour and height lines,
// the table of its lights' sectors and characteristics, the lights' categories, the
// information lines and last the generic texts of its other parts, whatever the parts' order.
#pragma once

#include <string>

class TGdbObject;

void FillStructureInfo(const TGdbObject& object, std::string& rtf);
