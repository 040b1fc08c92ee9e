#pragma once
// The desktop's "open" of a web address or a mailto: link, through xdg-open and its kin (on
// Windows, the shell's "open" verb).
// Does not wait for the opened program; a failure is not reported.
#include <string>

void ShellOpen(const std::string& uri);
