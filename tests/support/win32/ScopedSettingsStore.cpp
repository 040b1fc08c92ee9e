/*
 * On Windows, creates a randomly named key under the real HKEY_CURRENT_USER and maps this
 * process's HKEY_CURRENT_USER onto it. The destructor lifts the mapping before deleting the key's
 * tree.
 */
#include "tests/support/ScopedSettingsStore.h"

#include <windows.h>

#include <random>
#include <stdexcept>
#include <string>

namespace test_support {

struct ScopedSettingsStore::Backend {
  std::wstring path = L"Software\\VelmoraTests\\Store" + std::to_wstring(std::random_device()());
  HKEY key = nullptr;
};

ScopedSettingsStore::ScopedSettingsStore() : backend_(std::make_unique<Backend>()) {
  if (RegCreateKeyExW(HKEY_CURRENT_USER, backend_->path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &backend_->key, nullptr) != ERROR_SUCCESS ||
      RegOverridePredefKey(HKEY_CURRENT_USER, backend_->key) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot put a key of the test's own in place of HKEY_CURRENT_USER");
  }
}

ScopedSettingsStore::~ScopedSettingsStore() {
  // The mapping is lifted first so that the HKEY_CURRENT_USER in RegDeleteTreeW names the real
  // hive, where the key was created.
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  RegCloseKey(backend_->key);
  RegDeleteTreeW(HKEY_CURRENT_USER, backend_->path.c_str());
}

}  // namespace test_support
