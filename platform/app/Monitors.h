#pragma once
// The desktop's monitors as the system lays them out.
#include <vector>

#include "platform/app/Control.h"

// Each monitor's rectangle in screen pixels (negative left of or above the primary monitor where
// the system places them so), in the system's order; empty when the system tells of none.
std::vector<TBounds> DesktopMonitors();

// The smallest rectangle that holds every monitor; empty for none.
TBounds DesktopBounds(const std::vector<TBounds>& monitors);
