// Devices, and files another program holds open.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/platform/files/MappedFileFixture.h"

namespace {

TEST_F(MappedFileTest, DevicesAreNotMappedButFilesOpenElsewhereAre) {
  const std::string bytes = Write("model", 10);
  // The append stream keeps model open for writing while Open runs; mapping must still succeed.
  std::ofstream writer(Path("model"), std::ios::app);
  ASSERT_TRUE(writer.is_open());
  const struct {
    std::string path;
    bool mapped;
  } cases[] = {{"NUL", false}, {"\\\\.\\NUL", false}, {Path("model"), true}};
  for (const auto& c : cases) EXPECT_EQ(c.mapped, MappedFile::Open(c.path).has_value()) << c.path;
}

}  // namespace
