// The folder of the running program, as the model files beside it are found.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/ProgramFolder.h"

namespace {

TEST(ProgramFolder, HoldsTheRunningProgramAndEndsWithoutASeparator) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '\\');
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "\\app_tests.exe")) << folder;
}

}  // namespace
