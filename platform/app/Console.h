#pragma once
// Where the program's messages go (--help, --version, a snapshot's errors): its standard output
// and error. A Linux program has them from whoever started it. A Windows program of the graphical
// subsystem, as a screen saver is, gets no console of its own: its messages reach a file or pipe
// it was given, and otherwise the console of the program that started it (cmd, PowerShell), if
// that one has a console.
void ReachParentConsole();
