#pragma once
// Temporaries that a termination signal removes before the process ends: a program killed with
// SIGTERM, SIGINT or SIGHUP while it writes a replacement file leaves no half-written file behind.
//
// While any temporary is registered, each of these signals whose action is the default one (to
// end the process) gets a handler that unlinks the registered paths and then ends the process with
// the same signal, as the default action would have; a signal the program handles or ignores is
// left to it (its handler returns to the writer, whose own clean-up removes the temporary). The
// defaults come back when the last temporary is forgotten.
#include <string>

namespace temporary_cleanup {

// Before the file is made, so that it is never on disk unregistered. False when the path is too
// long to be kept for the handler or every place is taken (the file is then not covered).
bool Register(const std::string& path);
// After the file was renamed or removed (a signal in between finds nothing to remove).
void Forget(const std::string& path);

}  // namespace temporary_cleanup
