// What `velmora --snapshot` does to the files around it: the path it is given and the settings
// file it reads. Real runs of the program, no X server.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EndToEnd.h"
#include "tests/support/ScopedTemp.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kUnprivileged = 65534;

std::string Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SnapshotFiles : public ::testing::Test {
 protected:
  SnapshotFiles() { chmod(folder_.Path().c_str(), 0755); }

  // The snapshot run's exit status (-1: still running after a minute) and its output in log_.
  // program: the program to run (another copy reads the files of its own folder).
  int Snapshot(const std::string& target, const std::vector<std::string>& runAs = {},
               const std::string& program = VELMORA_BINARY) {
    std::vector<std::string> argv = runAs;
    argv.push_back(program);
    argv.push_back("--snapshot");
    argv.push_back(target);
    for (const std::string& word : options_) argv.push_back(word);
    const std::string logFile = Path("run.log");
    fs::remove(logFile);
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=" + Path("home"),
                                            "XDG_CONFIG_HOME=" + Path("config")};
    // A sanitizer build's run keeps the test's sanitizer settings (leak reports off: the system
    // libraries' leaks would change its status).
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    }
    e2e::Process run(argv, environment, logFile);
    const std::optional<int> status = run.WaitExit(60);
    log_ = run.Log();
    fs::remove(logFile);
    return status.value_or(-1);
  }
  std::string Path(const std::string& name) const { return folder_.Path() + "/" + name; }
  std::set<std::string> Names(const std::string& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }

  test_support::ScopedTempFolder folder_{"velmora-snapshot-files"};
  std::vector<std::string> options_{"--size", "64x48"};
  std::string log_;
};

TEST_F(SnapshotFiles, ATargetThatIsNotARegularFileIsRefusedAndLeftAsItWas) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    bool (*stillThere)(const std::string& path);
    const char* said;
  };
  const Case cases[] = {
      {"fifo", [](const std::string& path) { mkfifo(path.c_str(), 0600); },
       [](const std::string& path) { return fs::is_fifo(path); }, "is a pipe, not a file; it was left alone"},
      {"folder", [](const std::string& path) { fs::create_directory(path); },
       [](const std::string& path) { return fs::is_directory(path); }, "is not a regular file; it was left alone"},
      {"link to a fifo",
       [](const std::string& path) {
         mkfifo((path + "-target").c_str(), 0600);
         fs::create_symlink(path + "-target", path);
       },
       [](const std::string& path) { return fs::is_symlink(path) && fs::is_fifo(path); },
       "is a pipe, not a file; it was left alone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = Path(c.name);
    c.make(target);
    EXPECT_EQ(Snapshot(target), 1) << log_;
    EXPECT_NE(log_.find(target + ": " + c.said), std::string::npos) << log_;
    EXPECT_TRUE(c.stillThere(target));
  }
}

TEST_F(SnapshotFiles, AReadOnlyFileOrFolderKeepsWhatItHeld) {
  fs::create_directory(Path("shots"));
  std::ofstream(Path("shots/kept.png")) << "the user's picture";
  std::ofstream(Path("read-only.png")) << "the user's picture";
  chmod(Path("read-only.png").c_str(), 0444);
  // The folder's permissions bind every user but root, so the run drops to an unprivileged user.
  std::vector<std::string> runAs;
  if (geteuid() == 0) {
    runAs = {"setpriv", "--reuid=" + std::to_string(kUnprivileged), "--regid=" + std::to_string(kUnprivileged),
             "--clear-groups"};
    for (const char* name : {"shots", "shots/kept.png", "read-only.png"}) {
      ASSERT_EQ(chown(Path(name).c_str(), kUnprivileged, kUnprivileged), 0) << name;
    }
  }
  chmod(Path("shots").c_str(), 0555);

  EXPECT_EQ(Snapshot(Path("shots/kept.png"), runAs), 1) << log_;
  EXPECT_NE(log_.find("cannot make a new file in " + Path("shots") + " (Permission denied)"), std::string::npos) << log_;
  EXPECT_EQ(Snapshot(Path("shots/new.png"), runAs), 1) << log_;
  EXPECT_EQ(Text(Path("shots/kept.png")), "the user's picture");
  EXPECT_EQ(Names(Path("shots")), std::set<std::string>{"kept.png"});

  EXPECT_EQ(Snapshot(Path("read-only.png"), runAs), 1) << log_;
  EXPECT_NE(log_.find(Path("read-only.png") + ": is read-only; it was left alone"), std::string::npos) << log_;
  EXPECT_EQ(Text(Path("read-only.png")), "the user's picture");
}

// The largest still a day after the start takes many seconds to render; a target that cannot be
// written is refused before any of it.
TEST_F(SnapshotFiles, ATargetThatCannotBeWrittenIsRefusedBeforeTheRendering) {
  std::ofstream(Path("read-only.png")) << "the user's picture";
  chmod(Path("read-only.png").c_str(), 0444);
  options_ = {"--size", "8192x8192", "--time", "86400"};
  for (const std::string& target : {Path("read-only.png"), Path("fifo")}) {
    if (target == Path("fifo")) mkfifo(target.c_str(), 0600);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Snapshot(target), 1) << log_;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 3) << target << " was refused only after the rendering";
  }
  EXPECT_EQ(Text(Path("read-only.png")), "the user's picture");
}

TEST_F(SnapshotFiles, ASettingsFileThatDoesNotParseIsLeftAsItIsAndQuotedShortAndEscaped) {
  fs::create_directories(Path("config/velmora"));
  const std::string settings = Path("config/velmora/registry.ini");
  const std::string garbage = "\x1b[2J\x1b]0;owned\x07" + std::string(100000, 'z') + "\xff\xfe\n[unclosed\n";
  std::ofstream(settings, std::ios::binary) << garbage;

  EXPECT_EQ(Snapshot(Path("shot.png")), 0) << log_;
  EXPECT_EQ(Text(settings), garbage);
  EXPECT_EQ(Names(Path("config/velmora")), std::set<std::string>{"registry.ini"}) << "nothing moved aside";
  EXPECT_NE(log_.find("does not parse"), std::string::npos) << log_;
  EXPECT_NE(log_.find("\\x1b[2J"), std::string::npos) << log_;
  EXPECT_EQ(log_.find('\x1b'), std::string::npos) << "an escape code reached the terminal";
  EXPECT_EQ(log_.find('\xff'), std::string::npos);
  EXPECT_LT(log_.size(), 600u) << log_;
}

// The program with the files it reads beside it, as the build leaves them, in a folder of its own;
// the program's path.
std::string CopyOfTheProgram(const std::string& folder) {
  const fs::path built = fs::path(VELMORA_BINARY).parent_path();
  fs::create_directories(folder);
  for (const char* name : {"velmora", "velmoras.3ds", "velmora1.smd", "velmora2.smd", "gold-gold.jpg", "gold-red.jpg",
                           "gold-gray.jpg", "text-gold.jpg"}) {
    fs::copy_file(built / name, fs::path(folder) / name);
  }
  return folder + "/velmora";
}

// A still that lacks what the scene needs would be a wrong picture: the run fails and writes
// nothing, and its message names the file.
TEST_F(SnapshotFiles, AMissingOrBrokenFileOfTheSceneFailsTheSnapshotAndWritesNothing) {
  struct Case {
    const char* file;
    bool remove;  // else cut to its first 300 bytes
    const char* said;
  };
  const Case cases[] = {
      {"gold-red.jpg", true, "the scene needs gold-red.jpg"},
      {"gold-red.jpg", false, "the scene needs gold-red.jpg"},
      {"text-gold.jpg", false, "the scene needs text-gold.jpg"},
      {"velmoras.3ds", false, "Stream read error\n/"},  // the place, beginning with the file's path
      {"velmora2.smd", false, "velmora2.smd, line"},
  };
  int copy = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.remove ? " removed" : " cut"));
    const std::string folder = Path("program-" + std::to_string(++copy));
    const std::string program = CopyOfTheProgram(folder);
    const std::string file = folder + "/" + c.file;
    if (c.remove) {
      fs::remove(file);
    } else {
      fs::resize_file(file, 300);
    }
    EXPECT_EQ(Snapshot(Path("shot.png"), {}, program), 1) << log_;
    EXPECT_NE(log_.find(c.said), std::string::npos) << log_;
    EXPECT_NE(log_.find(c.file), std::string::npos) << "the message does not name the file\n" << log_;
    for (const std::string& name : Names(folder_.Path())) {
      EXPECT_NE(name.rfind("shot.png", 0), 0u) << name;
    }
  }
}

}  // namespace
