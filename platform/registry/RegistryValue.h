#pragma once
// How a registry value is spelled in the key file, the way .reg files spell typed values.
#include <cstdint>
#include <optional>
#include <string>

namespace registry_value {

// The stored spelling of a string: itself, or in double quotes when it would otherwise read as a
// typed value ("dword:1") or as a quoted one. Old files may hold other prefixes in quotes too.
std::string EncodeString(const std::string& text);
// "dword:" and eight lower-case hex digits of the value's 32 bits.
std::string EncodeInteger(std::int32_t value);

// None when the spelling is of another type.
std::optional<std::string> DecodeString(const std::string& stored);
std::optional<std::int32_t> DecodeInteger(const std::string& stored);

}  // namespace registry_value
