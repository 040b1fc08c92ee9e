#pragma once
// A still of the full-screen run: the scene built and stepped offscreen through EGL, with no
// window and no X display.
#include "saver/RunOptions.h"

// Renders the full-screen scene, options.snapshotWidth x snapshotHeight pixels, as it stands
// options.snapshotTime seconds after the start with the run's text, and writes it as a PNG into
// options.snapshotFile. The frame driver takes the steps a 60 Hz run would take from 0 to that
// time; the one frame drawn is recorded in the frame log (TFrameLog) as a window's are. Throws
// std::exception with a message for the user, before anything is written, when a material
// picture or a model file cannot be loaded; and when the GL context or the file fails; a stored text that cannot be read is reported on stderr and the picture still written.
void WriteSnapshot(const TRunOptions& options);
