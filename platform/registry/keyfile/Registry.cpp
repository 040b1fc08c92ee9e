#include "platform/registry/Registry.h"

#include <cstdlib>

#include "platform/registry/RegistryErrors.h"
#include "platform/registry/keyfile/KeyFileValue.h"
#include "platform/registry/keyfile/KeyFileStore.h"

namespace {

std::string ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.config";
}

}  // namespace

std::string RegistryStorePath() { return ConfigHome() + "/velmora/registry.ini"; }

TRegistry::TRegistry(std::string storePath) : storePath_(std::move(storePath)) {}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  CloseKey();
  registry_store::LoadedStore store = registry_store::Load(storePath_);
  if (!registry_store::HasGroup(store, key)) {
    if (!canCreate) return false;
    registry_store::AddGroup(store, key);
    // Only a write of a value may set a file that does not parse aside; opening a key to read it
    // leaves the file as it is, and the write makes the key.
    const bool readOnly = store.state == registry_store::LoadState::Corrupt;
    if (!readOnly && !registry_store::Save(store, storePath_)) return false;
  }
  currentKey_ = key;
  return true;
}

std::optional<TRegistryValue> TRegistry::StoredValue(const std::string& name) const {
  if (!currentKey_) return std::nullopt;
  const registry_store::LoadedStore store = registry_store::Load(storePath_);
  const std::optional<std::string> stored = registry_store::GetString(store, *currentKey_, name);
  if (!stored) return std::nullopt;
  return registry_value::Decode(*stored);
}

bool TRegistry::ValueExists(const std::string& name) const {
  if (!currentKey_) return false;
  return registry_store::HasKey(registry_store::Load(storePath_), *currentKey_, name);
}

void TRegistry::StoreValue(const std::string& name, const TRegistryValue& value) {
  if (!currentKey_) registry_errors::ThrowFailedToSet(name);
  registry_store::LoadedStore store = registry_store::Load(storePath_);
  registry_store::SetString(store, *currentKey_, name, registry_value::Encode(value));
  if (!registry_store::Save(store, storePath_)) registry_errors::ThrowFailedToSet(name);
}
