#pragma once
// The system's saver password, on systems that keep one: Windows' "password.cpl" asks it before
// a full-screen run ends, and "mpr.dll" shows the dialog that changes it. Each library is loaded
// from the system directory for its one call and freed after it. Where the library or its entry
// is missing (Windows of the NT family and Wine have no "password.cpl"; Linux has neither
// library) the step is skipped: no password is asked and nothing is changed.
#include "platform/app/Control.h"

// What became of a step.
enum class TPasswordStep {
  Called,     // the system's entry ran
  NoLibrary,  // the library did not load
  NoEntry,    // the library has no such entry
};

struct TPasswordCheck {
  bool passed;  // the right password was given, or none was asked
  TPasswordStep step;
};

// Asks the saver password in the system's dialog, owned by owner's window; returns when the
// dialog closes. Asks only: whether a password is wanted ("ScreenSaveUsePassword") is the
// caller's to read.
TPasswordCheck VerifySaverPassword(const TControl& owner);

// The system's dialog that changes the saver password (for the settings key "SCRSAVE"), owned by
// window (a window handle's number; 0: no owner); returns when the dialog closes.
TPasswordStep ChangeSaverPassword(unsigned long window);
