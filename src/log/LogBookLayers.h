// The logbook's layers of a chart frame, drawn by the map painters' threads: the active
// logbook's (g_logBook) track, segments first and event symbols over them, and the mark of the
// playback event with the targets stored with it. Each does nothing without an active logbook
// and reads the events only under the logbook's read lock; a lock not granted within 10 s skips
// the layer for that frame.
#pragma once

#include "platform/win32/WinTypes.h"

class TMapContext;

void DrawLogbookLayer(TMapContext& context);
void DrawPlaybackMarker(TMapContext& context);

// The point d pixels from p along a course of courseRad, on the y-up device of a chart frame
// turned by rotationRad (course 0 points up, 90 degrees right), rounded to whole pixels.
POINT PlaybackCoursePoint(POINT p, double courseRad, double rotationRad, double d);
