// The chart's presentation rules ("ROV1Pres"): a draw routine for each class of the chart
// dictionary, chosen by the S-57 class the dictionary says the class holds. Rules live by kind
// in RuleAreas.cpp, RuleLines.cpp, RuleSoundings.cpp, RuleDangers.cpp, RuleAids.cpp and
// RuleTexts.cpp; RuleSupport.h has what they share.
#pragma once

#include "engine/pres/PresLib.h"

#include <string_view>
#include <vector>

class TGdbDictionary;

// The table indexed by class code (classes of other dictionaries get the fallback rules).
std::vector<TPresDrawFunc> BuildChartRuleTable(const TGdbDictionary& dictionary);
// The scale test of the chart rules, before any geometry is built: objects whose minimum
// display scale is exceeded are left out, except the depth contours (the safety contour
// shows at every scale).
bool ChartObjectShown(const TMapContext* context, const TGdbObject* object);
// The rule of an S-57 class acronym; null when the class is not drawn.
TPresDrawFunc ChartRuleFor(std::string_view acronym);
