/*
 * Converts registry values to and from the text stored in the key file. Encode picks the integer
 * or string spelling from the variant; Decode tries the exact integer spelling first, then a
 * quoted or bare string, and refuses other text that starts with the type word.
 */
#include "platform/registry/keyfile/KeyFileValue.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace registry_value {

namespace {

constexpr std::string_view kIntegerType = "dword:";

bool IsQuoted(const std::string& stored) {
  return stored.size() >= 2 && stored.front() == '"' && stored.back() == '"';
}

// The store writes one type word; anything else before a colon is part of a string.
bool IsTyped(const std::string& stored) { return stored.compare(0, kIntegerType.size(), kIntegerType) == 0; }

bool IsHexDigits(const std::string& text) {
  for (const char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string EncodeString(const std::string& text) {
  // Quotes go on only here, and Decode strips exactly one pair: "\"x\"" is stored as "\"\"x\"\""
  // and reads back as "\"x\"".
  if (IsTyped(text) || (!text.empty() && text.front() == '"')) return '"' + text + '"';
  return text;
}

std::string EncodeInteger(std::int32_t value) {
  char buffer[16];
  // The bits go through uint32, so -1 spells "dword:ffffffff"; six letters, eight digits and the
  // terminator fit the 16 bytes.
  std::snprintf(buffer, sizeof buffer, "dword:%08x", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
  return buffer;
}

std::optional<std::string> DecodeString(const std::string& stored) {
  // Quotes are checked before the type word, so "\"dword:1\"" reads as the string dword:1.
  if (IsQuoted(stored)) return stored.substr(1, stored.size() - 2);
  if (IsTyped(stored)) return std::nullopt;
  return stored;
}

std::optional<std::int32_t> DecodeInteger(const std::string& stored) {
  // Exactly eight digits are required; "dword:1" is neither an integer nor a string, so Decode
  // gives none.
  if (stored.size() != kIntegerType.size() + 8 || !IsTyped(stored)) return std::nullopt;
  const std::string digits = stored.substr(kIntegerType.size());
  if (!IsHexDigits(digits)) return std::nullopt;
  // Eight hex digits fit 32 bits; back through int32, "ffffffff" reads as -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
}

}  // namespace

std::string Encode(const TRegistryValue& value) {
  if (const auto* integer = std::get_if<std::int32_t>(&value)) return EncodeInteger(*integer);
  return EncodeString(std::get<std::string>(value));
}

std::optional<TRegistryValue> Decode(const std::string& stored) {
  if (const std::optional<std::int32_t> integer = DecodeInteger(stored)) return *integer;
  if (std::optional<std::string> text = DecodeString(stored)) return std::move(*text);
  return std::nullopt;
}

}  // namespace registry_value
