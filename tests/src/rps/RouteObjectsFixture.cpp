/*
 * Maps the pick answer message to the recording window's handler, which stores it.
 */
#include "tests/src/rps/RouteObjectsFixture.h"

#include "platform/owl/EventEntries.h"
#include "src/rps/SelectRouteObjectUI.h"

DEFINE_RESPONSE_TABLE1(TRecordingWindow, TWindow)
EV_MESSAGE(TSelectRouteObjectUI::kPickAnswer, EvPickAnswer),
END_RESPONSE_TABLE;
