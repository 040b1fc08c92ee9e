#include "platform/registry/Registry.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/registry/RegistryErrors.h"
#include "platform/registry/keyfile/KeyFileValue.h"
#include "platform/registry/keyfile/KeyFileStore.h"

namespace {

// Some hosts start savers with no HOME at all: the user database still knows the home folder.
std::optional<std::string> HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  const passwd* user = getpwuid(geteuid());
  if (user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/') return user->pw_dir;
  return std::nullopt;
}

std::optional<std::string> ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const std::optional<std::string> home = HomeFolder();
  if (!home) return std::nullopt;
  return *home + "/.config";
}

}  // namespace

// Without a home the settings go nowhere: a path at the root would be another user's or nobody's.
std::string RegistryStorePath() {
  const std::optional<std::string> config = ConfigHome();
  if (config) return *config + "/velmora/registry.ini";
  [[maybe_unused]] static const bool said = [] {
    std::fprintf(stderr,
                 "velmora: no home folder (HOME and XDG_CONFIG_HOME are not set, and the user database has "
                 "none for user %u): the settings are neither read nor saved\n",
                 static_cast<unsigned>(geteuid()));
    return true;
  }();
  return {};
}

TRegistry::TRegistry(std::string storePath) : storePath_(std::move(storePath)) {}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  CloseKey();
  registry_store::LoadedStore store = registry_store::Load(storePath_);
  if (!registry_store::HasGroup(store, key)) {
    if (!canCreate) {
      openFailure_ = "the key " + key + " does not exist";
      return false;
    }
    registry_store::AddGroup(store, key);
    // Only a write of a value may set a file that does not parse aside; opening a key to read it
    // leaves the file as it is, and the write makes the key.
    const bool readOnly = store.state == registry_store::LoadState::Corrupt;
    if (const registry_store::Failure failure = readOnly ? std::nullopt : registry_store::Save(store, storePath_)) {
      // A store without a home or that cannot be read was said once already.
      const bool saidBefore = storePath_.empty() || store.state == registry_store::LoadState::Unreadable;
      if (!saidBefore) std::fprintf(stderr, "velmora: cannot save the settings: %s\n", failure->c_str());
      openFailure_ = *failure;
      return false;
    }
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
  if (!currentKey_) registry_errors::ThrowFailedToSet(name, WhyNoKey());
  registry_store::LoadedStore store = registry_store::Load(storePath_);
  registry_store::Failure failure = registry_store::SetString(store, *currentKey_, name, registry_value::Encode(value));
  if (!failure) failure = registry_store::Save(store, storePath_);
  if (failure) registry_errors::ThrowFailedToSet(name, *failure);
}
