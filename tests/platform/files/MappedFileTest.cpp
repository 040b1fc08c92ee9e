#include <gtest/gtest.h>

#include <string>

#include "tests/platform/files/MappedFileFixture.h"

namespace {

TEST_F(MappedFileTest, HoldsTheFileFollowedByZerosWhateverItsSize) {
  // A whole number of pages leaves no tail in the last page: the zeros must come from beyond it.
  // Pages of 4, 16 and 64 KiB are all met.
  const std::size_t sizes[] = {1, 1001, 4095, 4096, 3 * 4096, 16384, 65535, 65536, 3 * 65536 - 30};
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

TEST_F(MappedFileTest, OnlyExistingNonEmptyFilesAreMapped) {
  Write("model", 10);
  Write("empty", 0);
  const struct {
    std::string path;
    bool mapped;
  } cases[] = {
      {Path("model"), true}, {Path(""), false} /* the folder */, {Path("missing"), false}, {Path("empty"), false},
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
