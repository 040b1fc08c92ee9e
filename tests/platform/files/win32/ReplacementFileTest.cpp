// Files written whole or not at all, on Windows: devices, folders and read-only files refused,
// temporaries held open by their writer kept, abandoned ones removed.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/platform/files/ReplacementFileFixture.h"

namespace fs = std::filesystem;

namespace {

using ReplacementFileTest = ReplacementFileFixture;

TEST_F(ReplacementFileTest, WritesANewFileAndReplacesAnOldOneWhole) {
  Replace(Path("new.txt"), "first");
  EXPECT_EQ(Text(Path("new.txt")), "first");
  // A longer text over a shorter one, then "3\r\n", whose bytes must come back unchanged with no
  // newline translation.
  Replace(Path("new.txt"), "second, longer");
  EXPECT_EQ(Text(Path("new.txt")), "second, longer");
  Replace(Path("new.txt"), "3\r\n");
  EXPECT_EQ(Text(Path("new.txt")), "3\r\n") << "written as bytes, not as text";
  EXPECT_EQ(Names(), std::set<std::string>{"new.txt"});
}

TEST_F(ReplacementFileTest, TargetsThatAreNotOurWritableFilesAreRefusedUntouched) {
  fs::create_directory(Path("folder"));
  Put(Path("locked.txt"), "keep");
  // The read-only attribute is cleared again at the end so the folder can be removed.
  ASSERT_TRUE(SetFileAttributesA(Path("locked.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  const struct {
    std::string path;
    const char* problem;
  } cases[] = {
      {Path("folder"), "is not a regular file; it was left alone"},
      {"NUL", "is a device, not a file; it was left alone"},
      {Path("locked.txt"), "is read-only; it was left alone"},
      {Path("folder/"), "names a folder, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      // Constructing alone must throw, with the exact problem text.
      ReplacementFile file(c.path, 0666);
      ADD_FAILURE() << "no error";
    } catch (const EReplaceFileError& error) {
      EXPECT_EQ(error.Path(), c.path);
      EXPECT_EQ(error.Problem(), c.problem);
    }
  }
  EXPECT_TRUE(fs::is_directory(Path("folder")));
  EXPECT_EQ(Text(Path("locked.txt")), "keep");
  EXPECT_EQ(Names(), (std::set<std::string>{"folder", "locked.txt"}));
  SetFileAttributesA(Path("locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ReplacementFileTest, AnUncommittedWriteLeavesTheOldFileAndNoTemporary) {
  Put(Path("settings.ini"), "old");
  {
    // The destructor runs without Commit, so the old text must stay and no temporary may remain.
    ReplacementFile file(Path("settings.ini"), 0600);
    std::fputs("half of the new", file.Get());
  }
  EXPECT_EQ(Text(Path("settings.ini")), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"settings.ini"});
}

TEST_F(ReplacementFileTest, AFolderThatCannotTakeANewFileIsNamed) {
  try {
    Replace(Path("missing/file.txt"), "x");
    ADD_FAILURE() << "no error";
  } catch (const EReplaceFileError& error) {
    // rfind from 0 tests that the message starts with this text, whatever system text follows.
    EXPECT_EQ(error.Problem().rfind("cannot make a new file in " + Path("missing"), 0), 0u) << error.Problem();
  }
}

TEST_F(ReplacementFileTest, OnlyAbandonedTemporariesOfTheTargetAreCleanedUp) {
  const std::string mark = ReplacementFile::kTemporaryMark;
  for (const std::string& name : {"t.txt" + mark + "Abc123", "t.txt" + mark + "held01", "t.txt" + mark + "short",
                                 "other.txt" + mark + "Abc123"}) {
    Put(Path(name), "left over");
  }
  // A writer still holds this one, without sharing: it must stay.
  const HANDLE held = CreateFileA(Path("t.txt" + mark + "held01").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Replace(Path("t.txt"), "new");
  CloseHandle(held);
  // "short" is not the length of suffix the class makes, and other.txt's temporary belongs to
  // another target.
  EXPECT_EQ(Names(), (std::set<std::string>{"t.txt", "t.txt" + mark + "held01", "t.txt" + mark + "short",
                                            "other.txt" + mark + "Abc123"}));
}

}  // namespace
