#pragma once
// What the library standing in for the system's saver-password libraries records of its calls.
#include <windows.h>

struct PasswordStandInCall {
  int calls = 0;
  HWND owner = nullptr;
  char registryKey[16] = {};
  DWORD reserved[2] = {};
};

// Its own entries beside the system's: the answer VerifyScreenSavePwd gives from now on, and the
// last call of either entry.
using PasswordStandInAnswer = void(WINAPI*)(BOOL answer);
using PasswordStandInLastCall = const PasswordStandInCall*(WINAPI*)();
