// What both codecs must do. Reading from memory and from a file gives the same picture. Bad
// input (damaged bytes, files that are not images, absurd header sizes, paths that are not
// readable files, images a writer cannot store) ends in an ImageError that names its source,
// never in a crash, a hang or a half-decoded picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ImageTestSupport.h"
#include "platform/image/Image.h"

using image_test::TempDir;

namespace {

// One codec's entry points and format details, so every test below runs the same checks over both.
// notThisFormat is the exact problem text for foreign input. patchSize rewrites the width and
// height stored in a valid file's header.
struct Codec {
  const char* name;
  const char* extension;
  void (*write)(const std::string& path, const Image& image);
  Image (*readMemory)(const std::uint8_t* data, std::size_t size, const std::string& source);
  Image (*readFile)(const std::string& path);
  const char* notThisFormat;
  void (*patchSize)(std::vector<std::uint8_t>& bytes, std::uint32_t width, std::uint32_t height);
};

// WriteJpegFile takes a quality, so a capture-less lambda fixes it at 90 to fit the shared write
// signature.
const Codec kCodecs[] = {
    {"JPEG", ".jpg", [](const std::string& path, const Image& image) { WriteJpegFile(path, image, 90); },
     ReadJpegMemory, ReadJpegFile, "not a JPEG file", image_test::PatchJpegFrameSize},
    {"PNG", ".png", WritePngFile, ReadPngMemory, ReadPngFile, "not a PNG file",
     image_test::PatchPngHeaderSize},
};

// Writes a 9 x 7 three-channel image and returns the file's bytes. These are the starting point
// for the truncation, byte-change and header-size tests.
std::vector<std::uint8_t> SmallValidFile(const Codec& codec, const TempDir& dir) {
  const std::string path = dir.File(std::string("valid") + codec.extension);
  codec.write(path, image_test::MakeScrambled(9, 7, 3));
  return image_test::ReadBytes(path);
}

// Either a clean error naming the source, or an image whose fields agree with its pixel bytes.
void ExpectErrorOrConsistentImage(const Codec& codec, const std::vector<std::uint8_t>& bytes) {
  // A failed ASSERT here returns only from this helper. The caller checks HasFatalFailure to stop
  // its own loops.
  try {
    const Image image = codec.readMemory(bytes.data(), bytes.size(), "fuzzed");
    ASSERT_GE(image.width, 1);
    ASSERT_LE(image.width, kMaxImageSide);
    ASSERT_GE(image.height, 1);
    ASSERT_LE(image.height, kMaxImageSide);
    ASSERT_TRUE(image.channels == 1 || image.channels == 3 || image.channels == 4);
    // The byte count must equal width * height * channels, e.g. 9 * 7 * 3 = 189 for the unchanged
    // file. size_t{1} first makes the product size_t, so sides of 16384 cannot overflow int.
    ASSERT_EQ(image.pixels.size(), std::size_t{1} * image.width * image.height * image.channels);
  } catch (const ImageError& error) {
    ASSERT_EQ(error.Source(), "fuzzed");
    ASSERT_FALSE(error.Problem().empty());
  }
}

TEST(ImageRead, MemoryAndFileReadsAgree) {
  TempDir dir;
  for (const Codec& codec : kCodecs) {
    SCOPED_TRACE(codec.name);
    const std::string path = dir.File(std::string("same") + codec.extension);
    codec.write(path, image_test::MakeScrambled(13, 7, 3));
    const std::vector<std::uint8_t> bytes = image_test::ReadBytes(path);

    const Image fromFile = codec.readFile(path);
    const Image fromMemory = codec.readMemory(bytes.data(), bytes.size(), "memory");
    EXPECT_EQ(fromFile.width, 13);
    EXPECT_EQ(fromFile.height, 7);
    EXPECT_EQ(fromFile.channels, 3);
    // JPEG is lossy, so the two reads are compared with each other, not with the scrambled image
    // that was written.
    EXPECT_EQ(fromFile.pixels, fromMemory.pixels);
  }
}

TEST(ImageReadErrors, EveryTruncationIsAnError) {
  TempDir dir;
  for (const Codec& codec : kCodecs) {
    SCOPED_TRACE(codec.name);
    const std::vector<std::uint8_t> valid = SmallValidFile(codec, dir);
    ASSERT_NO_THROW(codec.readMemory(valid.data(), valid.size(), "whole"));
    // Every prefix from 0 bytes (empty input) up to one byte short of the whole must throw, with
    // the given source name.
    for (std::size_t length = 0; length < valid.size(); ++length) {
      SCOPED_TRACE("cut at " + std::to_string(length) + " of " + std::to_string(valid.size()));
      const std::vector<std::uint8_t> cut(valid.begin(), valid.begin() + length);
      try {
        codec.readMemory(cut.data(), cut.size(), "cut");
        ADD_FAILURE() << "a truncated file was accepted";
      } catch (const ImageError& error) {
        EXPECT_EQ(error.Source(), "cut");
      }
    }
  }
}

TEST(ImageReadErrors, TruncatedFileNamesItsPath) {
  TempDir dir;
  for (const Codec& codec : kCodecs) {
    const std::vector<std::uint8_t> valid = SmallValidFile(codec, dir);
    // A single byte, a 20-byte start, half the file, and all but the last byte.
    for (const std::size_t length : {std::size_t{1}, std::size_t{20}, valid.size() / 2, valid.size() - 1}) {
      SCOPED_TRACE(std::string(codec.name) + " cut at " + std::to_string(length));
      const std::string path = dir.File(std::string("cut") + codec.extension);
      image_test::WriteBytes(path, {valid.begin(), valid.begin() + length});
      try {
        codec.readFile(path);
        ADD_FAILURE() << "a truncated file was accepted";
      } catch (const ImageError& error) {
        EXPECT_EQ(error.Source(), path);
        // rfind from position 0 is a starts-with check: what() must begin with the path and ": ".
        EXPECT_EQ(std::string(error.what()).rfind(path + ": ", 0), 0u) << error.what();
      }
    }
  }
}

using ByteChange = std::uint8_t (*)(std::uint8_t);
// The four changes tried at every byte. +1 and -1 wrap at 0xFF and 0 through the uint8 cast.
const std::pair<const char*, ByteChange> kByteChanges[] = {
    {"+1", [](std::uint8_t b) { return static_cast<std::uint8_t>(b + 1); }},
    {"-1", [](std::uint8_t b) { return static_cast<std::uint8_t>(b - 1); }},
    {"0x00", [](std::uint8_t) { return std::uint8_t{0x00}; }},
    {"0xFF", [](std::uint8_t) { return std::uint8_t{0xFF}; }},
};

TEST(ImageReadErrors, ChangedBytesGiveAnErrorOrAConsistentImage) {
  TempDir dir;
  for (const Codec& codec : kCodecs) {
    SCOPED_TRACE(codec.name);
    const std::vector<std::uint8_t> valid = SmallValidFile(codec, dir);
    for (std::size_t at = 0; at < valid.size(); ++at) {
      for (const auto& [name, change] : kByteChanges) {
        SCOPED_TRACE("byte " + std::to_string(at) + " " + name);
        std::vector<std::uint8_t> changed = valid;
        changed[at] = change(changed[at]);
        ExpectErrorOrConsistentImage(codec, changed);
        // Ends the whole test at the first fatal failure in the helper, which would otherwise
        // repeat for every remaining byte and change.
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST(ImageReadErrors, InputThatIsNotThisFormatSaysSo) {
  // Empty input, a single byte, short headers of other formats, and 100 zero bytes. Each must give
  // exactly "garbage: " followed by the codec's notThisFormat text.
  const std::vector<std::vector<std::uint8_t>> inputs = {
      {},
      {0xFF},
      {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},
      {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {0x3C, 0x3F, 'x', 'm', 'l', ' ', 'v', 'e', 'r', 's', 'i', 'o', 'n'},
      std::vector<std::uint8_t>(100, 0x00),
  };
  for (const Codec& codec : kCodecs) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      SCOPED_TRACE(std::string(codec.name) + " input " + std::to_string(i));
      try {
        codec.readMemory(inputs[i].data(), inputs[i].size(), "garbage");
        ADD_FAILURE() << "garbage was accepted";
      } catch (const ImageError& error) {
        EXPECT_STREQ(error.what(), (std::string("garbage: ") + codec.notThisFormat).c_str());
      }
    }
  }
}

TEST(ImageReadErrors, FormatSignatureFollowedByGarbageIsAnError) {
  // Signatures alone or with a few header bytes. Each codec is given all four, then the same four
  // with the noise appended; every run must throw ImageError.
  const std::vector<std::vector<std::uint8_t>> inputs = {
      {0xFF, 0xD8},
      {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0xFF, 0xC0, 0xFF, 0xFF, 1, 2, 3},
      {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
      {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0xFF, 0xFF},
  };
  std::vector<std::uint8_t> noise;
  // A fixed formula, so runs are repeatable. For example, i = 1 gives 7919 & 0xFF = 239.
  for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<std::uint8_t>((i * 7919 + i / 13) & 0xFF));
  for (const Codec& codec : kCodecs) {
    // input is a copy per outer iteration, so the noise appended in the true pass does not carry
    // over to the next input.
    for (std::vector<std::uint8_t> input : inputs) {
      for (const bool withNoise : {false, true}) {
        if (withNoise) input.insert(input.end(), noise.begin(), noise.end());
        SCOPED_TRACE(std::string(codec.name) + ", " + std::to_string(input.size()) + " bytes");
        EXPECT_THROW(codec.readMemory(input.data(), input.size(), "noise"), ImageError);
      }
    }
  }
}

TEST(ImageReadErrors, HeaderSizesOutOfRangeAreRejectedBeforeDecoding) {
  struct Case {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    const char* problem;  // nullptr: the codec library's own wording may come first
  };
  // The limit is 16384 a side: 20000 wide or 16385 tall each exceeds it alone. 65535 is the
  // largest a 16-bit size field holds.
  const Case cases[] = {
      {"too wide", 20000, 16, "image too large (20000 x 16, at most 16384 per side)"},
      {"too tall", 16, 16385, "image too large (16 x 16385, at most 16384 per side)"},
      {"zero width", 0, 16, nullptr},
      {"largest a JPEG header holds", 65535, 65535, nullptr},
  };
  TempDir dir;
  for (const Codec& codec : kCodecs) {
    const std::vector<std::uint8_t> valid = SmallValidFile(codec, dir);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(codec.name) + ": " + c.name);
      std::vector<std::uint8_t> patched = valid;
      // Only the size fields change. The exact problem texts for the first two cases show the size
      // is judged from the header, before the 9 x 7 image data would be read.
      codec.patchSize(patched, c.width, c.height);
      try {
        codec.readMemory(patched.data(), patched.size(), "patched");
        ADD_FAILURE() << "no error";
      } catch (const ImageError& error) {
        EXPECT_EQ(error.Source(), "patched");
        if (c.problem != nullptr) {
          EXPECT_EQ(error.Problem(), c.problem);
        }
      }
    }
  }
}

TEST(ImageReadErrors, UnreadablePathsAreNamed) {
  TempDir dir;
  // A directory with an image-like name, which must be refused as not a regular file.
  std::filesystem::create_directory(dir.File("folder.img"));
  struct Case {
    std::string path;
    const char* problem;
  };
  // A missing file and a missing parent folder give the same problem text. what() is the source,
  // ": ", then the problem.
  const Case cases[] = {
      {dir.File("missing.img"), "cannot open file: No such file or directory"},
      {dir.File("no-such-folder/missing.img"), "cannot open file: No such file or directory"},
      {dir.File("folder.img"), "not a regular file"},
  };
  for (const Codec& codec : kCodecs) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(codec.name) + " " + c.path);
      try {
        codec.readFile(c.path);
        ADD_FAILURE() << "no error";
      } catch (const ImageError& error) {
        EXPECT_EQ(error.Source(), c.path);
        EXPECT_EQ(error.Problem(), c.problem);
        EXPECT_EQ(std::string(error.what()), c.path + ": " + c.problem);
      }
    }
  }
}

TEST(ImageWriteErrors, ImagesThatCannotBeStoredAreRejectedAndLeaveNoFile) {
  struct Case {
    const char* name;
    Image image;
    bool jpegRejects;
    bool pngRejects;
  };
  const Image rgb = image_test::MakeScrambled(4, 3, 3);
  // These sides need 4 * 3 * 3 = 36 bytes, so 35 and 37 are each one byte off.
  const Image tooFewBytes{4, 3, 3, std::vector<std::uint8_t>(35)};
  const Image tooManyBytes{4, 3, 3, std::vector<std::uint8_t>(37)};
  // The two writers differ only on RGBA, which PNG stores and JPEG refuses. Both take grey and
  // RGB, and both refuse two or zero channels, bad sides and wrong byte counts.
  const Case cases[] = {
      {"valid RGB", rgb, false, false},
      {"grey", image_test::MakeScrambled(4, 3, 1), false, false},
      {"RGBA", image_test::MakeScrambled(4, 3, 4), true, false},
      {"two channels", image_test::MakeScrambled(4, 3, 2), true, true},
      {"no channels", Image{4, 3, 0, {}}, true, true},
      {"zero width", Image{0, 3, 3, {}}, true, true},
      {"negative height", Image{4, -3, 3, {}}, true, true},
      {"too wide", Image{kMaxImageSide + 1, 1, 1, std::vector<std::uint8_t>(kMaxImageSide + 1)}, true, true},
      {"too few pixel bytes", tooFewBytes, true, true},
      {"too many pixel bytes", tooManyBytes, true, true},
  };
  TempDir dir;
  for (const Codec& codec : kCodecs) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(codec.name) + ": " + c.name);
      const bool rejects = std::string(codec.name) == "JPEG" ? c.jpegRejects : c.pngRejects;
      const std::string path = dir.File(std::string("out") + codec.extension);
      // Clears the previous case's file, so the exists checks below see only what this write left.
      std::filesystem::remove(path);
      if (rejects) {
        try {
          codec.write(path, c.image);
          ADD_FAILURE() << "no error";
        } catch (const ImageError& error) {
          EXPECT_EQ(error.Source(), path);
        }
        // A refused write must leave no file behind, not even a partly written one.
        EXPECT_FALSE(std::filesystem::exists(path));
      } else {
        EXPECT_NO_THROW(codec.write(path, c.image));
        EXPECT_TRUE(std::filesystem::exists(path));
      }
    }
  }
}

TEST(ImageWriteErrors, UnwritablePathIsNamed) {
  TempDir dir;
  for (const Codec& codec : kCodecs) {
    SCOPED_TRACE(codec.name);
    // The folder is missing, so the message must name that folder and give the system's error text
    // in brackets.
    const std::string path = dir.File("no-such-folder/out") + codec.extension;
    try {
      codec.write(path, image_test::MakeScrambled(2, 2, 3));
      ADD_FAILURE() << "no error";
    } catch (const ImageError& error) {
      EXPECT_EQ(std::string(error.what()), path + ": cannot make a new file in " + dir.File("no-such-folder") +
                                              " (No such file or directory)");
    }
  }
}

}  // namespace
