#pragma once
// Identity of the OpenGL context current on this thread.
//
// Context-bound handles (display lists, textures) remember the context they were made in and read
// as 0 in any other, so an object drawn into a new context rebuilds its resources there.
// Every context wrapper (offscreen, window) takes a fresh id when created and announces it on
// MakeCurrent; 0 means "no context of ours is current".
#include <cstdint>

using GLContextId = std::uint64_t;

GLContextId NewGLContextId();
GLContextId CurrentGLContextId();
void SetCurrentGLContextId(GLContextId id);
