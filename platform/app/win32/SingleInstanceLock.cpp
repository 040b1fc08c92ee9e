#include "platform/app/SingleInstanceLock.h"

#include "platform/app/win32/Native.h"

namespace {

// Only the namespace prefix may hold a backslash; the name never chooses one.
std::string MutexName(std::string name) {
  for (char& c : name) {
    if (c == '\\') c = '_';
  }
  return name;
}

}  // namespace

std::string TSingleInstanceLock::LockPath(const std::string& name) { return MutexName(name); }

// Whoever made the mutex first holds the lock; a mutex we may not open (another user's, in this
// session) is held by someone else all the same.
std::unique_ptr<TSingleInstanceLock> TSingleInstanceLock::TryAcquire(const std::string& name) {
  const std::string mutexName = MutexName(name);
  HANDLE mutex = CreateMutexA(nullptr, FALSE, mutexName.c_str());
  const DWORD error = GetLastError();
  if (mutex != nullptr && error == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return nullptr;
  }
  if (mutex == nullptr && error == ERROR_ACCESS_DENIED) return nullptr;
  if (mutex == nullptr) {
    const std::string why =
        error == ERROR_INVALID_HANDLE ? "the name belongs to something other than a mutex" : SystemErrorText(error);
    throw ELockUnavailable("cannot take the lock " + mutexName + ": " + why);
  }
  return std::unique_ptr<TSingleInstanceLock>(new TSingleInstanceLock(reinterpret_cast<std::intptr_t>(mutex)));
}

TSingleInstanceLock::~TSingleInstanceLock() { CloseHandle(reinterpret_cast<HANDLE>(handle_)); }
