// Pipes, devices, links and the kernel's own files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/platform/files/MappedFileFixture.h"

namespace {

TEST_F(MappedFileTest, OnlyRegularFilesAndLinksToThemAreMapped) {
  ASSERT_EQ(0, mkfifo(Path("pipe").c_str(), 0600));
  ASSERT_EQ(0, symlink(Path("loop").c_str(), Path("loop").c_str()));
  Write("model", 10);
  ASSERT_EQ(0, symlink(Path("model").c_str(), Path("link").c_str()));
  const struct {
    std::string path;
    bool mapped;
  } cases[] = {
      // The pipe has no writer: opening it to look would block.
      {Path("pipe"), false}, {"/dev/null", false}, {Path("loop"), false}, {Path("link"), true},
      // Files of the kernel's own (/proc) tell a size of 0 whatever they hold: they are streamed.
      {"/proc/self/status", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.mapped, MappedFile::Open(c.path).has_value()) << c.path;
}

}  // namespace
