/*
 * Routes the dialog's closing notification to the owner's CmTideClosed.
 */
#include "tests/src/tides/TideDialogFixture.h"

DEFINE_RESPONSE_TABLE1(TTideOwner, TWindow)
EV_COMMAND(kTideInfoNotifyId, CmTideClosed), END_RESPONSE_TABLE;
