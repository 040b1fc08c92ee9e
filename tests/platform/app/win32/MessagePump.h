#pragma once
// Input as the system delivers it (posted to the window with the focus) and the application's own
// message handling, for tests of real windows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/app/win32/Native.h"

namespace test_support {

// Handles every message waiting, as the application's loop does.
inline void DrainMessages() {
  MSG message{};
  for (int k = 0; k < 10000 && PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); ++k) ProcessNextMessage();
}

// Handles messages as the application's loop does until done() holds. Gives up after a minute: a
// guard against a hang, not a measure of speed.
inline bool PumpUntil(const std::function<bool()>& done) {
  const UINT_PTR wakeUp = SetTimer(nullptr, 0, 50, nullptr);
  const ULONGLONG giveUp = GetTickCount64() + 60000;
  while (!done() && GetTickCount64() < giveUp) ProcessNextMessage();
  KillTimer(nullptr, wakeUp);
  return done();
}

// Starts a program; its process handle (the caller closes it), none when it cannot start.
inline HANDLE StartProgram(std::wstring commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return nullptr;
  }
  CloseHandle(process.hThread);
  return process.hProcess;
}

// Handles messages until process has ended: it may wait for our windows meanwhile.
inline bool PumpUntilEnded(HANDLE process) {
  return PumpUntil([process] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; });
}

// A key pressed and released over the window with the focus, Shift held or not.
inline void PressKey(UINT key, bool shift = false) {
  BYTE state[256] = {};
  GetKeyboardState(state);
  state[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(state);
  HWND target = GetFocus();
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(target, WM_KEYDOWN, key, scan | 1);
  PostMessageW(target, WM_KEYUP, key, scan | 1 | (1LL << 30) | (1LL << 31));
  DrainMessages();
  state[VK_SHIFT] = 0;
  SetKeyboardState(state);
}

// A character typed into window, as TranslateMessage makes it.
inline void TypeCharacter(HWND window, wchar_t character) {
  PostMessageW(window, WM_CHAR, character, 1);
  DrainMessages();
}

}  // namespace test_support
