#pragma once
// The registry's two errors, thrown by the shared typed reads and writes and by each backend.
#include <string>

namespace registry_errors {

[[noreturn]] void ThrowInvalidType(const std::string& name);
[[noreturn]] void ThrowFailedToSet(const std::string& name);

}  // namespace registry_errors
