#pragma once
// Putting a window of ours into another program's window.
class Fl_Window;

// Moves the shown window into parent at (0, 0) and watches parent, so that destroying it closes
// window (FLTK delivers FL_CLOSE).
void ReparentInto(Fl_Window& window, unsigned long parent);
