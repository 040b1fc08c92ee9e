// The stored text against a real settings file in a temporary XDG_CONFIG_HOME.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/registry/Registry.h"
#include "settings/UserText.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTemp.h"

namespace fs = std::filesystem;

namespace {

// Each test runs against its own temporary folder, with XDG_CONFIG_HOME pointed at it, so the
// store reads and writes dir_/velmora/registry.ini there and no test sees another's file.
class UserTextStore : public ::testing::Test {
 protected:
  // Gives the whole settings file as one string; if the file is missing, nothing is streamed and
  // the result is empty.
  std::string FileText() const {
    std::ifstream in(dir_ + "/velmora/registry.ini");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The velmora folder is created first because an ofstream does not create missing folders.
  void WriteFile(const std::string& text) const {
    fs::create_directories(dir_ + "/velmora");
    std::ofstream(dir_ + "/velmora/registry.ini") << text;
  }

  // Members are initialized in declaration order, so dir_ can take folder_'s path and configHome_
  // can then point XDG_CONFIG_HOME at dir_; putting folder_ below them would leave dir_ without a
  // path.
  test_support::ScopedTempFolder folder_{"velmora-usertext"};
  const std::string dir_ = folder_.Path();
  test_support::ScopedEnvironment configHome_{"XDG_CONFIG_HOME", dir_};
};

TEST_F(UserTextStore, FirstReadGivesTheDefaultAndCreatesOnlyTheKey) {
  EXPECT_EQ(ReadUserText(), "Your 3D text");
  EXPECT_EQ(FileText(), "[Software\\Drennick]\n");
}

TEST_F(UserTextStore, WrittenTextIsTrimmedAndReadBack) {
  WriteUserText("  Hello world \t");
  EXPECT_NE(FileText().find("Text=Hello world\n"), std::string::npos) << FileText();
  EXPECT_EQ(ReadUserText(), "Hello world");
  WriteUserText("   ");
  EXPECT_EQ(ReadUserText(), "");
}

TEST_F(UserTextStore, StoredTextIsTrimmedOnReadToo) {
  // The file keeps the value escaped, with \s for a space and \t for a tab, so reading must
  // unescape before trimming to reach "spaced".
  WriteFile("[Software\\Drennick]\nText=\\s\\sspaced\\t\n");
  EXPECT_EQ(ReadUserText(), "spaced");
}

TEST_F(UserTextStore, ATextOfAnotherTypeIsAnError) {
  WriteFile("[Software\\Drennick]\nText=dword:00000001\n");
  try {
    ReadUserText();
    ADD_FAILURE() << "read a dword as text";
  } catch (const ERegistryException& error) {
    EXPECT_STREQ(error.what(), "Invalid data type for 'Text'");
  }
}

TEST_F(UserTextStore, AStoreThatCannotBeWrittenFailsTheSaveAndReadsTheDefault) {
  fs::create_directories(dir_ + "/velmora/registry.ini");  // a folder in the file's place
  // Reading still gives the default when the file's place holds a folder; only the write fails,
  // and its message carries the file's path.
  EXPECT_EQ(ReadUserText(), "Your 3D text");
  try {
    WriteUserText("x");
    ADD_FAILURE() << "wrote into a folder";
  } catch (const ERegistryException& error) {
    EXPECT_EQ(error.what(), "Failed to set data for 'Text': " + dir_ + "/velmora/registry.ini: is not a regular file");
  }
}

}  // namespace
