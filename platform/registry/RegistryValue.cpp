/*
 * Spells registry strings and 32-bit integers as key-file text and reads them back; a string is
 * quoted only when it would look typed or begins with a quote, and each decoder rejects the other
 * type's spelling.
 */
#include "platform/registry/RegistryValue.h"

#include <cctype>
#include <cstdio>

namespace registry_value {

namespace {

bool IsQuoted(const std::string& stored) {
  return stored.size() >= 2 && stored.front() == '"' && stored.back() == '"';
}

// A type prefix is a lower-case word, optionally with a parenthesised hex digit, and a colon:
// dword:, qword:, hex:, hex(2): ...
bool HasTypePrefix(const std::string& stored) {
  std::size_t i = 0;
  while (i < stored.size() && stored[i] >= 'a' && stored[i] <= 'z') ++i;
  // No leading lower-case letter means no prefix: "C:\path" stays a string.
  if (i == 0) return false;
  if (i + 2 < stored.size() && stored[i] == '(' && std::isxdigit(static_cast<unsigned char>(stored[i + 1])) &&
      stored[i + 2] == ')') {
    i += 3;
  }
  return i < stored.size() && stored[i] == ':';
}

bool IsHexDigits(const std::string& text) {
  for (const char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

std::string EncodeString(const std::string& text) {
  // A text beginning with '"' is wrapped too, so DecodeString, which strips one pair, returns it
  // whole.
  if (HasTypePrefix(text) || (!text.empty() && text.front() == '"')) return '"' + text + '"';
  return text;
}

std::string EncodeInteger(std::int32_t value) {
  char buffer[16];
  // The 14 characters and terminator fit the buffer; -1 prints as "dword:ffffffff".
  std::snprintf(buffer, sizeof buffer, "dword:%08x", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
  return buffer;
}

std::optional<std::string> DecodeString(const std::string& stored) {
  if (IsQuoted(stored)) return stored.substr(1, stored.size() - 2);
  if (HasTypePrefix(stored)) return std::nullopt;
  return stored;
}

std::optional<std::int32_t> DecodeInteger(const std::string& stored) {
  static constexpr std::size_t kPrefix = 6;  // "dword:"
  if (stored.size() != kPrefix + 8 || stored.compare(0, kPrefix, "dword:") != 0) return std::nullopt;
  const std::string digits = stored.substr(kPrefix);
  if (!IsHexDigits(digits)) return std::nullopt;
  // Eight hex digits always fit stoul; the cast back turns "ffffffff" into -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
}

}  // namespace registry_value
