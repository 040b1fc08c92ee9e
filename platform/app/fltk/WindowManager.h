#pragma once
// Requests to the window manager (EWMH) about a shown top-level window. Without a window manager
// they do nothing, and little is needed: the window is then on top and keys follow the pointer.
class Fl_Window;

// Keeps the window above others (_NET_WM_STATE_ABOVE).
void AskStayOnTop(Fl_Window& window);
// Gives the window the keyboard focus (_NET_ACTIVE_WINDOW), as a screen saver that ends on a
// key needs: a window manager may otherwise leave the focus where it was.
void AskForFocus(Fl_Window& window);
// Gives a shown window the focus back after a window of ours that had it (a message box) went:
// asks the window manager, and sets it directly for a window no window manager looks after.
void TakeFocusBack(Fl_Window& window);
// What the window's frame offers besides moving and the close box (Motif window-manager hints,
// which most window managers read, also after the window is mapped; openbox takes its buttons
// from its theme and still offers minimising).
void AskFrameButtons(Fl_Window& window, bool resizable, bool minimize, bool maximize);
// Whether a window manager runs that spans a full-screen window over the monitors it is asked to
// (_NET_WM_FULLSCREEN_MONITORS): false when none runs.
bool WindowManagerRuns();
bool WindowManagerSpansMonitors();
// Sends the keyboard's keys to the window wherever the focus is (a grab), for a window that no
// window manager gives the focus; keys for other windows of the program still go to them.
void GrabKeys(Fl_Window& window);
