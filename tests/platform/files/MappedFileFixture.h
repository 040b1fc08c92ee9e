#pragma once
// Files of known bytes in a temporary folder, for the mapped-file tests of every platform.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include "platform/files/MappedFile.h"
#include "tests/support/ScopedTemp.h"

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

 private:
  test_support::ScopedTempFolder folder_{"velmora-mapped"};
};
