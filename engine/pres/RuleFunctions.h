// The draw routines of the chart rules, by kind (see ChartRules.h).
#pragma once

#include "engine/pres/LabelPlacement.h"
#include "engine/pres/PresLib.h"

namespace Rules {
// Areas (RuleAreas.cpp).
void DepthArea(TMapContext*, TGdbObject*, Geo::MapObject*);
void LandArea(TMapContext*, TGdbObject*, Geo::MapObject*);
void BuiltUpArea(TMapContext*, TGdbObject*, Geo::MapObject*);
void RestrictedArea(TMapContext*, TGdbObject*, Geo::MapObject*);
void CautionArea(TMapContext*, TGdbObject*, Geo::MapObject*);
void AnchorageArea(TMapContext*, TGdbObject*, Geo::MapObject*);
void CableOrPipeArea(TMapContext*, TGdbObject*, Geo::MapObject*);
void Fairway(TMapContext*, TGdbObject*, Geo::MapObject*);
void TrafficZone(TMapContext*, TGdbObject*, Geo::MapObject*);
void TrafficLane(TMapContext*, TGdbObject*, Geo::MapObject*);
void FloatingStructure(TMapContext*, TGdbObject*, Geo::MapObject*);
void UnsurveyedArea(TMapContext*, TGdbObject*, Geo::MapObject*);
// Lines (RuleLines.cpp).
void Coastline(TMapContext*, TGdbObject*, Geo::MapObject*);
void DepthContour(TMapContext*, TGdbObject*, Geo::MapObject*);
void CableOrPipe(TMapContext*, TGdbObject*, Geo::MapObject*);
void NavigationLine(TMapContext*, TGdbObject*, Geo::MapObject*);
void RecommendedTrack(TMapContext*, TGdbObject*, Geo::MapObject*);
void TrafficLine(TMapContext*, TGdbObject*, Geo::MapObject*);
void OtherFeature(TMapContext*, TGdbObject*, Geo::MapObject*);
// Soundings (RuleSoundings.cpp).
void Sounding(TMapContext*, TGdbObject*, Geo::MapObject*);
// Dangers (RuleDangers.cpp).
void Rock(TMapContext*, TGdbObject*, Geo::MapObject*);
void Wreck(TMapContext*, TGdbObject*, Geo::MapObject*);
void Obstruction(TMapContext*, TGdbObject*, Geo::MapObject*);
// Aids to navigation (RuleAids.cpp).
void Buoy(TMapContext*, TGdbObject*, Geo::MapObject*);
void Beacon(TMapContext*, TGdbObject*, Geo::MapObject*);
void Topmark(TMapContext*, TGdbObject*, Geo::MapObject*);
void Light(TMapContext*, TGdbObject*, Geo::MapObject*);
void Landmark(TMapContext*, TGdbObject*, Geo::MapObject*);
// Names (RuleTexts.cpp).
void PlaceName(TMapContext*, TGdbObject*, Geo::MapObject*);
// The object's name beside its symbol's box (in frame pixels; an area's names go beside its
// centre), in full detail only.
void ObjectName(TMapContext*, TGdbObject*, Geo::MapObject*, const TLabelBox& symbol, ELabelPriority priority);
void ObjectName(TMapContext*, TGdbObject*, Geo::MapObject*);
} // namespace Rules
