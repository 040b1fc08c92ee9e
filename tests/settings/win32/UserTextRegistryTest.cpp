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
