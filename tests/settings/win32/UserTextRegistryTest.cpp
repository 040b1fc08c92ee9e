// The stored text in the real registry: "Software\Drennick" under HKEY_CURRENT_USER (here a key of
// the test's own in its place), the string value "Text".
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "settings/UserText.h"
#include "tests/support/ScopedSettingsStore.h"

namespace {

constexpr const wchar_t* kKey = L"Software\\Drennick";

struct StoredValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
};

class UserTextRegistry : public ::testing::Test {
 protected:
  static bool KeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  // The value as the registry holds it, as another program reads it.
  static std::optional<StoredValue> Stored() {
    StoredValue value;
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, L"Text", RRF_RT_ANY | RRF_NOEXPAND, &value.type, nullptr, &size) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    value.bytes.resize(size);
    RegGetValueW(HKEY_CURRENT_USER, kKey, L"Text", RRF_RT_ANY | RRF_NOEXPAND, &value.type, value.bytes.data(), &size);
    return value;
  }
  static void SetRaw(DWORD type, const std::vector<BYTE>& bytes) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Text", type, bytes.data(), static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
  }

  test_support::ScopedSettingsStore store_;
};

std::vector<BYTE> WideBytes(const std::wstring& text) {
  const auto* begin = reinterpret_cast<const BYTE*>(text.c_str());
  return std::vector<BYTE>(begin, begin + (text.size() + 1) * sizeof(wchar_t));
}

TEST_F(UserTextRegistry, FirstReadGivesTheDefaultAndCreatesOnlyTheKey) {
  ASSERT_FALSE(KeyExists());
  EXPECT_EQ(ReadUserText(), "Your 3D text");
  EXPECT_TRUE(KeyExists());
  EXPECT_FALSE(Stored()) << "reading made the value";
}

TEST_F(UserTextRegistry, SavedTextIsATrimmedRegSzThatReadsBack) {
  struct Case {
    const char* saved;
    const wchar_t* stored;
    const char* read;
  };
  const Case cases[] = {
      {"  Hello world \t", L"Hello world", "Hello world"},
      {"   ", L"", ""},
      {"Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac", L"Gr\u00fc\u00dfe \u20ac", "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac"},
  };
  for (const Case& c : cases) {
    WriteUserText(c.saved);
    const std::optional<StoredValue> stored = Stored();
    ASSERT_TRUE(stored) << c.saved;
    EXPECT_EQ(stored->type, static_cast<DWORD>(REG_SZ)) << c.saved;
    EXPECT_EQ(stored->bytes, WideBytes(c.stored)) << c.saved;
    EXPECT_EQ(ReadUserText(), c.read);
  }
}

// A text beyond the ANSI code page is the same REG_SZ value, kept whole in UTF-16; a program that
// reads it through the ANSI call (as one built for 8-bit text does) gets the code page's form of
// it, with a look-alike or the system's default character for each character the code page lacks,
// and reading so leaves the value as it was.
TEST_F(UserTextRegistry, ATextBeyondTheAnsiCodePageIsKeptWholeAndReadsAsTheCodePageAllowsThroughAnsi) {
  const std::wstring greek = L"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 \U0001F600";
  const std::string utf8 = "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 \xF0\x9F\x98\x80";
  WriteUserText(utf8);
  ASSERT_EQ(Stored()->bytes, WideBytes(greek));

  char ansi[64] = {};
  DWORD size = sizeof ansi;
  ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, "Software\\Drennick", "Text", RRF_RT_REG_SZ, nullptr, ansi, &size),
            ERROR_SUCCESS);
  char expected[64] = {};
  WideCharToMultiByte(CP_ACP, 0, greek.c_str(), -1, expected, sizeof expected, nullptr, nullptr);
  EXPECT_STREQ(expected, ansi) << "the ANSI code page's form";
  if (GetACP() == 1252) {
    // A look-alike letter where the code page has one ("?a??\xB5??a" under Wine), else "?".
    EXPECT_NE(std::string(ansi).find('?'), std::string::npos) << "on a Western system: " << ansi;
  }
  EXPECT_EQ(Stored()->bytes, WideBytes(greek));
  EXPECT_EQ(ReadUserText(), utf8);
}

TEST_F(UserTextRegistry, AStoredTextIsTrimmedOnReadToo) {
  ReadUserText();  // makes the key
  SetRaw(REG_SZ, WideBytes(L"  spaced\t"));
  EXPECT_EQ(ReadUserText(), "spaced");
}

TEST_F(UserTextRegistry, AValueOfAnotherTypeIsAnError) {
  ReadUserText();
  const std::pair<DWORD, std::vector<BYTE>> values[] = {
      {REG_DWORD, {1, 0, 0, 0}}, {REG_BINARY, {'H', 0, 'i', 0, 0, 0}}, {REG_MULTI_SZ, WideBytes(L"a")}};
  for (const auto& [type, bytes] : values) {
    SetRaw(type, bytes);
    try {
      ReadUserText();
      ADD_FAILURE() << "read a value of type " << type << " as text";
    } catch (const ERegistryException& error) {
      EXPECT_STREQ(error.what(), "Invalid data type for 'Text'");
    }
  }
}

}  // namespace
