#pragma once
// The current user's settings store replaced, for a test's scope, by an empty one of its own, so
// that tests neither see nor change the user's settings nor each other's: on Linux a fresh
// XDG_CONFIG_HOME; on Windows HKEY_CURRENT_USER mapped onto a fresh key of the real one for this
// process, deleted afterwards. One at a time.
#include <memory>

namespace test_support {

class ScopedSettingsStore {
 public:
  ScopedSettingsStore();
  ~ScopedSettingsStore();
  ScopedSettingsStore(const ScopedSettingsStore&) = delete;
  ScopedSettingsStore& operator=(const ScopedSettingsStore&) = delete;

 private:
  struct Backend;
  std::unique_ptr<Backend> backend_;
};

}  // namespace test_support
