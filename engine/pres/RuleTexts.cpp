#include "engine/pres/RuleFunctions.h"
#include "engine/pres/RuleSupport.h"

#include "engine/pres/GdText.h"

namespace Rules {

// Sea areas and land regions: their names, centred on the area, in every display.
void PlaceName(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o) || c->isXor())
        return;
    const std::string name = Text(o, kObjNam);
    if (name.empty())
        return;
    const SIZE size = GD_TextExtent(kGdNoteFont, name.c_str());
    DrawLabel(c, CentreOf(g), -size.cx / 2, 0, name.c_str(), Colour::kBlack, kGdNoteFont);
}

void ObjectName(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!c->isFullDetail() || c->isXor())
        return;
    const std::string name = Text(o, kObjNam);
    if (!name.empty())
        DrawLabel(c, CentreOf(g), 10, -4, name.c_str(), Colour::kBlack, kGdRemarkFont);
}

} // namespace Rules
