// The registry stand-in against a real key file in a temporary folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "platform/registry/Registry.h"
#include "tests/platform/registry/RegistryErrorText.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTemp.h"

namespace fs = std::filesystem;

namespace {

// What call returns when run in a child process; under root the child first becomes nobody
// (65534), a user without root's right to write anywhere.
std::string InChildAsUser(const std::function<std::string()>& call) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    // Group ids are dropped before user ids, because once the process is no longer root it cannot
    // change its groups. If either call fails, the child exits with code 3 and writes nothing, so
    // the parent gets an empty string that matches no expected message.
    if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)) _exit(3);
    const std::string result = call();
    [[maybe_unused]] const ssize_t written = write(pipeFds[1], result.data(), result.size());
    // _exit skips exit handlers and static destructors, so the forked copy of the test runner
    // reports nothing and tears nothing down.
    _exit(0);
  }
  // The parent must close its own write end: while any writer stays open, read never returns 0 and
  // the loop below would wait forever.
  close(pipeFds[1]);
  std::string said;
  char buffer[256];
  // Reads 256-byte chunks until read returns 0 at end of file or -1 on error, appending exactly
  // the bytes received.
  for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(got));
  close(pipeFds[0]);
  // Reaps the child so no zombie is left. Its exit status is not checked here; the returned text
  // is what the tests compare.
  waitpid(child, nullptr, 0);
  return said;
}

// Each test gets a fresh temporary folder. The store lies one level down in "velmora", which is
// not created in advance, so tests can see whether the registry makes that folder itself.
class RegistryFile : public ::testing::Test {
 protected:

  void WriteFile(const std::string& content) {
    // An ofstream does not create missing folders, so the parent folder is made first; the content
    // then replaces any earlier file completely.
    fs::create_directories(fs::path(path_).parent_path());
    std::ofstream(path_) << content;
  }
  std::string FileText() const {
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Lists file names only, so tests can catch leftover temporaries or set-aside copies beside the
  // store.
  std::set<std::string> Names(const std::string& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }
  std::string Folder() const { return fs::path(path_).parent_path().string(); }
  TRegistry OpenedAt(const std::string& key) {
    // Each call builds a new TRegistry on the same path, so what it reads was taken from the file,
    // not from an object that wrote it. EXPECT_TRUE records a failure but still returns the
    // registry.
    TRegistry registry(path_);
    EXPECT_TRUE(registry.OpenKey(key, true));
    return registry;
  }

  // Members are initialized in declaration order: folder_ must stay above dir_, because dir_ reads
  // folder_.Path(), and dir_ must stay above path_, which is built from it.
  test_support::ScopedTempFolder folder_{"velmora-registry"};
  const std::string dir_ = folder_.Path();
  const std::string path_ = dir_ + "/velmora/registry.ini";
};

TEST_F(RegistryFile, StringsComeBackAsWritten) {
  // These texts look like typed values, quotes, escapes, group headers, comments or key=value
  // pairs; each must still come back as exactly the same string.
  const std::string cases[] = {
      "Hello", "", "dword:00000001", "\"quoted\"", "\"", "hex(2):41,00", "two\nlines",
      "tab\there", std::string("Gr\xc3\xbc\xc3\x9f") + "e", "back\\slash", "[not a group]", "# not a comment", "a=b",
  };
  for (const std::string& text : cases) {
    // Writing and reading through two separate registries shows the value went through the file.
    OpenedAt("Software\\Drennick").WriteString("Text", text);
    EXPECT_EQ(OpenedAt("Software\\Drennick").ReadString("Text"), text);
  }
}

TEST_F(RegistryFile, IntegersAreStoredAsDwords) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "dword:00000000"}, {123, "dword:0000007b"}, {-1, "dword:ffffffff"}, {INT_MIN, "dword:80000000"}};
  for (const auto& [value, spelling] : cases) {
    OpenedAt("Control Panel\\Desktop").WriteInteger("ScreenSaveUsePassword", value);
    EXPECT_EQ(OpenedAt("Control Panel\\Desktop").ReadInteger("ScreenSaveUsePassword"), value);
    EXPECT_NE(FileText().find(std::string("ScreenSaveUsePassword=") + spelling), std::string::npos) << FileText();
  }
}

TEST_F(RegistryFile, ReadingTheWrongTypeNamesTheValue) {
  struct Case {
    const char* stored;
    bool isString;
    bool isInteger;
  };
  // Only "dword:" followed by exactly eight hex digits reads as an integer: "dword:1" and
  // "dword:0000000g" are neither kind. "hex:", "qword:" and a quoted dword read as plain strings.
  const Case cases[] = {
      {"Hello", true, false},          {"dword:00000001", false, true}, {"dword:1", false, false},
      {"dword:0000000g", false, false}, {"hex:01,02", true, false},      {"qword:0000000000000001", true, false},
      {"\"dword:00000001\"", true, false},
  };
  for (const Case& c : cases) {
    // The whole file is rewritten for each case, so no value from an earlier case remains.
    WriteFile(std::string("[K]\nV=") + c.stored + "\n");
    TRegistry registry = OpenedAt("K");
    EXPECT_TRUE(registry.ValueExists("V"));
    const std::string invalid = "Invalid data type for 'V'";
    // The result is compared with the flag, so one line checks both outcomes: the message appears
    // exactly when the stored text is not a string.
    EXPECT_EQ(ErrorText([&] { registry.ReadString("V"); }) == invalid, !c.isString) << c.stored;
    EXPECT_EQ(ErrorText([&] { registry.ReadInteger("V"); }) == invalid, !c.isInteger) << c.stored;
  }
}

TEST_F(RegistryFile, ValuesAsAPersonTypesThemAreStrings) {
  // Text typed by hand reads back literally, with these exceptions: a backslash escape the
  // key-file reader knows is decoded ("\\t" becomes a tab, "\\s" a space), surrounding quotes are
  // removed, and non-UTF-8 bytes pass through unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"go:team", "go:team"},
      {"http://example.org", "http://example.org"},
      {"mailto:me@example.org", "mailto:me@example.org"},
      {"C:\\path", "C:\\path"},  // a backslash GKeyFile does not know
      {"C:\\", "C:\\"},
      {"tab\\there", "tab\there"},  // one it knows
      {"12:30", "12:30"},
      {"note: hi", "note: hi"},
      {"DWORD:00000001", "DWORD:00000001"},
      {"hex(2):41,00", "hex(2):41,00"},
      {"\"in quotes\"", "in quotes"},
      {"Gr\xfc\xdf" "e", "Gr\xfc\xdf" "e"},  // Latin-1, not UTF-8: the bytes as they are
      {"\xff\\s\xfe", "\xff \xfe"},
  };
  for (const auto& [typed, read] : cases) {
    WriteFile(std::string("[K]\nV=") + typed + "\n");
    EXPECT_EQ(OpenedAt("K").ReadString("V"), read) << typed;
  }
}

TEST_F(RegistryFile, OpeningWithoutCreatingLeavesNoFile) {
  // Without create, opening a missing key must make neither the file nor its folder. The write
  // error then names the key; after CloseKey it says instead that no key is open.
  TRegistry registry(path_);
  EXPECT_FALSE(registry.OpenKey("Software\\Drennick", false));
  EXPECT_FALSE(registry.HasCurrentKey());
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_FALSE(registry.ValueExists("Text"));
  EXPECT_EQ(ErrorText([&] { registry.WriteString("Text", "x"); }),
            "Failed to set data for 'Text': the key Software\\Drennick does not exist");
  registry.CloseKey();
  EXPECT_EQ(ErrorText([&] { registry.WriteString("Text", "x"); }), "Failed to set data for 'Text': no key is open");
}

TEST_F(RegistryFile, CreatingAKeySavesAnEmptyGroup) {
  // Creating a key saves at once: the file holds only the group header.
  OpenedAt("Software\\Drennick");
  EXPECT_EQ(FileText(), "[Software\\Drennick]\n");
  // Masking with perms::all drops the file-type and special bits, leaving just the mode, which
  // must be owner read and write.
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(RegistryFile, WritingKeepsWhatItDoesNotKnow) {
  // The file contains a comment, another group, an extra value and a localized variant Text[de].
  // All of them must survive; only the line holding Text's value is replaced.
  WriteFile("# the user's own note\n[Other]\nkeep=1\n\n[Software\\Drennick]\n# about Text\nText=old\nExtra=dword:00000002\n"
            "Text[de]=alt\n");
  OpenedAt("Software\\Drennick").WriteString("Text", "new");
  const std::string text = FileText();
  for (const char* kept : {"# the user's own note", "[Other]", "keep=1", "# about Text", "Extra=dword:00000002",
                           "Text[de]=alt", "Text=new"}) {
    EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
  }
  // The old line must be gone, not kept next to the new one as a duplicate.
  EXPECT_EQ(text.find("Text=old"), std::string::npos);
}

// A save rewrites the one value it changes: every other byte stays as it was, also those GLib's own
// writer would drop or respell (a NUL byte, blanks around "=", CRLF lines, a last line without a
// newline, other programs' groups and comments).
TEST_F(RegistryFile, ASaveKeepsEveryByteButTheValueItChanges) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded NUL bytes in the std::string; a plain character literal would
  // stop at the first one.
  const std::string head = "\xEF\xBB\xBF# the user's note\r\n[Other Program]\nkey = with\0NUL\0\n\n"s +
                           "[Software\\Drennick]\n  Text =  old text \r\nExtra=dword:00000002\n";
  // The tail ends without a newline, so a value added after "x=1" needs one inserted first.
  const std::string tail = "# about the next group\n[Last]\nx=1";
  struct Case {
    const char* what;
    std::string key;
    std::string name;
    std::string value;
    std::string expected;
  };
  // In place, the "  Text =  " spacing and the CRLF stay, and the value is escaped: leading space
  // as \s, newline as \n, tab left raw. A new value goes after the group's last value and before
  // the next group's comment; "dword:1" is quoted so it reads back as a string. A new group
  // follows a blank line.
  const Case cases[] = {
      {"a value in place", "Software\\Drennick", "Text", " new\tline\n",
       "\xEF\xBB\xBF# the user's note\r\n[Other Program]\nkey = with\0NUL\0\n\n"s +
           "[Software\\Drennick]\n  Text =  \\snew\tline\\n\r\nExtra=dword:00000002\n" + tail},
      {"a new value after the group's last", "Software\\Drennick", "Added", "dword:1", head + "Added=\"dword:1\"\n" + tail},
      {"a new value in a group of another program", "Last", "y", "2", head + tail + "\ny=2\n"},
      {"a new group at the end", "New\\Key", "Text", "v", head + tail + "\n\n[New\\Key]\nText=v\n"},
  };
  for (const Case& c : cases) {
    WriteFile(head + tail);
    OpenedAt(c.key).WriteString(c.name, c.value);
    EXPECT_EQ(FileText(), c.expected) << c.what;
    // Reading back through a fresh registry shows that the escaping and quoting round-trip.
    EXPECT_EQ(OpenedAt(c.key).ReadString(c.name), c.value) << c.what;
  }
}

// Each refusal must give its full reason, and the file must stay byte for byte as it was.
TEST_F(RegistryFile, AValueTheFileCannotHoldIsRefusedWithTheReasonNeverShortened) {
  using namespace std::string_literals;
  const std::string before = "[Software\\Drennick]\nText=old\n";
  const struct {
    std::string value;
    const char* what;
  } cases[] = {
      {"cut\0here"s, "its NUL byte"},
      {"\fform feed"s, "its leading form feed or vertical tab"},
  };
  for (const auto& c : cases) {
    WriteFile(before);
    TRegistry registry = OpenedAt("Software\\Drennick");
    EXPECT_EQ(ErrorText([&] { registry.WriteString("Text", c.value); }),
              std::string("Failed to set data for 'Text': a settings file cannot hold ") + c.what);
    EXPECT_EQ(FileText(), before);
  }
}

TEST_F(RegistryFile, ACorruptFileReadsAsEmptyAndIsMovedAsideOnWrite) {
  const std::string corrupt = "this is not a key file\n[unclosed\n";
  // The file does not parse: opening without create finds no key, while creating a key succeeds
  // and the first write moves the old text aside.
  WriteFile(corrupt);
  TRegistry registry(path_);
  EXPECT_FALSE(registry.OpenKey("Software\\Drennick", false));
  ASSERT_TRUE(registry.OpenKey("Software\\Drennick", true));
  registry.WriteString("Text", "fresh");
  EXPECT_EQ(registry.ReadString("Text"), "fresh");
  int asideCount = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path())) {
    // rfind with position 0 tests whether the name starts with the prefix.
    if (entry.path().filename().string().rfind("registry.ini.corrupt-", 0) != 0) continue;
    ++asideCount;
    std::ifstream in(entry.path());
    std::stringstream aside;
    aside << in.rdbuf();
    EXPECT_EQ(aside.str(), corrupt);
  }
  // Exactly one set-aside copy, holding the corrupt text unchanged.
  EXPECT_EQ(asideCount, 1);
}

// Copies set aside within one second, and copies already there, each keep a name of their own.
TEST_F(RegistryFile, EveryCopyOfACorruptFileKeepsItsOwnName) {
  // The planted copies are named with the current second and the next one, so a name made only
  // from the time would collide with them. Four corrupt files follow quickly; the set of copy
  // contents must equal all four texts plus both planted ones, so no copy was overwritten or lost.
  const long long now = static_cast<long long>(std::time(nullptr));
  fs::create_directories(Folder());
  for (const long long second : {now, now + 1}) {
    std::ofstream(path_ + ".corrupt-" + std::to_string(second)) << "planted " << second;
  }
  std::set<std::string> contents;
  for (int burst = 0; burst < 4; ++burst) {
    const std::string corrupt = "not a key file, copy " + std::to_string(burst) + "\n";
    WriteFile(corrupt);
    contents.insert(corrupt);
    OpenedAt("Software\\Drennick").WriteString("Text", "fresh");
  }
  for (const long long second : {now, now + 1}) contents.insert("planted " + std::to_string(second));
  std::set<std::string> copies;
  for (const std::string& name : Names(Folder())) {
    if (name.rfind("registry.ini.corrupt-", 0) != 0) continue;
    std::ifstream in(Folder() + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    copies.insert(text.str());
  }
  EXPECT_EQ(copies, contents);
}

TEST_F(RegistryFile, ReadingAFileThatDoesNotParseLeavesItAsItIs) {
  const std::string corrupt = "this is not a key file\n";
  // Reading never changes or moves a file that does not parse. Only the first write moves it, and
  // that write reports the move on stderr.
  WriteFile(corrupt);
  {
    TRegistry registry = OpenedAt("Software\\Drennick");
    EXPECT_FALSE(registry.ValueExists("Text"));
    // A value that is missing reads as the same invalid-type error.
    EXPECT_EQ(ErrorText([&] { registry.ReadString("Text"); }), "Invalid data type for 'Text'");
  }
  EXPECT_EQ(FileText(), corrupt);
  // No set-aside copy exists yet after reading alone.
  EXPECT_EQ(Names(Folder()), std::set<std::string>{"registry.ini"});
  ::testing::internal::CaptureStderr();
  // This is the write that moves the file aside and prints the notice that is captured here.
  OpenedAt("Software\\Drennick").WriteString("Text", "saved");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("moved the settings file that does not parse to " + path_ + ".corrupt-"), std::string::npos)
      << said;
}

TEST_F(RegistryFile, AByteOrderMarkReadsAsNothing) {
  // The bytes before the first group are ignored on reading. Creating another key and writing a
  // value must not lose Text, and must leave no second file.
  WriteFile("\xEF\xBB\xBF[Software\\Drennick]\nText=kept\nOther=1\n");
  EXPECT_EQ(OpenedAt("Software\\Drennick").ReadString("Text"), "kept");
  OpenedAt("Another\\Key");
  OpenedAt("Software\\Drennick").WriteString("Other", "2");
  EXPECT_EQ(OpenedAt("Software\\Drennick").ReadString("Text"), "kept");
  EXPECT_EQ(Names(Folder()), std::set<std::string>{"registry.ini"});
}

TEST_F(RegistryFile, ALinkToTheUsersOwnFileIsWrittenThroughAndStaysALink) {
  // The store is a symlink to a file in another folder. The write must reach the target and leave
  // the link in place, and neither folder may keep a temporary.
  const std::string dotfiles = dir_ + "/dotfiles";
  fs::create_directories(dotfiles);
  fs::create_directories(Folder());
  std::ofstream(dotfiles + "/registry.ini") << "[Software\\Drennick]\nText=old\n";
  fs::create_symlink(dotfiles + "/registry.ini", path_);
  OpenedAt("Software\\Drennick").WriteString("Text", "new");
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(OpenedAt("Software\\Drennick").ReadString("Text"), "new");
  EXPECT_EQ(Names(dotfiles), std::set<std::string>{"registry.ini"});
  EXPECT_EQ(Names(Folder()), std::set<std::string>{"registry.ini"});
}

TEST_F(RegistryFile, AReadOnlyFileOrAnotherUsersFileIsNeverWritten) {
  const std::string content = "[Software\\Drennick]\nText=theirs\n";
  struct Case {
    const char* name;
    // When make returns false the setup needs rights this process lacks, and the case is skipped
    // rather than failed.
    bool (*make)(const std::string& path, const std::string& other);  // false: not possible here
    const char* reason;
  };
  const Case cases[] = {
      {"read-only file", [](const std::string& path, const std::string&) { return chmod(path.c_str(), 0400) == 0; },
       "is read-only; it was left alone"},
      {"link to another user's file",
       [](const std::string& path, const std::string& other) {
         // Moves the file away, links the store path to it, then gives the moved file to uid 65534
         // so the link points at another user's file.
         fs::rename(path, other);
         fs::create_symlink(other, path);
         return lchown(other.c_str(), 65534, 65534) == 0;
       },
       "is a link to a file of another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resets the store folder for each case; the folder itself stays writable, so the read-only
    // file can still be removed.
    fs::remove_all(dir_ + "/velmora");
    WriteFile(content);
    const std::string other = dir_ + "/other.ini";
    if (!c.make(path_, other)) {
      std::cout << "skipped: cannot make a " << c.name << " here\n";
      continue;
    }
    TRegistry registry(path_);
    // The result of OpenKey is not checked: the refusal under test comes from the write.
    registry.OpenKey("Software\\Drennick", true);
    EXPECT_EQ(ErrorText([&] { registry.WriteString("Text", "mine"); }),
              "Failed to set data for 'Text': " + path_ + ": " + c.reason);
    EXPECT_EQ(FileText(), content);
    // Frees the rename target for the next case.
    fs::remove(other);
  }
}

TEST_F(RegistryFile, AStoreThatCannotBeReadIsNeverOverwritten) {
  // A directory stands at the file's path: even OpenKey with create fails, the write names the
  // cause, and the directory stays.
  fs::create_directories(path_);  // a folder where the file should be
  TRegistry registry(path_);
  EXPECT_FALSE(registry.OpenKey("Software\\Drennick", true));
  EXPECT_EQ(ErrorText([&] { registry.WriteString("Text", "x"); }),
            "Failed to set data for 'Text': " + path_ + ": is not a regular file");
  EXPECT_TRUE(fs::is_directory(path_));
}

TEST_F(RegistryFile, AFolderThatCannotBeMadeFailsTheWrite) {
  // A plain file stands where the folder must be, so making the folder fails; the message ends
  // with the system's reason in parentheses.
  std::ofstream(dir_ + "/velmora") << "a file in the folder's place";
  TRegistry registry(path_);
  EXPECT_FALSE(registry.OpenKey("K", true));
  EXPECT_EQ(ErrorText([&] { registry.WriteInteger("N", 1); }),
            "Failed to set data for 'N': " + path_ + ": cannot be read (Not a directory)");
}

// The system's own refusals, met as a user meets them: root writes anywhere, so under root the
// write runs in a child that has become nobody.
TEST_F(RegistryFile, AFailedWriteSaysWhichFileAndWhatTheSystemSaid) {
  struct Case {
    const char* name;
    const char* stored;  // the file's text, or nullptr: no file
    std::size_t valueSize;
    rlim_t fileSizeLimit;  // as a full disk: writes past it fail
    std::string reason;
  };
  const std::string folder = Folder();
  // Both read-only-folder cases share this message, so the save makes a new file in the folder
  // even when the existing file is writable.
  const std::string folderRefuses = ": cannot make a new file in " + folder + " (Permission denied)";
  const Case cases[] = {
      {"read-only folder, no file yet", nullptr, 1, RLIM_INFINITY, folderRefuses},
      {"writable file in a read-only folder", "[K]\n", 1, RLIM_INFINITY, folderRefuses},
      {"a write past the file size limit", "[K]\n", 100000, 1000,
       ": cannot be written; it was left as it was (File too large)"},
  };
  // Group and others get search rights on dir_ so the child, once it is nobody, can reach the
  // folder; without them every case would fail one level higher with another message.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (c.stored != nullptr) {
      WriteFile(c.stored);
      // The file itself is readable and writable by anyone, so only the folder or the size limit
      // can refuse the write.
      fs::permissions(path_, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    }
    // Only the size-limit case has a finite limit, so only that case keeps a writable folder.
    const bool folderReadOnly = c.fileSizeLimit == RLIM_INFINITY;
    fs::permissions(folder, folderReadOnly ? fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write |
                                                                 fs::perms::others_write)
                                           : fs::perms::all);
    const std::string said = InChildAsUser([&] {
      // With SIGXFSZ ignored, a write past the limit fails with an error the registry can report,
      // instead of killing the child.
      signal(SIGXFSZ, SIG_IGN);
      // Soft and hard limits are equal; a 100000-byte value cannot fit under a 1000-byte limit.
      const rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
      TRegistry registry(path_);
      registry.OpenKey("K", true);
      return ErrorText([&] { registry.WriteString("Text", std::string(c.valueSize, 'x')); });
    });
    EXPECT_EQ(said, "Failed to set data for 'Text': " + path_ + c.reason);
    // Restores owner rights so the folder can be listed now and removed by the next case.
    fs::permissions(folder, fs::perms::owner_all);
    // No temporary may be left behind: the folder holds the old file, or nothing if there was
    // none.
    EXPECT_EQ(Names(folder), c.stored ? std::set<std::string>{"registry.ini"} : std::set<std::string>{});
  }
}

TEST_F(RegistryFile, AWriterKilledMidSaveLeavesTheOldOrTheNewText) {
  OpenedAt("K").WriteString("Text", "old text");
  // Each round kills a writer at a different point: 2 ms plus 1.5 ms per round, so from 2 ms up to
  // 30.5 ms at round 19. The value read must be one whole text, never a mix or an empty value.
  for (int round = 0; round < 20; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TRegistry registry(path_);
      registry.OpenKey("K", true);
      // The child never leaves this loop; SIGKILL ends it, so no cleanup of its own runs.
      for (;;) {
        registry.WriteString("Text", std::string(4000, 'n'));
        registry.WriteString("Text", "old text");
      }
    }
    usleep(static_cast<useconds_t>(2000 + round * 1500));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const std::string text = OpenedAt("K").ReadString("Text");
    EXPECT_TRUE(text == "old text" || text == std::string(4000, 'n')) << "round " << round << ": " << text.size();
  }
  // After one ordinary save, only the store itself may remain in the folder.
  OpenedAt("K").WriteString("Text", "after the kills");
  EXPECT_EQ(Names(Folder()), std::set<std::string>{"registry.ini"}) << "the killed writers' temporaries are gone";
}

TEST(RegistryStorePath, FollowsXdgConfigHomeAndFallsBackToHome) {
  test_support::ScopedEnvironment xdg("XDG_CONFIG_HOME", "/somewhere/config");
  test_support::ScopedEnvironment home("HOME", "/home/someone");
  // An absolute XDG_CONFIG_HOME wins; a relative or unset one falls back to HOME plus "/.config".
  EXPECT_EQ(RegistryStorePath(), "/somewhere/config/velmora/registry.ini");
  xdg.Set("relative/config");  // not absolute: ignored, as XDG says
  EXPECT_EQ(RegistryStorePath(), "/home/someone/.config/velmora/registry.ini");
  xdg.Set(std::nullopt);
  EXPECT_EQ(RegistryStorePath(), "/home/someone/.config/velmora/registry.ini");
}

// Some hosts start savers with neither variable: never a path at the file system's root.
TEST(RegistryStorePath, WithoutHomeTheUserDatabaseSaysWhereAndWithoutOneThereIsNoStore) {
  // With both variables unset, the path comes from the home folder that the user database records
  // for the effective uid.
  test_support::ScopedEnvironment xdg("XDG_CONFIG_HOME", std::nullopt);
  test_support::ScopedEnvironment home("HOME", std::nullopt);
  const passwd* user = getpwuid(geteuid());
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(RegistryStorePath(), std::string(user->pw_dir) + "/.config/velmora/registry.ini");
  if (geteuid() != 0) GTEST_SKIP() << "a user the database does not know needs root to become";
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  if (child == 0) {
    // The child's stderr goes into the pipe, so the parent can check the notice it prints.
    dup2(pipeFds[1], 2);
    constexpr uid_t kUnknownUser = 54321;  // in no user database of a test machine
    // Exits with 3 if the uid turns out to be known or the switch fails, so the check below fails.
    if (getpwuid(kUnknownUser) != nullptr || setresuid(kUnknownUser, kUnknownUser, kUnknownUser) != 0) _exit(3);
    TRegistry registry;
    // The default constructor uses the store path; with no path, creating a key must fail.
    const bool nothingSaved = !registry.OpenKey("Software\\Drennick", true);
    // Exit code 0 only if both the path is empty and nothing was saved.
    _exit(RegistryStorePath().empty() && nothingSaved ? 0 : 1);
  }
  close(pipeFds[1]);
  std::string said;
  char buffer[256];
  for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(got));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // On failure, the message shows what the child printed.
  EXPECT_EQ(WEXITSTATUS(status), 0) << said;
  // The notice must appear exactly once and name the uid.
  EXPECT_EQ(said, "velmora: no home folder (HOME and XDG_CONFIG_HOME are not set, and the user database has none for "
                  "user 54321): the settings are neither read nor saved\n");
}

}  // namespace
