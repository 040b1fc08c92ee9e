#include "platform/registry/Registry.h"

#include "platform/registry/RegistryErrors.h"
#include "platform/registry/RegistryValue.h"

namespace {

// A missing value and a value of another type fail alike, as the registry's typed reads did.
template <class T>
T Decoded(const std::optional<std::string>& raw, std::optional<T> (*decode)(const std::string&),
          const std::string& name) {
  if (!raw) registry_errors::ThrowInvalidType(name);
  const std::optional<T> value = decode(*raw);
  if (!value) registry_errors::ThrowInvalidType(name);
  return *value;
}

}  // namespace

namespace registry_errors {

void ThrowInvalidType(const std::string& name) { throw ERegistryException("Invalid data type for '" + name + "'"); }

void ThrowFailedToSet(const std::string& name) { throw ERegistryException("Failed to set data for '" + name + "'"); }

}  // namespace registry_errors

std::string TRegistry::ReadString(const std::string& name) const {
  return Decoded(RawValue(name), registry_value::DecodeString, name);
}

std::int32_t TRegistry::ReadInteger(const std::string& name) const {
  return Decoded(RawValue(name), registry_value::DecodeInteger, name);
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  WriteRaw(name, registry_value::EncodeString(value));
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
  WriteRaw(name, registry_value::EncodeInteger(value));
}
