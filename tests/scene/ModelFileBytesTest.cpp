/*
 * Checks that TModelFileBytes gives a stream over a model file's bytes that starts at the first
 * byte on every call, and that a missing file throws EFOpenError with the quoted path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "mesh/MeshErrors.h"
#include "scene/ModelFileBytes.h"
#include "tests/support/ScopedTemp.h"

namespace {

std::string ReadAll(std::istream& stream) {
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Every star after the first reads the bytes again from their start, and never the file.
TEST(ModelFileBytes, EveryStreamStartsAtTheFirstByteWithoutTheFile) {
  test_support::ScopedTempFolder folder{"velmora-modelbytes"};
  const std::string path = folder.Path() + "/model.3ds";
  // Seven bytes with embedded zeros; the length argument keeps the string from stopping at the
  // first zero.
  const std::string bytes("MM\0\x06\0\0\0", 7);
  std::ofstream(path, std::ios::binary) << bytes;
  TModelFileBytes model(path);
  EXPECT_EQ(bytes, ReadAll(model.Stream()));
  // With the file gone, the second stream can only come from bytes already held.
  std::filesystem::remove(path);
  std::istream& again = model.Stream();
  EXPECT_EQ(0, again.tellg());
  EXPECT_EQ(bytes, ReadAll(again));
}

TEST(ModelFileBytes, AMissingFileFailsAsAMeshLoadWould) {
  test_support::ScopedTempFolder folder{"velmora-modelbytes"};
  TModelFileBytes model(folder.Path() + "/none.3ds");
  try {
    model.Stream();
    FAIL() << "no error";
  } catch (const EFOpenError& error) {
    EXPECT_EQ("File not found: \"" + folder.Path() + "/none.3ds\"", std::string(error.what()));
  }
}

}  // namespace
