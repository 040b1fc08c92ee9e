// The single-instance lock as a named mutex of the session.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/app/SingleInstanceLock.h"

namespace {

// Each test its own name: another test binary running at the same time must not hold it.
std::string UniqueName(const char* base) { return std::string(base) + "." + std::to_string(GetCurrentProcessId()); }

TEST(SingleInstanceLock, HeldByOneAtATimeAndFreedWithItsObject) {
  const std::string name = UniqueName("Velmora::ScreenSaver");
  auto first = TSingleInstanceLock::TryAcquire(name);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TSingleInstanceLock::LockPath(name), name);
  // While the name is held, TryAcquire returns null rather than throwing.
  EXPECT_EQ(TSingleInstanceLock::TryAcquire(name), nullptr);
  EXPECT_NE(TSingleInstanceLock::TryAcquire(UniqueName("Another")), nullptr) << "names lock independently";
  // Destroying the lock object frees the name for the final acquire.
  first.reset();
  EXPECT_NE(TSingleInstanceLock::TryAcquire(name), nullptr);
}

// The lock is the mutex itself: another program that made it first holds the lock, as the
// screen saver's other instances do.
TEST(SingleInstanceLock, AMutexMadeElsewhereHoldsIt) {
  const std::string name = UniqueName("Velmora::Held");
  // The mutex is made without taking ownership (FALSE), yet TryAcquire still fails. The lock
  // therefore depends on the mutex existing, not on who owns it.
  HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(TSingleInstanceLock::TryAcquire(name), nullptr);
  CloseHandle(mutex);
  EXPECT_NE(TSingleInstanceLock::TryAcquire(name), nullptr);
}

TEST(SingleInstanceLock, SomethingElseWithTheNameIsReported) {
  const struct {
    const char* what;
    HANDLE (*make)(const char* name);
  } cases[] = {
      {"event", [](const char* name) { return CreateEventA(nullptr, FALSE, FALSE, name); }},
      {"semaphore", [](const char* name) { return CreateSemaphoreA(nullptr, 0, 1, name); }},
      {"file mapping",
       [](const char* name) {
         // INVALID_HANDLE_VALUE gives a 4096-byte mapping backed by the paging file rather than by
         // a file.
         return CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name);
       }},
  };
  const std::string name = UniqueName("Velmora::Taken");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HANDLE other = c.make(name.c_str());
    ASSERT_NE(other, nullptr);
    try {
      TSingleInstanceLock::TryAcquire(name);
      // This is reached only if TryAcquire returned, whatever it returned.
      ADD_FAILURE() << "taken";
    } catch (const ELockUnavailable& error) {
      EXPECT_EQ(std::string(error.what()),
                "cannot take the lock " + name + ": the name belongs to something other than a mutex");
    }
    // Each case needs the name free so it can make its own kind of object under it.
    CloseHandle(other);
  }
}

TEST(SingleInstanceLock, NamesNeverChooseANamespace) {
  // Each backslash becomes an underscore, so a "Global\" prefix cannot select the global
  // namespace.
  EXPECT_EQ(TSingleInstanceLock::LockPath("Global\\x\\y"), "Global_x_y");
  const std::string name = UniqueName("Global\\Velmora");
  auto lock = TSingleInstanceLock::TryAcquire(name);
  ASSERT_NE(lock, nullptr);
  // Opening the raw name looks in the global namespace. Finding nothing there shows the lock used
  // the rewritten name in the session's namespace.
  HANDLE global = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
  EXPECT_EQ(global, nullptr) << "made in the session's namespace, not the global one";
  if (global != nullptr) CloseHandle(global);
}

}  // namespace
