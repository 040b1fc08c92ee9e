// The single-instance lock on real files in a temporary runtime folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/app/SingleInstanceLock.h"

namespace fs = std::filesystem;

namespace {

class LockFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velmora-lock-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_;
};

TEST_F(LockFolder, HeldByOneAtATimeAndFreedWithItsObject) {
  auto first = TSingleInstanceLock::TryAcquire("Velmora::ScreenSaver");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TSingleInstanceLock::LockPath("Velmora::ScreenSaver"), dir_ + "/Velmora::ScreenSaver.lock");
  EXPECT_EQ(TSingleInstanceLock::TryAcquire("Velmora::ScreenSaver"), nullptr);
  EXPECT_NE(TSingleInstanceLock::TryAcquire("Another"), nullptr) << "names lock independently";
  first.reset();
  EXPECT_NE(TSingleInstanceLock::TryAcquire("Velmora::ScreenSaver"), nullptr);
}

TEST_F(LockFolder, ASymbolicLinkInItsPlaceIsNotFollowed) {
  const std::string target = dir_ + "/elsewhere";
  fs::create_symlink(target, dir_ + "/Velmora::ScreenSaver.lock");
  EXPECT_EQ(TSingleInstanceLock::TryAcquire("Velmora::ScreenSaver"), nullptr);
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(LockFolder, NamesNeverLeaveTheFolder) {
  EXPECT_EQ(TSingleInstanceLock::LockPath("../x/y"), dir_ + "/.._x_y.lock");
}

TEST(LockPath, WithoutARuntimeFolderAPerUserFileInTmp) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string runtime = saved ? saved : "";
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(TSingleInstanceLock::LockPath("N"), "/tmp/velmora-" + std::to_string(getuid()) + "-N.lock");
  setenv("XDG_RUNTIME_DIR", "relative", 1);
  EXPECT_EQ(TSingleInstanceLock::LockPath("N"), "/tmp/velmora-" + std::to_string(getuid()) + "-N.lock");
  if (saved) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1); else unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
