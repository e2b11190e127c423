// The "Cautions" messages of the caution sector thread: the class "Ctn" with the kinds
// "Vessel is crossing " (the vessel is inside the object) and "Vessel is approaching to " (the
// object lies ahead, with its distance), both normal level, expiring after 30 s, silent; and the
// texts composed from the caution object's class and attributes.
//
// Registered from the first caution thread to the last; without the message server every
// operation does nothing.
#pragma once

#include "platform/win32/WinTypes.h"

struct TDangerObject;

DWORD RegisterCautionMessages();
void UnregisterCautionMessages();
// Removes every standing message of the class.
void RemoveCautionMessages();

enum ECautionAnswer : int {
    kCautionPosted = 0,   // one message or more
    kCautionNoServer = 1, // no message server or no caution class
    kCautionNone = 2,     // the object is no caution (a mariner object, a class without a text)
};
// Posts the messages of one caution object found by the caution search.
ECautionAnswer PostCautionMessage(const TDangerObject& danger);
