#include "platform/app/SaverPassword.h"

// Linux has no system saver password and neither library.

TPasswordCheck VerifySaverPassword(const TControl&) { return {true, TPasswordStep::NoLibrary}; }

TPasswordStep ChangeSaverPassword(unsigned long) { return TPasswordStep::NoLibrary; }
