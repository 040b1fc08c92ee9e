#include "platform/app/Console.h"

// The shell's terminal, file or pipe is already the program's standard output and error.
void ReachParentConsole() {}
