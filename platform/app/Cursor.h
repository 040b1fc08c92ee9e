#pragma once
// The mouse cursor's display count, the way the system kept it: the cursor shows while the count
// is 0 or more. Starts at 0. Applies to every window of the process.
#include <FL/Enumerations.H>

class Fl_Window;

// Adds 1 (show) or -1 (hide) and returns the new count.
int ShowCursor(bool show);
bool CursorHidden();
// Sets the window's cursor to shape, or to none while the count is negative.
void SetWindowCursor(Fl_Window& window, Fl_Cursor shape);
