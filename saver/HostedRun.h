#pragma once
// Runs beside the dispatch table: the hosted run inside a screen-saver host's window, and the
// viewer settings (frame cap, frame-rate overlay) every run takes from its options.
#include <functional>

#include "saver/RunOptions.h"

class TForm;

// Gives every viewer of form the frame cap and overlay of options.
void ApplyViewerOptions(TForm& form, const TRunOptions& options);

// The hosted run: the main form, made by createMainForm through the application, shows its full
// scene inside the host's window (HostWindowId) at that window's size and follows it. The host
// owns the window, the input and the ending: no lock, no cursor change, no grab. The run ends
// when the host's window goes away or on SIGTERM, SIGINT or SIGHUP. Returns the exit status:
// 0, or 1 (with a message on stderr) when there is no such window to draw into.
int RunHosted(const TRunOptions& options, const std::function<void()>& createMainForm);
