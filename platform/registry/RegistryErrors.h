#pragma once
// The registry's two errors, thrown by the shared typed reads and writes and by each backend.
#include <string>

namespace registry_errors {

[[noreturn]] void ThrowInvalidType(const std::string& name);
// reason: what the store reported, with the file or key it concerns.
[[noreturn]] void ThrowFailedToSet(const std::string& name, const std::string& reason);

}  // namespace registry_errors
