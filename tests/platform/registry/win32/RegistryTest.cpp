// The registry wrapper against the real registry, in a key of its own under HKEY_CURRENT_USER.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "tests/platform/registry/RegistryErrorText.h"

namespace {

class RegistryKey : public ::testing::Test {
 protected:
  // Deletes the test's whole tree after each test, also after failures, so no keys are left under
  // HKEY_CURRENT_USER.
  ~RegistryKey() override { RegDeleteTreeW(HKEY_CURRENT_USER, WideRoot().c_str()); }

  TRegistry OpenedAt(const std::string& key) {
    // Each call opens a new wrapper on the test's own root, so reads come from the registry
    // itself.
    TRegistry registry(root_);
    EXPECT_TRUE(registry.OpenKey(key, true));
    return registry;
  }
  // Widens each char to one wchar_t; this matches only because root_ holds ASCII digits and
  // letters alone.
  std::wstring WideRoot() const { return std::wstring(root_.begin(), root_.end()); }
  // Sets a value of any type directly, as another program would.
  void SetRaw(const std::wstring& key, const wchar_t* name, DWORD type, const std::vector<BYTE>& data) {
    // RegSetKeyValueW creates the subkey if it is missing and replaces any existing value, type
    // included.
    const std::wstring path = WideRoot() + L"\\" + key;
    ASSERT_EQ(ERROR_SUCCESS, RegSetKeyValueW(HKEY_CURRENT_USER, path.c_str(), name, type, data.data(),
                                             static_cast<DWORD>(data.size())));
  }
  // The value's type and bytes as the registry holds them.
  std::pair<DWORD, std::vector<BYTE>> Stored(const std::wstring& key, const wchar_t* name) const {
    const std::wstring path = WideRoot() + L"\\" + key;
    DWORD type = 0;
    DWORD size = 0;
    // The first call, with no buffer, only reports the size; the second fills the buffer.
    // RRF_NOEXPAND keeps an expandable string unexpanded.
    RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size);
    std::vector<BYTE> data(size);
    RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(), &size);
    // Trims the buffer to the size the second call actually returned.
    data.resize(size);
    return {type, data};
  }

  // A random number in the key name keeps concurrent runs and leftovers from colliding.
  const std::string root_ = "Software\\VelmoraTests\\" + std::to_string(std::random_device()());
};

std::vector<BYTE> Bytes(const std::wstring& text) {
  // The raw UTF-16 bytes of text, with a terminator only if text itself contains one.
  const auto* begin = reinterpret_cast<const BYTE*>(text.data());
  return std::vector<BYTE>(begin, begin + text.size() * sizeof(wchar_t));
}

TEST_F(RegistryKey, StringsAreStoredAsRegSzAndComeBackAsWritten) {
  const std::string cases[] = {
      "Hello", "", "dword:00000001", "\"quoted\"", "\"", "hex(2):41,00", "two\nlines", "Gr\xc3\xbc\xc3\x9f" "e",
      "back\\slash",
  };
  for (const std::string& text : cases) {
    OpenedAt("Software\\Drennick").WriteString("Text", text);
    EXPECT_EQ(OpenedAt("Software\\Drennick").ReadString("Text"), text);
    // Every string is stored as REG_SZ, even those that look typed.
    EXPECT_EQ(Stored(L"Software\\Drennick", L"Text").first, static_cast<DWORD>(REG_SZ)) << text;
  }
  // Other programs see the characters, not UTF-8 bytes.
  EXPECT_EQ(Stored(L"Software\\Drennick", L"Text").second, Bytes(std::wstring(L"back\\slash") + L'\0'));
  // The UTF-8 pairs for the two accented letters must become single UTF-16 characters in the
  // stored bytes.
  OpenedAt("Software\\Drennick").WriteString("Text", "Gr\xc3\xbc\xc3\x9f" "e");
  EXPECT_EQ(Stored(L"Software\\Drennick", L"Text").second, Bytes(std::wstring(L"Gr\u00fc\u00dfe") + L'\0'));
}

TEST_F(RegistryKey, IntegersAreStoredAsDwords) {
  for (const std::int32_t value : {0, 123, -1, INT_MIN}) {
    OpenedAt("Control Panel\\Desktop").WriteInteger("ScreenSaveUsePassword", value);
    EXPECT_EQ(OpenedAt("Control Panel\\Desktop").ReadInteger("ScreenSaveUsePassword"), value);
    const auto [type, data] = Stored(L"Control Panel\\Desktop", L"ScreenSaveUsePassword");
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    ASSERT_EQ(data.size(), 4u);
    // Rebuilds the little-endian dword. Casting the top byte to unsigned keeps the 24-bit shift
    // out of signed int: -1 is stored as ff ff ff ff, rebuilt as 0xffffffff and cast back to -1.
    EXPECT_EQ(static_cast<std::int32_t>(data[0] | data[1] << 8 | data[2] << 16 | static_cast<unsigned>(data[3]) << 24),
              value);
  }
}

// Text is any of the registry's single strings, read as stored (an expandable one unexpanded).
TEST_F(RegistryKey, ReadingTheWrongTypeNamesTheValue) {
  struct Case {
    const char* what;
    DWORD type;
    std::vector<BYTE> data;
    const char* text;  // none: not a string
    bool isInteger;
  };
  // A string without a terminator still reads, and an expandable one reads unexpanded. A two-byte
  // dword is not an integer; string lists, binary data and qwords are neither kind.
  const Case cases[] = {
      {"string", REG_SZ, Bytes(std::wstring(L"Hello") + L'\0'), "Hello", false},
      {"string without terminator", REG_SZ, Bytes(L"Hello"), "Hello", false},
      {"string that looks typed", REG_SZ, Bytes(std::wstring(L"dword:00000001") + L'\0'), "dword:00000001", false},
      {"dword", REG_DWORD, {1, 0, 0, 0}, nullptr, true},
      {"short dword", REG_DWORD, {1, 0}, nullptr, false},
      {"expandable string", REG_EXPAND_SZ, Bytes(std::wstring(L"%PATH% \u00e9t\u00e9") + L'\0'), "%PATH% \u00e9t\u00e9",
       false},
      {"string list", REG_MULTI_SZ, Bytes(std::wstring(L"a\0b\0\0", 5)), nullptr, false},
      {"binary", REG_BINARY, {1, 2}, nullptr, false},
      {"qword", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, nullptr, false},
  };
  for (const Case& c : cases) {
    // Each case overwrites V with a new type and bytes.
    SetRaw(L"K", L"V", c.type, c.data);
    TRegistry registry = OpenedAt("K");
    EXPECT_TRUE(registry.ValueExists("V"));
    const std::string invalid = "Invalid data type for 'V'";
    EXPECT_EQ(ErrorText([&] { registry.ReadString("V"); }) == invalid, c.text == nullptr) << c.what;
    if (c.text != nullptr) EXPECT_EQ(c.text, registry.ReadString("V")) << c.what;
    EXPECT_EQ(ErrorText([&] { registry.ReadInteger("V"); }) == invalid, !c.isInteger) << c.what;
  }
  // A missing value gives the same message as a wrong type.
  EXPECT_EQ(ErrorText([&] { OpenedAt("K").ReadString("Missing"); }), "Invalid data type for 'Missing'");
}

TEST_F(RegistryKey, OpeningWithoutCreatingMakesNoKey) {
  TRegistry registry(root_);
  EXPECT_FALSE(registry.OpenKey("Software\\Drennick", false));
  EXPECT_FALSE(registry.HasCurrentKey());
  EXPECT_FALSE(registry.ValueExists("Text"));
  // Only the prefix is compared: the system's words after it differ between systems.
  const std::string missing = "Failed to set data for 'Text': HKEY_CURRENT_USER\\" + root_ + "\\Software\\Drennick: ";
  EXPECT_EQ(ErrorText([&] { registry.WriteString("Text", "x"); }).substr(0, missing.size()), missing);
  HKEY key = nullptr;
  // Opening without create must not have made the key.
  EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, (WideRoot() + L"\\Software\\Drennick").c_str(), 0,
                                         KEY_READ, &key));
}

// The system's words follow the key; they differ between Windows and Wine, so only their place
// and shape are checked.
TEST_F(RegistryKey, AFailedWriteSaysWhichKeyAndWhatTheSystemSaid) {
  struct Case {
    const char* name;
    std::function<void()> prepare;  // after the key K was opened
    std::string value;
  };
  const std::wstring key = WideRoot() + L"\\K";
  // The first case deletes the root while K is still open; the third gives K an access list that,
  // per its comment, allows no setting.
  const Case cases[] = {
      {"key deleted while open", [&] { ASSERT_EQ(ERROR_SUCCESS, RegDeleteTreeW(HKEY_CURRENT_USER, WideRoot().c_str())); },
       "x"},
      {"text that is not UTF-8", [] {}, "\xff\xfe"},
      // Reading, and deleting (for the clean-up); never setting a value.
      {"key that everyone may only read",
       [&] {
         // The conversion allocates the descriptor, which is freed with LocalFree once it has been
         // applied.
         PSECURITY_DESCRIPTOR readOnly = nullptr;
         ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KRSD;;;WD)", SDDL_REVISION_1,
                                                                          &readOnly, nullptr));
         HKEY handle = nullptr;
         // WRITE_DAC is the right needed to replace the key's access list.
         ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, WRITE_DAC, &handle));
         EXPECT_EQ(ERROR_SUCCESS, RegSetKeySecurity(handle, DACL_SECURITY_INFORMATION, readOnly));
         RegCloseKey(handle);
         LocalFree(readOnly);
       },
       "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opens K afresh for each case; this recreates it after the tree was deleted.
    TRegistry registry = OpenedAt("K");
    c.prepare();
    const std::string said = ErrorText([&] { registry.WriteString("Text", c.value); });
    const std::string place = "Failed to set data for 'Text': HKEY_CURRENT_USER\\" + root_ + "\\K: ";
    ASSERT_EQ(said.substr(0, place.size()), place) << said;
    const std::string words = said.substr(place.size());
    EXPECT_FALSE(words.empty());
    EXPECT_EQ(words.find_first_of("\r\n"), std::string::npos) << words;
    // The system's words must be one line with no trailing period.
    EXPECT_NE(words.back(), '.') << words;
    // A failed write must leave no value behind.
    EXPECT_FALSE(registry.ValueExists("Text"));
    // Deleting the tree lets the next case start from an empty root.
    RegDeleteTreeW(HKEY_CURRENT_USER, WideRoot().c_str());
  }
}

TEST(Registry, TheDefaultStoreIsTheCurrentUsersRegistry) {
  // A random value name keeps this test from overwriting a real value in the shared key.
  const std::string name = "VelmoraTest" + std::to_string(std::random_device()());
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Drennick", true));
  registry.WriteString(name, "Hello");
  const std::wstring wideName(name.begin(), name.end());
  wchar_t text[16] = {};
  // The size is in bytes: 16 wide characters, enough for "Hello" and its terminator.
  DWORD size = sizeof text;
  EXPECT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_CURRENT_USER, L"Software\\Drennick", wideName.c_str(), RRF_RT_REG_SZ,
                                        nullptr, text, &size));
  EXPECT_EQ(std::wstring(text), L"Hello");
  // Only the value is removed; the key itself stays.
  RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Drennick", wideName.c_str());
}

}  // namespace
