/*
 * Implements the typed reads and writes shared by both registry backends, and the two error texts.
 * Reads go through StoredValue and fail as an invalid type when the value is absent or holds the
 * other variant. Writes hand the variant to StoreValue, which throws when it cannot store.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/RegistryErrors.h"

namespace {

// A missing value and a value of another type fail alike, as the registry's typed reads did.
template <class T>
T Typed(const std::optional<TRegistryValue>& value, const std::string& name) {
  if (!value || !std::holds_alternative<T>(*value)) registry_errors::ThrowInvalidType(name);
  return std::get<T>(*value);
}

}  // namespace

namespace registry_errors {

void ThrowInvalidType(const std::string& name) { throw ERegistryException("Invalid data type for '" + name + "'"); }

void ThrowFailedToSet(const std::string& name, const std::string& reason) {
  throw ERegistryException("Failed to set data for '" + name + "': " + reason);
}

}  // namespace registry_errors

// A key that was never opened has no recorded failure, so a generic reason is given instead.
std::string TRegistry::WhyNoKey() const { return openFailure_.empty() ? "no key is open" : openFailure_; }

std::string TRegistry::ReadString(const std::string& name) const {
  return Typed<std::string>(StoredValue(name), name);
}

std::int32_t TRegistry::ReadInteger(const std::string& name) const {
  return Typed<std::int32_t>(StoredValue(name), name);
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  StoreValue(name, value);
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
  StoreValue(name, value);
}
