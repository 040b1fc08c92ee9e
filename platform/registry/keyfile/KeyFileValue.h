#pragma once
// How a registry value is spelled in the key file, the way .reg files spell typed values: a string
// as itself, or in double quotes when it would otherwise read as a typed value ("dword:1") or as a
// quoted one (old files may hold other prefixes in quotes too); a 32-bit integer as "dword:" and
// eight lower-case hex digits.
#include <optional>
#include <string>

#include "platform/registry/Registry.h"

namespace registry_value {

std::string Encode(const TRegistryValue& value);
// None when the spelling is of no type this program reads.
std::optional<TRegistryValue> Decode(const std::string& stored);

}  // namespace registry_value
