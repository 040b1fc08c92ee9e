#pragma once
// A window of ours inside another program's window, which may be destroyed at any moment.
class Fl_Window;

// Makes window's X window as a child of parent at (0, 0), so that it is never a top-level window
// of its own, and shows it there; from then on FLTK delivers FL_CLOSE when parent (and so window)
// is destroyed, parent's size changes reach FLTK, and X errors about the vanished windows end the
// application's run quietly instead of being printed. False when parent is already gone.
bool ShowInside(Fl_Window& window, unsigned long parent);

// Whether any window of this process has been shown inside another program's window.
bool InsideForeignWindow();
// Whether window, shown inside another program's window (or inside a window that is), is still
// there: a round trip to the server. A window that is gone never comes back, so a yes also holds
// for every request made before the question, such as the GL driver's reading of the window's
// size when a context is made current on it. A no has ended the application's run.
bool StillThere(const Fl_Window& window);
