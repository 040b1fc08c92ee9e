// Every small fixture cut off at every length, and with every byte changed by +1, -1, to 0x00 and
// to 0xFF: each outcome is a model that holds its invariants or a clean load error.
#include <gtest/gtest.h>

#include "tests/formats/3ds/CaseName.h"
#include "tests/formats/3ds/Fixtures3DS.h"
#include "tests/formats/3ds/LoadOutcome.h"

namespace {

using namespace fixtures3ds;

struct SweepCase {
  const char* name;
  Bytes file;
};

class ByteSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(ByteSweep, EveryTruncationLoadsCleanly) {
  const Bytes& file = GetParam().file;
  for (std::size_t length = 0; length < file.size(); ++length) {
    const std::string problem = LoadOutcomeProblem(Bytes(file.begin(), file.begin() + static_cast<long>(length)));
    ASSERT_EQ(problem, "") << "cut at " << length;
  }
}

TEST_P(ByteSweep, EveryChangedByteLoadsCleanly) {
  const Bytes& file = GetParam().file;
  for (std::size_t at = 0; at < file.size(); ++at) {
    const std::uint8_t original = file[at];
    for (std::uint8_t changed : {std::uint8_t(original + 1), std::uint8_t(original - 1), std::uint8_t(0x00), std::uint8_t(0xFF)}) {
      Bytes mutated = file;
      mutated[at] = changed;
      const std::string problem = LoadOutcomeProblem(mutated);
      ASSERT_EQ(problem, "") << "byte " << at << " set to " << int(changed);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ByteSweep,
                         ::testing::Values(SweepCase{"OneTriangle", OneTriangleFile()},
                                           SweepCase{"SmoothedCube", CubeFile({1, 1, 2, 2, 4, 4, 8, 8, 16, 16, 0, 3})},
                                           SweepCase{"Everything", EverythingFile()}),
                         CaseName());

}  // namespace
