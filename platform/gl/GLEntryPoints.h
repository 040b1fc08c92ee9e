#pragma once
// OpenGL's entry points beyond version 1.1 (multitexturing, framebuffer objects), declared by
// their usual names for the code that draws with them. Include this instead of <GL/gl.h> and
// <GL/glext.h>, and before any other header that includes them.
//
// Linux's GL library exports them. Windows' opengl32 exports only version 1.1: there the backend
// defines the functions listed in platform/gl/wgl/GLEntryPoints.cpp, each a call through the
// driver's pointer that wglGetProcAddress gives on the function's first call. A context must be
// current then; without one, or with a driver that lacks the function, the call throws
// std::runtime_error naming it. A function missing from that list fails the Windows link.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/gl.h>
#include <GL/glext.h>
