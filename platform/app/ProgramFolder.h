#pragma once
// The folder the running program lies in (the folder of /proc/self/exe), without a trailing
// slash; "." when it cannot be read.
#include <string>

std::string ProgramFolder();
