// The desktop's tide information and chart legend dialogs, opened from a pick on the map.
#include "src/ECSDesktop.h"

void TECSDesktop::ShowTideInfo(int, int) {}

void TECSDesktop::ShowLegend(ChartLegend*) {}
