#pragma once
// The folder the running program lies in (the folder of /proc/self/exe; on Windows, of the
// module's file name, in the ANSI code page that file names are opened in), without a trailing
// slash; "." when it cannot be read.
#include <string>

std::string ProgramFolder();
