// Whole-or-nothing file replacement on real files, links, FIFOs and device nodes in a private
// folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/sysmacros.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "tests/platform/files/ReplacementFileFixture.h"

namespace fs = std::filesystem;

namespace {

// A user ID other than the test's own; handing a file to it only succeeds as root, and the cases
// that need it check for that.
constexpr uid_t kAnotherUser = 65534;

class ReplacementFileTest : public ReplacementFileFixture {
 protected:
  // Keeps the permission, set-ID and sticky bits (07777) of what the path leads to, since stat
  // follows links, or gives 0 when stat fails.
  static unsigned Mode(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }
};

TEST_F(ReplacementFileTest, ReplacesWholeKeepingModeAndLinks) {
  // A fixed umask makes a new file's mode predictable: 0666 less 022 is 0644. The old mask is
  // restored at once after the writes.
  const mode_t oldMask = umask(022);
  Put(Path("kept-mode"), "old");
  chmod(Path("kept-mode").c_str(), 0640);
  fs::create_directory(Path("other"));
  Put(Path("other/target"), "old");
  fs::create_symlink(Path("other/target"), Path("link"));
  // The relative target "link" resolves inside the folder, so link-to-link leads through link to
  // other/target.
  fs::create_symlink("link", Path("link-to-link"));

  Replace(Path("new"), "fresh");
  Replace(Path("kept-mode"), "fresh");
  Replace(Path("link"), "through the link");
  // Both writes through links must land in other/target and leave the links as links; the second
  // write's text is the one left.
  Replace(Path("link-to-link"), "through two links");
  umask(oldMask);

  EXPECT_EQ(Text(Path("new")), "fresh");
  EXPECT_EQ(Mode(Path("new")), 0644u) << "0666 less the umask";
  EXPECT_EQ(Text(Path("kept-mode")), "fresh");
  EXPECT_EQ(Mode(Path("kept-mode")), 0640u);
  EXPECT_TRUE(fs::is_symlink(Path("link")));
  EXPECT_TRUE(fs::is_symlink(Path("link-to-link")));
  EXPECT_EQ(Text(Path("other/target")), "through two links");
  // Names walks subfolders too, so any temporary left in the folder or beside other/target would
  // show here.
  EXPECT_EQ(Names(), (std::set<std::string>{"new", "kept-mode", "link", "link-to-link", "other", "other/target"}))
      << "no temporary left behind";
}

TEST_F(ReplacementFileTest, TargetsThatAreNotOurRegularFilesAreRefusedUntouched) {
  struct Case {
    const char* name;
    std::function<bool(const std::string& path)> make;  // false: cannot be made here (not root)
    const char* problem;
  };
  const auto fifo = [](const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; };
  // mknod of a character device usually needs privilege; when it fails the case is skipped.
  const auto device = [](const std::string& path) { return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; };
  const auto foreign = [](const std::string& path) {
    Put(path + "-target", "theirs");
    fs::create_symlink(path + "-target", path);
    // The link stays ours, but its target is handed to another user; without root lchown fails and
    // the case is skipped.
    return lchown((path + "-target").c_str(), kAnotherUser, kAnotherUser) == 0;
  };
  const Case cases[] = {
      {"fifo", fifo, "is a pipe, not a file; it was left alone"},
      {"device like /dev/full", device, "is a device, not a file; it was left alone"},
      {"folder", [](const std::string& path) { return fs::create_directory(path); }, "is not a regular file"},
      {"link to a fifo",
       [&](const std::string& path) { return fifo(path + "-target") && (fs::create_symlink(path + "-target", path), true); },
       "is a pipe, not a file; it was left alone"},
      {"dangling link", [](const std::string& path) { fs::create_symlink(path + "-nowhere", path); return true; },
       "is a link to no file that can be written"},
      {"link to another user's file", foreign, "a file of another user"},
      {"read-only file", [](const std::string& path) { Put(path, "keep me"); return chmod(path.c_str(), 0400) == 0; },
       "is read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path(c.name);
    if (!c.make(path)) {
      std::cout << "skipped: cannot make a " << c.name << " here\n";
      continue;
    }
    // Names and lstat, which does not follow links, are taken beforehand so the checks after catch
    // a link or node that was replaced.
    const std::set<std::string> before = Names();
    struct stat was {};
    lstat(path.c_str(), &was);
    try {
      // Constructing alone must throw; getting past it means the target was accepted.
      ReplacementFile file(path, 0666);
      ADD_FAILURE() << "accepted";
    } catch (const EReplaceFileError& error) {
      EXPECT_EQ(error.Path(), path);
      // The expected problem is a fragment that must appear somewhere in the message.
      EXPECT_NE(error.Problem().find(c.problem), std::string::npos) << error.what();
    }
    struct stat is {};
    ASSERT_EQ(lstat(path.c_str(), &is), 0) << "the target is still there";
    EXPECT_EQ(is.st_mode, was.st_mode);
    EXPECT_EQ(is.st_rdev, was.st_rdev);
    EXPECT_EQ(Names(), before);
  }
  EXPECT_EQ(Text(Path("read-only file")), "keep me");
}

TEST_F(ReplacementFileTest, AFailedOrAbandonedWriteLeavesTheOldFileAndNoTemporary) {
  Put(Path("target"), "old");
  {
    ReplacementFile abandoned(Path("target"), 0666);
    std::fputs("half", abandoned.Get());
  }
  EXPECT_EQ(Text(Path("target")), "old");

  // A file-size limit makes the writes fail the way a full disk does.
  signal(SIGXFSZ, SIG_IGN);
  rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit is lowered, to 100 bytes; the failure may come from the fputs, from Commit
  // or from anything else in the try block.
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  try {
    ReplacementFile file(Path("target"), 0666);
    std::fputs(std::string(100000, 'x').c_str(), file.Get());
    file.Commit();
    ADD_FAILURE() << "a write past the limit succeeded";
  } catch (const EReplaceFileError& error) {
    EXPECT_NE(error.Problem().find("cannot be written"), std::string::npos) << error.what();
  }
  // The limit and the signal are restored before checking, so later file operations are not cut
  // short.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(Text(Path("target")), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"target"});
}

TEST_F(ReplacementFileTest, AFolderThatCannotTakeANewFileIsNamed) {
  try {
    ReplacementFile file(Path("missing/target"), 0666);
    ADD_FAILURE() << "accepted";
  } catch (const EReplaceFileError& error) {
    EXPECT_EQ(error.Problem(), "cannot make a new file in " + Path("missing") + " (No such file or directory)");
  }
}

TEST_F(ReplacementFileTest, OnlyOurAbandonedTemporariesAreCleanedUp) {
  const std::string mark = ReplacementFile::kTemporaryMark;
  const std::string abandoned = "out.png" + mark + "Ab3dE9";
  const std::string stillWritten = "out.png" + mark + "Zz9zZ9";
  const std::string foreign = "out.png" + mark + "Fo7eig";
  const std::set<std::string> kept = {
      stillWritten, foreign,
      "out.png" + mark + "toolong",   // not a name we make
      "out.png.Ab3dE9",               // another program's temporary
      "other.png" + mark + "Ab3dE9",  // belongs to another target
  };
  for (const std::string& name : kept) Put(Path(name), "someone's");
  Put(Path(abandoned), "half written");
  // Only root can hand this name to another user; otherwise it stays the test's own and counts as
  // abandoned.
  const bool haveForeign = lchown(Path(foreign).c_str(), kAnotherUser, kAnotherUser) == 0;
  // A writer that still runs holds the lock on its temporary.
  const int writer = open(Path(stillWritten).c_str(), O_RDONLY | O_CLOEXEC);
  // The exclusive flock stands in for a live writer and is held until the close after Replace, so
  // the clean-up must pass over this temporary.
  ASSERT_EQ(flock(writer, LOCK_EX), 0);

  Replace(Path("out.png"), "picture");
  close(writer);

  std::set<std::string> expected = kept;
  expected.insert("out.png");
  if (!haveForeign) expected.erase(foreign);  // without root it was ours, and abandoned
  EXPECT_EQ(Names(), expected);
  for (const std::string& name : kept) {
    // A kept name that is still there must still hold its text.
    if (fs::exists(Path(name))) {
      EXPECT_EQ(Text(Path(name)), "someone's") << name;
    }
  }
}

// Root may hand a file back to its owner: a snapshot or save by root over a user's file must not
// leave root's file in its place. The mode is set after the owner, since a change of owner clears
// the set-user-ID bit.
TEST_F(ReplacementFileTest, AReplacedFileKeepsItsOwnerGroupAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user (the mode is kept in ReplacesWhole...)";
  const unsigned modes[] = {0640, 04755, 02770};
  for (const unsigned mode : modes) {
    SCOPED_TRACE(mode);
    const std::string path = Path("theirs-" + std::to_string(mode));
    Put(path, "old");
    // The group differs from the owner, so an owner and group that were swapped or lost would
    // show.
    ASSERT_EQ(chown(path.c_str(), kAnotherUser, kAnotherUser + 1), 0);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    Replace(path, "new");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(Text(path), "new");
    EXPECT_EQ(info.st_uid, kAnotherUser);
    EXPECT_EQ(info.st_gid, kAnotherUser + 1);
    EXPECT_EQ(info.st_mode & 07777, mode);
  }
}

// How a child that writes ended: the signal that ended it, or 0 when it exited.
int EndingSignal(pid_t child) {
  int status = 0;
  // waitpid blocks until the child ends.
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST_F(ReplacementFileTest, ATerminationSignalDuringAWriteRemovesTheTemporaryAndStillEndsTheProcess) {
  Put(Path("target"), "old");
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ReplacementFile file(Path("target"), 0666);
      std::fputs("half", file.Get());
      // The signal arrives while the temporary exists; _exit(0) runs only if the process survives
      // it, which EndingSignal would report as 0.
      raise(signal);
      _exit(0);
    }
    EXPECT_EQ(EndingSignal(child), signal);
    EXPECT_EQ(Names(), std::set<std::string>{"target"});
    EXPECT_EQ(Text(Path("target")), "old");
  }
}

// The clean-up takes the default action's place only while a temporary exists, and never takes
// the place of a handler the program set.
TEST_F(ReplacementFileTest, SignalHandlersAreTheProgramsOutsideAWriteAndWhenItSetsThem) {
  const auto handler = [] {
    struct sigaction action {};
    // A null new action only reads SIGTERM's current disposition and leaves it as it is.
    sigaction(SIGTERM, nullptr, &action);
    return action.sa_handler;
  };
  {
    ReplacementFile file(Path("target"), 0666);
    EXPECT_NE(handler(), SIG_DFL) << "a write covers its temporary";
  }
  EXPECT_EQ(handler(), SIG_DFL) << "after the write, the default again";
  // The unary + turns the captureless lambda into a plain function pointer that signal accepts and
  // that sa_handler can be compared with.
  const auto programs = +[](int) {};
  signal(SIGTERM, programs);
  {
    ReplacementFile file(Path("target"), 0666);
    EXPECT_EQ(handler(), programs);
    file.Commit();
  }
  EXPECT_EQ(handler(), programs);
  // SIGTERM is put back to its default so later tests start from it.
  signal(SIGTERM, SIG_DFL);
}

// A bounded trial: writers killed at random moments, most of them while a temporary exists.
TEST_F(ReplacementFileTest, WritersKilledAtRandomMomentsLeaveNoTemporary) {
  // A 1 MiB text makes each write last long enough for most kills to land while a temporary
  // exists.
  const std::string big(1 << 20, 'x');
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> microseconds(0, 20000);
  int killed = 0;
  for (int round = 0; round < 60; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child writes for ever and ends only by a signal.
      for (;;) Replace(Path("target"), big);
    }
    usleep(static_cast<useconds_t>(microseconds(random)));
    kill(child, SIGTERM);
    killed += EndingSignal(child) == SIGTERM;
    const std::set<std::string> names = Names();
    // A name is empty before the first commit lands; on failure the last name, which sorts after
    // "target", is the one shown.
    ASSERT_TRUE(names.empty() || names == std::set<std::string>{"target"}) << "round " << round << ": "
                                                                         << *names.rbegin();
  }
  // Each of the 60 children must end by SIGTERM, not by exiting or by another signal.
  EXPECT_EQ(killed, 60);
}

}  // namespace
