// The desktop's implementations of the narrow interfaces through which the logbook and the route
// dialogs reach it; the desktop installs them at set-up and removes them at clean-up.
#pragma once

#include <memory>

class TECSDesktop;
class TLogBookHost;
class TRouteDialogsHost;

std::unique_ptr<TLogBookHost> MakeDesktopLogBookHost(TECSDesktop& desktop);
std::unique_ptr<TRouteDialogsHost> MakeDesktopRouteDialogsHost(TECSDesktop& desktop);
