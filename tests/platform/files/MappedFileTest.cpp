#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/files/MappedFile.h"
#include "tests/support/ScopedTemp.h"

namespace {

class MappedFileTest : public ::testing::Test {
 protected:
  // A file of size bytes, none of them zero, so that the padding cannot be mistaken for text.
  std::string Write(const std::string& name, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return bytes;
  }
  std::string Path(const std::string& name) const { return folder_.Path() + "/" + name; }

  static void ExpectPadded(std::string_view text) {
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < MappedFile::kZeroPadding; ++i) ASSERT_EQ('\0', end[i]) << "padding byte " << i;
  }

  const std::size_t page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

 private:
  test_support::ScopedTempFolder folder_{"velmora-mapped"};
};

TEST_F(MappedFileTest, HoldsTheFileFollowedByZerosWhateverItsSize) {
  // A whole number of pages leaves no tail in the last page: the zeros must come from beyond it.
  const std::size_t sizes[] = {1, 1001, page_ - 1, page_, 3 * page_};
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(size);
    const std::string name = "model" + std::to_string(size);
    const std::string bytes = Write(name, size);
    const std::optional<MappedFile> file = MappedFile::Open(Path(name));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(bytes, file->Text());
    ExpectPadded(file->Text());
  }
}

TEST_F(MappedFileTest, OnlyExistingRegularFilesAreMapped) {
  ASSERT_EQ(0, mkfifo(Path("pipe").c_str(), 0600));
  ASSERT_EQ(0, symlink(Path("loop").c_str(), Path("loop").c_str()));
  Write("model", 10);
  Write("empty", 0);
  ASSERT_EQ(0, symlink(Path("model").c_str(), Path("link").c_str()));
  const struct {
    std::string path;
    bool mapped;
  } cases[] = {
      // The pipe has no writer: opening it to look would block.
      {Path("pipe"), false}, {"/dev/null", false}, {Path(""), false} /* the folder */,
      {Path("missing"), false}, {Path("loop"), false}, {Path("link"), true},
      // Files of the kernel's own (/proc) tell a size of 0 whatever they hold: they are streamed.
      {Path("empty"), false}, {"/proc/self/status", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.mapped, MappedFile::Open(c.path).has_value()) << c.path;
}

TEST_F(MappedFileTest, MovingHandsOverTheMappingAndLeavesAPaddedEmptyText) {
  const std::string bytes = Write("model", 100);
  std::optional<MappedFile> first = MappedFile::Open(Path("model"));
  std::optional<MappedFile> second = MappedFile::Open(Path("model"));
  ASSERT_TRUE(first && second);
  const char* data = first->Text().data();
  MappedFile moved(std::move(*first));
  EXPECT_EQ(data, moved.Text().data());
  EXPECT_EQ("", first->Text());
  ExpectPadded(first->Text());
  *second = std::move(moved);
  EXPECT_EQ(bytes, second->Text());
  // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from state is what is checked here.
  EXPECT_EQ("", moved.Text());
  ExpectPadded(moved.Text());
}

}  // namespace
