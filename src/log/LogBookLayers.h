// The logbook's layers of a chart frame: the active logbook's track segments and event points,
// and the mark of the playback event with the targets stored with it. Each does nothing
// without an active logbook; the logbook's chart presentation does not draw them yet.
#pragma once

class TMapContext;

void DrawLogbookLayer(TMapContext& context);
void DrawPlaybackMarker(TMapContext& context);
