// The single-instance lock on real files in a temporary runtime folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/app/SingleInstanceLock.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTemp.h"

namespace fs = std::filesystem;

namespace {

class LockFolder : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so the folder exists before dir_ reads its path,
  // and XDG_RUNTIME_DIR points at it for as long as the fixture lives.
  test_support::ScopedTempFolder folder_{"velmora-lock"};
  const std::string dir_ = folder_.Path();
  test_support::ScopedEnvironment runtime_{"XDG_RUNTIME_DIR", dir_};
};

TEST_F(LockFolder, HeldByOneAtATimeAndFreedWithItsObject) {
  auto first = TSingleInstanceLock::TryAcquire("Velmora::ScreenSaver");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TSingleInstanceLock::LockPath("Velmora::ScreenSaver"), dir_ + "/Velmora::ScreenSaver.lock");
  EXPECT_EQ(TSingleInstanceLock::TryAcquire("Velmora::ScreenSaver"), nullptr);
  EXPECT_NE(TSingleInstanceLock::TryAcquire("Another"), nullptr) << "names lock independently";
  // Destroying the holder frees the name, so the same process can take it again right away.
  first.reset();
  EXPECT_NE(TSingleInstanceLock::TryAcquire("Velmora::ScreenSaver"), nullptr);
}

TEST_F(LockFolder, ASymbolicLinkInItsPlaceIsNotFollowed) {
  const std::string target = dir_ + "/elsewhere";
  // The link's target does not exist. TryAcquire must return null and must not create anything
  // through the link.
  fs::create_symlink(target, dir_ + "/Velmora::ScreenSaver.lock");
  EXPECT_EQ(TSingleInstanceLock::TryAcquire("Velmora::ScreenSaver"), nullptr);
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(LockFolder, NamesNeverLeaveTheFolder) {
  // Each slash becomes an underscore, so the dots remain plain characters of a file name inside
  // the folder.
  EXPECT_EQ(TSingleInstanceLock::LockPath("../x/y"), dir_ + "/.._x_y.lock");
}

TEST(LockPath, WithoutARuntimeFolderAPerUserFileInTmp) {
  test_support::ScopedEnvironment runtime("XDG_RUNTIME_DIR", std::nullopt);
  EXPECT_EQ(TSingleInstanceLock::LockPath("N"), "/tmp/velmora-" + std::to_string(getuid()) + "-N.lock");
  // A relative runtime folder is treated like an unset one, and the path falls back to a per-user
  // name built from getuid().
  runtime.Set("relative");
  EXPECT_EQ(TSingleInstanceLock::LockPath("N"), "/tmp/velmora-" + std::to_string(getuid()) + "-N.lock");
}

}  // namespace
