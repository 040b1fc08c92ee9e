#include "platform/app/SaverPassword.h"

#include "platform/app/win32/SaverPasswordLibraries.h"

namespace {

constexpr const char* kVerifyLibrary = "password.cpl";
constexpr const char* kChangeLibrary = "mpr.dll";

class LoadedLibrary {
 public:
  // An empty path loads nothing.
  explicit LoadedLibrary(const std::string& path) : module_(path.empty() ? nullptr : LoadLibraryA(path.c_str())) {}
  ~LoadedLibrary() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool Loaded() const { return module_ != nullptr; }
  // None when the library has no such entry.
  template <class Function>
  Function Entry(const char* name) const {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  HMODULE module_;
};

using VerifyScreenSavePwd = BOOL(WINAPI*)(HWND owner);
using PwdChangePassword = DWORD(WINAPI*)(LPCSTR registryKey, HWND owner, DWORD reserved1, DWORD reserved2);

// No library path at all when the system directory is unknown: the bare name would be searched for.
std::string InSystemFolder(const char* name) {
  const std::string folder = SystemFolder();
  return folder.empty() ? std::string() : folder + name;
}

}  // namespace

std::string SystemFolder() {
  char path[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  std::string folder(path, length);
  if (folder.back() != '\\') folder += '\\';
  return folder;
}

TPasswordCheck VerifyScreenSavePwdIn(const std::string& path, HWND owner) {
  const LoadedLibrary library(path);
  if (!library.Loaded()) return {true, TPasswordStep::NoLibrary};
  const auto verify = library.Entry<VerifyScreenSavePwd>("VerifyScreenSavePwd");
  if (verify == nullptr) return {true, TPasswordStep::NoEntry};
  return {verify(owner) != FALSE, TPasswordStep::Called};
}

// The entry's answer says nothing the saver acts on: the dialog has told the user already.
TPasswordStep PwdChangePasswordIn(const std::string& path, HWND window) {
  const LoadedLibrary library(path);
  if (!library.Loaded()) return TPasswordStep::NoLibrary;
  const auto change = library.Entry<PwdChangePassword>("PwdChangePasswordA");
  if (change == nullptr) return TPasswordStep::NoEntry;
  change("SCRSAVE", window, 0, 0);
  return TPasswordStep::Called;
}

TPasswordCheck VerifySaverPassword(const TControl& owner) {
  return VerifyScreenSavePwdIn(InSystemFolder(kVerifyLibrary), HandleOf(owner));
}

TPasswordStep ChangeSaverPassword(unsigned long window) {
  return PwdChangePasswordIn(InSystemFolder(kChangeLibrary), HandleFromId(window));
}
