// The single-instance lock on real files in a temporary runtime folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/app/SingleInstanceLock.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTemp.h"

namespace fs = std::filesystem;

namespace {

class LockFolder : public ::testing::Test {
 protected:
  // Declaration order matters here: the folder is made, then dir_ reads its path, then
  // XDG_RUNTIME_DIR is pointed at it.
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
  first.reset();
  EXPECT_NE(TSingleInstanceLock::TryAcquire("Velmora::ScreenSaver"), nullptr);
}

// Whatever is planted where the lock file goes is reported, never followed, opened or changed.
TEST_F(LockFolder, SomethingPlantedInItsPlaceIsReportedAndLeftAlone) {
  const std::string path = dir_ + "/Velmora::ScreenSaver.lock";
  struct Case {
    const char* name;
    // When plant returns false the loop prints a note on stdout and moves on, so that a case the
    // system refuses is skipped, not failed.
    bool (*plant)(const std::string& path);  // false: cannot be planted here (not root)
  };
  const Case cases[] = {
      {"link", [](const std::string& at) { fs::create_symlink(at + "-elsewhere", at); return true; }},
      {"fifo", [](const std::string& at) { return mkfifo(at.c_str(), 0600) == 0; }},
      {"folder", [](const std::string& at) { return fs::create_directory(at); }},
      {"another user's file",
       [](const std::string& at) { std::ofstream{at}; return chown(at.c_str(), 65534, 65534) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all clears whatever the previous case planted, a folder included, before the next one
    // is planted.
    fs::remove_all(path);
    if (!c.plant(path)) {
      std::cout << "skipped: cannot plant a " << c.name << " here\n";
      continue;
    }
    struct stat before {};
    // lstat rather than stat, so the mode and owner recorded belong to the planted object itself
    // and not to a link's target.
    lstat(path.c_str(), &before);
    try {
      // In this version TryAcquire reports the problem by throwing ELockUnavailable. If it returns
      // at all, the lock counts as wrongly taken.
      TSingleInstanceLock::TryAcquire("Velmora::ScreenSaver");
      ADD_FAILURE() << "taken";
    } catch (const ELockUnavailable& error) {
      // rfind with position 0 finds the prefix only at the start, so this checks how the message
      // begins and leaves the reason after the colon open.
      EXPECT_EQ(std::string(error.what()).rfind("cannot take the lock " + path + ": ", 0), 0u) << error.what();
    }
    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    // For the link case, the target must still not exist after the attempt.
    EXPECT_FALSE(fs::exists(path + "-elsewhere"));
  }
}

TEST_F(LockFolder, ARuntimeFolderOthersCanWriteIsNotUsed) {
  // Mode 0777 lets other users write into the runtime folder. The lock must refuse the folder and
  // create no file in it.
  chmod(dir_.c_str(), 0777);
  EXPECT_THROW(TSingleInstanceLock::TryAcquire("N"), ELockUnavailable);
  EXPECT_FALSE(fs::exists(dir_ + "/N.lock"));
}

TEST_F(LockFolder, NamesNeverLeaveTheFolder) {
  EXPECT_EQ(TSingleInstanceLock::LockPath("../x/y"), dir_ + "/.._x_y.lock");
}

// Without a runtime folder the lock lives in a folder of the user's own, made private.
class NoRuntimeFolder : public ::testing::Test {
 protected:
  unsigned FolderMode() const {
    struct stat info {};
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits, so the result compares exactly with 0700. It is 0 when the folder is missing.
    return lstat(folder_.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }

  test_support::ScopedTempFolder home_{"velmora-lock-home"};
  test_support::ScopedEnvironment runtime_{"XDG_RUNTIME_DIR", std::nullopt};
  test_support::ScopedEnvironment cache_{"XDG_CACHE_HOME", std::nullopt};
  test_support::ScopedEnvironment homeVariable_{"HOME", home_.Path()};
  // The folder expected when XDG_CACHE_HOME is unset: under HOME's .cache.
  const std::string folder_ = home_.Path() + "/.cache/velmora";
};

TEST_F(NoRuntimeFolder, APrivateFolderInTheUsersCacheIsMadeAndUsed) {
  EXPECT_EQ(TSingleInstanceLock::LockPath("N"), folder_ + "/N.lock");
  runtime_.Set("relative");
  EXPECT_EQ(TSingleInstanceLock::LockPath("N"), folder_ + "/N.lock") << "a relative runtime folder is ignored";
  cache_.Set(home_.Path() + "/cache");
  EXPECT_EQ(TSingleInstanceLock::LockPath("N"), home_.Path() + "/cache/velmora/N.lock");
  // XDG_CACHE_HOME is unset again so that the acquisitions below use folder_.
  cache_.Set(std::nullopt);

  auto first = TSingleInstanceLock::TryAcquire("N");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(FolderMode(), 0700u);
  EXPECT_EQ(TSingleInstanceLock::TryAcquire("N"), nullptr);
  first.reset();
  // The folder is opened to everyone after it was made. The next acquisition must restore 0700,
  // not refuse the folder.
  chmod(folder_.c_str(), 0777);
  EXPECT_NE(TSingleInstanceLock::TryAcquire("N"), nullptr);
  EXPECT_EQ(FolderMode(), 0700u) << "our own folder is made private again";
}

TEST_F(NoRuntimeFolder, AFolderThatIsNotOursOrNoHomeIsReported) {
  fs::create_directories(home_.Path() + "/.cache");
  // A symbolic link stands where the folder would go, pointing at a path that does not exist.
  fs::create_symlink(home_.Path() + "/elsewhere", folder_);
  EXPECT_THROW(TSingleInstanceLock::TryAcquire("N"), ELockUnavailable);
  EXPECT_FALSE(fs::exists(home_.Path() + "/elsewhere"));
  fs::remove(folder_);
  // The case of a folder owned by someone else is checked only when chown succeeds, which needs
  // privilege.
  if (fs::create_directory(folder_) && chown(folder_.c_str(), 65534, 65534) == 0) {
    EXPECT_THROW(TSingleInstanceLock::TryAcquire("N"), ELockUnavailable);
  }
  homeVariable_.Set(std::nullopt);
  // With neither a runtime folder nor HOME there is no path at all, and TryAcquire throws instead
  // of guessing one.
  EXPECT_EQ(TSingleInstanceLock::LockPath("N"), "");
  EXPECT_THROW(TSingleInstanceLock::TryAcquire("N"), ELockUnavailable);
}

}  // namespace
