/*
 * Keeps the settings in the Windows registry under HKEY_CURRENT_USER, with storePath_ as the root
 * path and each opened key as a subkey beneath it. No handle is kept between calls: each one
 * reopens the key by path through a KeyHandle, so OpenKey only checks for the key or creates it
 * and records its name. Names and text cross between UTF-8 and UTF-16 through Wide and Utf8, and
 * KeyProblem turns a failure into a message naming the full key.
 */
#include "platform/registry/Registry.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/registry/RegistryErrors.h"

namespace {

// Owns one HKEY and closes it when destroyed; copies are deleted so each handle is closed only
// once, and Out hands the empty slot to open and create calls.
class KeyHandle {
 public:
  KeyHandle() = default;
  ~KeyHandle() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  HKEY* Out() { return &key_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// None when text is not valid UTF-8.
std::optional<std::wstring> Wide(const std::string& text) {
  // An empty input is handled here, since a conversion of zero bytes returns 0, which would read
  // as a failure.
  if (text.empty()) return std::wstring();
  // MB_ERR_INVALID_CHARS makes an invalid sequence fail with 0 instead of being replaced; the
  // first call only measures.
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                       nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
  return text;
}

// None when the path is not valid UTF-8.
std::optional<std::wstring> KeyPath(const std::string& root, const std::string& key) {
  // Example: root "Soft\\App" and key "Main" give "Soft\\App\\Main"; an empty root gives the key
  // alone.
  return Wide(root.empty() ? key : root + "\\" + key);
}

// The registry's status; a path that is not UTF-8 has no key.
LONG OpenExisting(const std::string& root, const std::string& key, REGSAM access, KeyHandle& handle) {
  const std::optional<std::wstring> path = KeyPath(root, key);
  // A name that cannot be converted is reported through this status, so KeyProblem can give the
  // system's words for it.
  if (!path) return ERROR_NO_UNICODE_TRANSLATION;
  return RegOpenKeyExW(HKEY_CURRENT_USER, path->c_str(), 0, access, handle.Out());
}

// The system's words for a registry status, with the key it concerns, as the user would find it
// in the registry editor.
std::string KeyProblem(const std::string& root, const std::string& key, LONG status) {
  wchar_t text[512] = {};
  // FormatMessageW returns 0 for a status it has no text for; the number itself is then used.
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      static_cast<DWORD>(status), 0, text, static_cast<DWORD>(std::size(text)), nullptr);
  std::string reason = Utf8(std::wstring(text, length));
  while (!reason.empty() && std::strchr("\r\n .", reason.back()) != nullptr) reason.pop_back();
  if (reason.empty()) reason = "error " + std::to_string(status);
  return "HKEY_CURRENT_USER\\" + (root.empty() ? key : root + "\\" + key) + ": " + reason;
}

// A string's characters up to its first terminator; a string stored without one is taken whole.
std::wstring StoredString(const std::vector<BYTE>& data) {
  // An odd trailing byte is dropped by the division; when no terminator is found, substr keeps the
  // whole text.
  std::wstring text(data.size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
  return text.substr(0, text.find(L'\0'));
}

// Text that is not UTF-8 has no registry spelling.
LONG SetValue(HKEY key, const std::wstring& name, const TRegistryValue& value) {
  if (const auto* integer = std::get_if<std::int32_t>(&value)) {
    // The int32's bits are stored unchanged, so -1 becomes 0xFFFFFFFF and reads back as -1.
    const DWORD dword = static_cast<DWORD>(*integer);
    return RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dword), sizeof dword);
  }
  const std::optional<std::wstring> text = Wide(std::get<std::string>(value));
  if (!text) return ERROR_NO_UNICODE_TRANSLATION;
  // The size counts the terminating NUL as well.
  return RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text->c_str()),
                        static_cast<DWORD>((text->size() + 1) * sizeof(wchar_t)));
}

}  // namespace

std::string RegistryStorePath() { return ""; }

TRegistry::TRegistry(std::string storePath) : storePath_(std::move(storePath)) {}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  CloseKey();
  KeyHandle handle;
  // Starts as the conversion failure, so a create whose path is not UTF-8 reports it.
  LONG status = ERROR_NO_UNICODE_TRANSLATION;
  if (!canCreate) {
    status = OpenExisting(storePath_, key, KEY_READ, handle);
  } else if (const std::optional<std::wstring> path = KeyPath(storePath_, key)) {
    // Opens the key when it already exists and creates it when it does not; the handle is closed
    // when the call returns.
    status = RegCreateKeyExW(HKEY_CURRENT_USER, path->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_READ | KEY_WRITE, nullptr, handle.Out(), nullptr);
  }
  if (status != ERROR_SUCCESS) {
    openFailure_ = KeyProblem(storePath_, key, status);
    return false;
  }
  currentKey_ = key;
  return true;
}

std::optional<TRegistryValue> TRegistry::StoredValue(const std::string& name) const {
  KeyHandle key;
  const std::optional<std::wstring> valueName = Wide(name);
  // No key, an unconvertible name or a key that cannot be opened all read as no value.
  if (!currentKey_ || !valueName || OpenExisting(storePath_, *currentKey_, KEY_READ, key) != ERROR_SUCCESS)
    return std::nullopt;
  // Asked twice: for the type and size, then for the data; a value that grew in between is
  // asked again.
  for (;;) {
    DWORD type = 0;
    DWORD size = 0;
    // With no buffer, this call reports only the type and the size.
    if (RegQueryValueExW(key.Get(), valueName->c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      return std::nullopt;
    std::vector<BYTE> data(size);
    const LONG status = RegQueryValueExW(key.Get(), valueName->c_str(), nullptr, &type, data.data(), &size);
    // Reports that the value grew after its size was asked, so the loop asks for the size again.
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) return std::nullopt;
    // The value may have shrunk in between, so the buffer is cut to the bytes actually returned.
    data.resize(size);
    // Expandable text is text too; its %NAME% references are the reader's to expand, and the
    // settings keep them as they were typed.
    if (type == REG_SZ || type == REG_EXPAND_SZ) return Utf8(StoredString(data));
    // A DWORD counts only at exactly four bytes; every other type or size reads as no value.
    if (type == REG_DWORD && size == sizeof(DWORD)) {
      DWORD value = 0;
      std::memcpy(&value, data.data(), sizeof value);
      return static_cast<std::int32_t>(value);
    }
    return std::nullopt;
  }
}

bool TRegistry::ValueExists(const std::string& name) const {
  KeyHandle key;
  const std::optional<std::wstring> valueName = Wide(name);
  return currentKey_ && valueName && OpenExisting(storePath_, *currentKey_, KEY_READ, key) == ERROR_SUCCESS &&
         RegQueryValueExW(key.Get(), valueName->c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void TRegistry::StoreValue(const std::string& name, const TRegistryValue& value) {
  if (!currentKey_) registry_errors::ThrowFailedToSet(name, WhyNoKey());
  KeyHandle key;
  const std::optional<std::wstring> valueName = Wide(name);
  // KEY_SET_VALUE is the only access a write needs; the key must already exist, which OpenKey
  // ensures.
  LONG status = valueName ? OpenExisting(storePath_, *currentKey_, KEY_SET_VALUE, key) : ERROR_NO_UNICODE_TRANSLATION;
  // valueName is dereferenced only on success, which requires it to be set.
  if (status == ERROR_SUCCESS) status = SetValue(key.Get(), *valueName, value);
  if (status != ERROR_SUCCESS) registry_errors::ThrowFailedToSet(name, KeyProblem(storePath_, *currentKey_, status));
}
