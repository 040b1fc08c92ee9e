#pragma once
// Frames of a GL window are shown as soon as they are drawn, without waiting for the vertical
// retrace: wglSwapIntervalEXT(0), where the driver offers that extension; elsewhere nothing
// changes. Call with the window's context current.
void DisableVerticalSync();
