/*
 * Tests how model files are opened, held, loaded and saved. Opening errors carry the path.
 * Non-empty regular files come back as in-memory bytes followed by zero padding, while empty
 * files, pipes and devices are only streamed. Meshes and actors load through the same file object,
 * and a save either replaces the file whole or leaves it untouched. FifoWriter feeds named pipes
 * from a thread, ModelFileTest gives paths inside its own folder through Path and Write, and
 * MeshFileLoading installs a test reader that records what it was handed.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "mesh/GLActor.h"
#include "mesh/MeshErrors.h"
#include "mesh/ModelFile.h"
#include "tests/formats/smd/SmdFixtures.h"
#include "tests/mesh/TestFormat.h"
#include "tests/support/ScopedTemp.h"

using namespace std::string_literals;

namespace {

// Reads everything left in the stream, embedded zero bytes included; a pipe's stream can be
// drained only once.
std::string ReadAll(std::istream& stream) {
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// A named pipe that a thread fills with bytes once a reader opens it.
class FifoWriter {
 public:
  // Opening a pipe for writing blocks until a reader opens it, so the thread waits there and the
  // constructor returns at once; if mkfifo fails, for example because the path exists, no thread
  // is started.
  FifoWriter(const std::string& path, const std::string& bytes) : path_(path) {
    if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make the pipe " + path);
    writer_ = std::thread([path, bytes] { std::ofstream(path, std::ios::binary) << bytes; });
  }
  ~FifoWriter() {
    // A test that failed before reading leaves the writer waiting for a reader: this one lets it
    // through, and stays open until it has written so that it never writes into a closed pipe.
    const int reader = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    writer_.join();
    if (reader >= 0) close(reader);
  }
  // Copying is deleted so that no two objects join the same thread.
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;

 private:
  std::string path_;
  std::thread writer_;
};

class ModelFileTest : public ::testing::Test {
 protected:
  // Path("") gives the folder itself with a trailing slash, which the cases below use as a
  // directory.
  std::string Path(const std::string& name) const { return folder_.Path() + "/" + name; }
  // Truncates any existing file and returns the path whether or not the bytes could be written.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }

 private:
  test_support::ScopedTempFolder folder_{"velmora-model-file"};
};

TEST_F(ModelFileTest, OpenErrorsNameTheFile) {
  Write("plain.smd", "x");
  // A link to itself makes opening fail with ELOOP rather than "not found".
  ASSERT_EQ(0, symlink(Path("loop.smd").c_str(), Path("loop.smd").c_str()));
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {Path("missing.smd"), "File not found: \"" + Path("missing.smd") + "\""},
      {Path("plain.smd/below.smd"), "File not found: \"" + Path("plain.smd/below.smd") + "\""},
      {Path(""), "Cannot open file \"" + Path("") + "\". Is a directory"},
      {Path("loop.smd"), "Cannot open file \"" + Path("loop.smd") + "\". " + std::strerror(ELOOP)},
  };
  // A path below a regular file is reported like a missing one, while a directory and a looping
  // link fail at open with the system's message appended; each case must throw, so a file that
  // opens counts as a failure.
  for (const auto& c : cases) {
    try {
      TModelFile file(c.path);
      ADD_FAILURE() << c.path;
    } catch (const EFOpenError& error) {
      EXPECT_EQ(c.message, error.what());
      EXPECT_EQ(c.path, error.Place());
    }
  }
}

// Small regular files are read whole, large ones mapped; both are followed by zero bytes that
// readers may look ahead into. Other files are streamed.
TEST_F(ModelFileTest, RegularFilesAreHeldInMemoryAndOtherFilesStreamed) {
  // The s suffix keeps the embedded zero byte, which a plain literal would end at, so the check
  // covers bytes a text read could lose.
  const std::string bytes = "version 1\n\0binary\xff tail"s;
  // One byte past the read-whole limit, so this file is held the other way yet must still report
  // as in memory.
  const std::string large(TModelFile::kReadWholeLimit + 1, 'x');
  FifoWriter pipe(Path("pipe.smd"), bytes);
  const struct {
    std::string path;
    bool inMemory;
    std::string bytes;
  } cases[] = {
      {Write("model.smd", bytes), true, bytes},
      {Write("large.smd", large), true, large},
      {Write("empty.smd", ""), false, ""},
      {Path("pipe.smd"), false, bytes},
      {"/dev/null", false, ""},
  };
  for (const auto& c : cases) {
    TModelFile file(c.path);
    const std::optional<std::string_view> held = file.Bytes();
    ASSERT_EQ(c.inMemory, held.has_value()) << c.path;
    if (held) {
      EXPECT_EQ(c.bytes, *held) << c.path;
      // Reads kZeroPadding bytes past the end of the view, which only the padding makes valid.
      EXPECT_EQ(std::string(TModelFile::kZeroPadding, '\0'), std::string(held->end(), TModelFile::kZeroPadding))
          << c.path;
    }
    // The stream must give the same bytes whether or not the file is held in memory.
    EXPECT_EQ(c.bytes, ReadAll(file.Stream())) << c.path;
  }
}

// Loading files through the mesh: the reader gets the whole file, mapped or not.
class MeshFileLoading : public ModelFileTest {
 protected:
  void SetUp() override {
    TestFormat::Register();
    // Records the stream's whole contents and adds one triangle starting at (1, 2, 3), so that
    // scaling can be seen in the positions.
    TestFormat::Read = [this](TVectorFile& reader, std::istream& stream) {
      read_.push_back(ReadAll(stream));
      AddTriangle(reader.Owner(), "A", {1, 2, 3}, {-4, 5, 6}, {7, -8, 9});
    };
  }
  void TearDown() override { TestFormat::Read = nullptr; }

  std::vector<std::string> read_;
};

TEST_F(MeshFileLoading, LoadingAndAddingHandTheReaderTheWholeFile) {
  TGLFreeForm mesh;
  mesh.SetAutoScaling({2, 2, 2, 1});
  mesh.LoadMeshFile(Write("model.testmesh", "first file"));
  mesh.AddMeshFile(Write("more.testmesh", "second file"));
  EXPECT_EQ((std::vector<std::string>{"first file", "second file"}), read_);
  ASSERT_EQ(2, mesh.MeshObjects().Count());
  // Only the object from LoadMeshFile is scaled by 2, giving (2, 4, 6); the object from
  // AddMeshFile keeps the reader's (1, 2, 3).
  EXPECT_EQ((TAffineVector{2, 4, 6}), mesh.MeshObjects()[0].Positions[0]);
  EXPECT_EQ((TAffineVector{1, 2, 3}), mesh.MeshObjects()[1].Positions[0]);
}

TEST_F(MeshFileLoading, AFileThatCannotBeOpenedIsReportedBeforeTheFormatIsLookedUp) {
  TGLFreeForm mesh;
  mesh.LoadMeshFile(Write("model.testmesh", "first file"));
  // The unregistered extension would fail as well, yet the open error comes first; neither failing
  // call removes the model already loaded.
  EXPECT_THROW(mesh.AddMeshFile(Path("missing.xyz")), EFOpenError);
  EXPECT_THROW(mesh.LoadMeshFile(Path("")), EFOpenError);
  EXPECT_EQ(1, mesh.MeshObjects().Count());
}

TEST_F(ModelFileTest, ActorsLoadStripesFromFilesAndPipesAlike) {
  const std::string text = SmdModel(SmdTriangle("A") + SmdTriangle("B", 1, 2.5f));
  TGLActor expected;
  LoadSmd(expected, text);
  RegisterMeshFormats();
  FifoWriter pipe(Path("piped.smd"), text);
  // The same text comes from a regular file and from a pipe, which can be read only once, and both
  // must load alike.
  for (const std::string& path : {Write("stripe.smd", text), Path("piped.smd")}) {
    TGLActor actor;
    // A different model with an extra animation is loaded first, so that the checks below show it
    // was replaced.
    LoadSmd(actor, text, "before.smd");
    actor.Animations.Add().Name = "extra";
    actor.LoadMeshFile(path);
    ASSERT_EQ(expected.MeshObjects().Count(), actor.MeshObjects().Count()) << path;
    EXPECT_EQ(expected.MeshObjects()[0].Positions.Count(), actor.MeshObjects()[0].Positions.Count()) << path;
    EXPECT_EQ(expected.MeshObjects()[0].Positions[5], actor.MeshObjects()[0].Positions[5]) << path;
    // A replacing load forgets the animations of the model it replaces.
    ASSERT_EQ(1, actor.Animations.Count()) << path;
    EXPECT_NE("extra", actor.Animations[0].Name) << path;
  }
}

// Runs what as a user who may not write where root may: root writes into any folder.
void AsUnprivilegedUser(const std::function<void()>& what) {
  // Only the effective user changes, so seteuid(0) can restore root; on an exception from what,
  // root is restored before rethrowing.
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(0, seteuid(65534));
  }
  try {
    what();
  } catch (...) {
    if (root) {
      EXPECT_EQ(0, seteuid(0));
    }
    throw;
  }
  if (root) {
    ASSERT_EQ(0, seteuid(0));
  }
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return ReadAll(file);
}

// A save either replaces the file with the whole model or leaves the file as it was, and leaves
// nothing else beside it.
TEST_F(ModelFileTest, ASaveReplacesTheFileWholeOrLeavesItAsItWas) {
  namespace fs = std::filesystem;
  TGLActor actor;
  LoadSmd(actor, SmdModel(SmdTriangle("A")));
  fs::create_directory(Path("locked"));
  // The folder stays passable for another user, while the locked folder denies writing to everyone
  // but root.
  fs::permissions(Path(""), fs::perms(0711));
  fs::permissions(Path("locked"), fs::perms(0555));
  ASSERT_EQ(0, mkfifo(Path("pipe.smd").c_str(), 0600));
  struct Case {
    const char* name;
    std::string file;
    std::string error;  // empty: saved
    bool unprivileged = false;
  };
  const Case cases[] = {
      {"supported", "saved.smd", ""},
      {"reads only", "star.3ds", "Saving is not supported"},
      {"unknown extension", "star.obj", "Unknown file extension (obj)"},
      {"unwritable folder", "locked/saved.smd", "Cannot create file", true},
      {"a pipe", "pipe.smd", "is a pipe, not a file"},
  };
  for (const Case& c : cases) {
    const std::string path = Path(c.file);
    if (!fs::is_fifo(path)) {
      // Write access is granted only long enough to put the old text in place, then the locked
      // folder is locked again.
      fs::permissions(fs::path(path).parent_path(), fs::perms::owner_write, fs::perm_options::add);
      Write(c.file, "old text");
      fs::permissions(Path("locked"), fs::perms(0555));
    }
    // Entries are counted before and after the save; equal counts show no temporary file was left
    // beside the target.
    const auto before = fs::directory_iterator(fs::path(path).parent_path());
    const std::size_t files = static_cast<std::size_t>(std::distance(fs::begin(before), fs::end(before)));
    std::string error;
    const auto save = [&] {
      try {
        actor.SaveToFile(path);
      } catch (const EMeshError& e) {
        error = e.what();
      }
    };
    if (c.unprivileged) {
      AsUnprivilegedUser(save);
    } else {
      save();
    }
    const auto after = fs::directory_iterator(fs::path(path).parent_path());
    EXPECT_EQ(files, static_cast<std::size_t>(std::distance(fs::begin(after), fs::end(after)))) << c.name;
    if (c.error.empty()) {
      EXPECT_EQ("", error) << c.name;
      TGLActor reloaded;
      reloaded.LoadMeshFile(path);
      EXPECT_EQ(3, reloaded.MeshObjects()[0].Positions.Count()) << c.name;
      continue;
    }
    EXPECT_NE(std::string::npos, error.find(c.error)) << c.name << ": " << error;
    // A pipe holds no old text to compare, and reading it would block with no writer.
    if (fs::is_fifo(path)) continue;
    EXPECT_EQ("old text", FileText(path)) << c.name;
  }
  fs::permissions(Path("locked"), fs::perms::owner_all);  // so that the folder can be removed
}

}  // namespace
