// Stands in for the system's saver-password libraries, which Wine and Windows of the NT family
// lack ("password.cpl") or keep as a stub: the entries by the system's names and signatures,
// recording each call and giving the answer the test chose.
#include "tests/platform/app/win32/PasswordStandIn.h"

#include <cstring>

namespace {

BOOL answer = TRUE;
PasswordStandInCall last;

}  // namespace

extern "C" {

__declspec(dllexport) BOOL WINAPI VerifyScreenSavePwd(HWND owner) {
  last = {last.calls + 1, owner, {}, {}};
  return answer;
}

__declspec(dllexport) DWORD WINAPI
    PwdChangePasswordA(LPCSTR registryKey, HWND owner, DWORD reserved1, DWORD reserved2) {
  last = {last.calls + 1, owner, {}, {reserved1, reserved2}};
  std::strncpy(last.registryKey, registryKey, sizeof last.registryKey - 1);
  return 0;
}

__declspec(dllexport) void WINAPI PasswordStandInSetAnswer(BOOL newAnswer) { answer = newAnswer; }

__declspec(dllexport) const PasswordStandInCall* WINAPI PasswordStandInLast() { return &last; }

}  // extern "C"
