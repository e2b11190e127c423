#include "src/log/LogBookLayers.h"

void DrawLogbookLayer(TMapContext&) {}

void DrawPlaybackMarker(TMapContext&) {}
