#pragma once
// Frames of a GL window are shown as soon as they are drawn, without waiting for the vertical
// retrace. FLTK has no call for it, so this asks GLX (glXSwapIntervalEXT) directly; where the
// extension is missing nothing changes. Call with the window's context current, after it is shown.
// (Never query GLX_SWAP_INTERVAL_EXT back: glXQueryDrawable crashes inside Mesa's GLX.)
class Fl_Window;

void DisableVerticalSync(Fl_Window& window);
