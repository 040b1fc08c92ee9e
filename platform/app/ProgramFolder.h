#pragma once
// The folder the running program lies in (the folder of /proc/self/exe; on Windows, of the
// module's file name, in the ANSI code page that file names are opened in), without a trailing
// slash; "." when it cannot be read.
#include <string>

std::string ProgramFolder();

// The separator of folders in this system's paths as users read them: '/' or '\'.
extern const char kPathSeparator;
// The file name in folder, written with this system's separator throughout (Windows takes '/'
// too, but a message naming "C:\Velmora/velmoras.3ds" reads as a fault).
std::string PathInFolder(const std::string& folder, const std::string& name);
