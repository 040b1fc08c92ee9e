// Every input the fuzzers kept (their minimised corpus) and every finding they made must still end
// in a clean error or a sound model, in every build and not only in the fuzzing one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/formats/3ds/LoadOutcome.h"
#include "tests/fuzz/SmdInputCheck.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFuzzFolder = VELMORA_FUZZ_FOLDER;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Reader {
  const char* name;  // the folder name under corpus/ and findings/
  std::string (*problem)(const std::string& bytes);
};

std::string Problem3DS(const std::string& bytes) { return LoadOutcomeProblem(std::vector<std::uint8_t>(bytes.begin(), bytes.end())); }

std::vector<fs::path> KeptInputs(const std::string& reader) {
  std::vector<fs::path> inputs;
  for (const char* kind : {"corpus", "findings"}) {
    const fs::path folder = kFuzzFolder / kind / reader;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) inputs.push_back(entry.path());
  }
  return inputs;
}

class FuzzReplay : public ::testing::TestWithParam<Reader> {};

TEST_P(FuzzReplay, EveryKeptInputEndsInACleanErrorOrASoundModel) {
  const std::vector<fs::path> inputs = KeptInputs(GetParam().name);
  ASSERT_FALSE(inputs.empty()) << "no fuzz corpus under " << kFuzzFolder;
  for (const fs::path& input : inputs) {
    EXPECT_EQ(GetParam().problem(ReadBytes(input)), "") << input;
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzReplay, ::testing::Values(Reader{"smd", SmdInputProblem}, Reader{"3ds", Problem3DS}),
                         [](const ::testing::TestParamInfo<Reader>& reader) { return std::string(reader.param.name); });

}  // namespace
