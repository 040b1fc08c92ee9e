// Every small fixture cut at every length and with every byte changed: each outcome must be a
// clean error or a sound model, never a crash, a hang or a read outside a buffer (run it under
// the sanitizers to see the last).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/formats/smd/ReadAndPose.h"
#include "tests/support/ReaderChecks.h"

namespace {

const std::filesystem::path kFixtures = VELMORA_SMD_FIXTURES;

std::string ReadFixture(const std::string& name) {
  std::ifstream in(kFixtures / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads data on its own, and adds it to the strip model: every model left behind must be sound.
// Returns the first problem, or the load errors when errors are not allowed.
std::string Exercise(const std::string& data, bool errorsAllowed = true) {
  static const std::string base = ReadFixture("strip.smd");
  TAnimatedModel alone;
  const std::string aloneError = ReadAndPose(alone, data, false);
  TAnimatedModel added;
  if (std::string error = ReadAndPose(added, base, false); !error.empty()) return "base model: " + error;
  const std::string addedError = ReadAndPose(added, data, true);
  if (!errorsAllowed && !addedError.empty()) return "added: " + addedError;
  if (!errorsAllowed && !aloneError.empty() && aloneError != "SMD is an animation, load model SMD first.")
    return "alone: " + aloneError;
  const std::string problem = ReaderFindings(alone, kSmdReaderChecks);
  return problem.empty() ? ReaderFindings(added, kSmdReaderChecks) : problem;
}

class SmdSweep : public ::testing::TestWithParam<std::string> {};

TEST_P(SmdSweep, TheFixtureItselfLoadsSound) {
  const std::string data = ReadFixture(GetParam());
  ASSERT_FALSE(data.empty());
  EXPECT_EQ("", Exercise(data, false));
}

TEST_P(SmdSweep, EveryTruncationGivesACleanErrorOrASoundModel) {
  const std::string data = ReadFixture(GetParam());
  for (std::size_t length = 0; length < data.size(); ++length)
    ASSERT_EQ("", Exercise(data.substr(0, length))) << "cut at " << length;
}

TEST_P(SmdSweep, EveryChangedByteGivesACleanErrorOrASoundModel) {
  const std::string data = ReadFixture(GetParam());
  for (std::size_t at = 0; at < data.size(); ++at) {
    for (int change : {1, -1, 0x100, 0x1FF}) {  // +1, -1, 0x00, 0xFF
      std::string changed = data;
      const int byte = static_cast<unsigned char>(data[at]);
      changed[at] = static_cast<char>(change >= 0x100 ? change - 0x100 : byte + change);
      ASSERT_EQ("", Exercise(changed)) << "byte " << at << " changed by " << change;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SmdSweep, ::testing::Values("strip.smd", "weighted.smd", "wave.smd"),
                         [](const auto& fixture) { return fixture.param.substr(0, fixture.param.find('.')); });

}  // namespace
