#pragma once
// Writing a whole file so that it holds either its old contents or all of the new ones, never a
// mix, a truncated file or nothing, whatever fails or stops the writer half-way.
#include <string>
#include <string_view>

// Writes bytes to a new file beside path and renames it over path once it is written and closed.
// A path that is a link to a regular file is written through: the link stays and its target is
// replaced. A path that exists and is not a regular file (a device, a pipe, a folder) is refused
// and left as it is, as is every existing file when anything fails; a new file that could not be
// completed is removed. The replaced file's permissions carry over.
// Returns "" on success, else the reason, for a message that names path.
std::string ReplaceFileContents(const std::string& path, std::string_view bytes);
