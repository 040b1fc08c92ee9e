#pragma once
// The pixel format a WGL context of ours is made on, for the offscreen context and the viewer.
#include <windows.h>

// RGBA drawn with OpenGL into a window, 24-bit depth, on the main plane; callers add what they
// need besides (double buffering, alpha, stencil, colour depth).
PIXELFORMATDESCRIPTOR OpenGLPixelFormat(DWORD extraFlags);

// Chooses the closest format the driver offers and sets it on dc. Throws std::runtime_error naming
// the call that failed, the Windows error and what, the format asked for.
void SetOpenGLPixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR& wanted, const char* what);
