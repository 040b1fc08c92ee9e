#pragma once
// Requests to the window manager (EWMH) about a shown top-level window. Without a window manager
// they do nothing, and nothing is needed: the window is then on top and keys follow the pointer.
class Fl_Window;

// Keeps the window above others (_NET_WM_STATE_ABOVE).
void AskStayOnTop(Fl_Window& window);
// Gives the window the keyboard focus (_NET_ACTIVE_WINDOW), as a screen saver that ends on a
// key needs: a window manager may otherwise leave the focus where it was.
void AskForFocus(Fl_Window& window);
