/*
 * On Linux, each test gets a fresh temporary folder as XDG_CONFIG_HOME, so the settings it reads
 * and writes land there and are removed afterwards.
 */
#include "tests/support/ScopedSettingsStore.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTemp.h"

namespace test_support {

struct ScopedSettingsStore::Backend {
  // Declared before configHome, so the folder exists before the variable points to it, and it is
  // removed only after the old value is restored.
  ScopedTempFolder folder{"velmora-settings"};
  ScopedEnvironment configHome{"XDG_CONFIG_HOME", folder.Path()};
};

ScopedSettingsStore::ScopedSettingsStore() : backend_(std::make_unique<Backend>()) {}
ScopedSettingsStore::~ScopedSettingsStore() = default;

}  // namespace test_support
