// The framework's classes, for headers that only pass them by pointer or reference.
#pragma once

class TApplication;
class TCommandEnabler;
class TEventHandler;
class TFrameWindow;
class TModule;
class TPoint;
class TRect;
class TResId;
class TSize;
class TWindow;
class xmsg;
class TXOwl;
