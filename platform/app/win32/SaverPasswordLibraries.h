#pragma once
// The system's libraries, each loaded by its full path for one call and freed after it: a
// library's bare name would also be looked for in the program's folder and the current one, where
// anyone may have put a file of that name.
#include "platform/app/SaverPassword.h"
#include "platform/app/win32/Native.h"

#include <string>

// The system directory as the system reports it (asked with a buffer of 260 characters), ending
// in a backslash; empty when the system does not say or the path is longer.
std::string SystemFolder();

// The saver password's two calls on the library at path: the system's, or in tests a library
// standing in for one that the system lacks.
TPasswordCheck VerifyScreenSavePwdIn(const std::string& path, HWND owner);
TPasswordStep PwdChangePasswordIn(const std::string& path, HWND window);
