/*
 * Writes the names of chart objects as labels, reading the name attribute and leaving the position
 * to the label helpers. Objects without a name, and frames in XOR mode, get none.
 */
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
    LabelCentred(c, CentreOf(g), ELabelPriority::OtherName, name, Colour::kBlack, kGdNoteFont);
}

// Does not test the object's minimum scale; a caller that wants that must call Visible first.
void ObjectName(TMapContext* c, TGdbObject* o, Geo::MapObject*, const TLabelBox& symbol, ELabelPriority priority) {
    if (!c->isFullDetail() || c->isXor())
        return;
    const std::string name = Text(o, kObjNam);
    if (!name.empty())
        LabelBeside(c, symbol, priority, name, Colour::kBlack, kGdRemarkFont);
}

void ObjectName(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    // A box without extent stands in for the symbol, so the name is placed around the centre
    // itself.
    const POINT centre = FramePixel(c, CentreOf(g));
    ObjectName(c, o, g, {centre.x, centre.y, centre.x, centre.y}, ELabelPriority::OtherName);
}

} // namespace Rules
