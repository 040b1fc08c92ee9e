#pragma once
// A temporary folder for a test, removed again with everything in it at the end.
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test_support {

class ScopedTempFolder {
 public:
  // prefix: a name part that says which test made the folder in the system's temp folder.
  explicit ScopedTempFolder(const std::string& prefix) {
    namespace fs = std::filesystem;
    std::random_device random;
    const fs::path parent = fs::temp_directory_path();
    // A name that is taken (another test's folder) is skipped; creating the folder is the check.
    for (int attempt = 0; attempt < 100; ++attempt) {
      const fs::path candidate = parent / (prefix + "-" + std::to_string(random()));
      std::error_code error;
      if (fs::create_directory(candidate, error)) {
        fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, error);
        path_ = candidate.generic_string();
        return;
      }
    }
    throw std::runtime_error("cannot make a folder like " + (parent / prefix).string() + "-N");
  }
  ~ScopedTempFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  ScopedTempFolder(const ScopedTempFolder&) = delete;
  ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace test_support
