#pragma once
// A window of ours inside another program's window, which may be destroyed at any moment.
class Fl_Window;

// Makes window's X window as a child of parent at (0, 0), so that it is never a top-level window
// of its own, and shows it there; from then on FLTK delivers FL_CLOSE when parent (and so window)
// is destroyed, parent's size changes reach FLTK, and X errors about the vanished windows end the
// application's run quietly instead of being printed. False when parent is already gone.
bool ShowInside(Fl_Window& window, unsigned long parent);
