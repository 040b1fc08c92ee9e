#pragma once
// The cursor over one FLTK window, under the process's cursor display count (Cursor.h).
#include "platform/app/Control.h"

class Fl_Window;

// Sets the window's cursor to cursor, or to none while the display count is negative.
void SetWindowCursor(Fl_Window& window, TCursor cursor);
