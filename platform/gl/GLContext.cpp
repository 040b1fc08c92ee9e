/*
 * Ids come from one atomic counter shared by all threads, so the first id is 1. The current id
 * belongs to each thread and is 0 until set.
 */
#include "platform/gl/GLContext.h"

#include <atomic>

namespace {
std::atomic<GLContextId> lastIssuedId{0};
thread_local GLContextId currentId = 0;
}  // namespace

GLContextId NewGLContextId() { return ++lastIssuedId; }
GLContextId CurrentGLContextId() { return currentId; }
void SetCurrentGLContextId(GLContextId id) { currentId = id; }
