/*
 * Hands a UTF-8 URI, converted to the ANSI code page, to the shell's open verb.
 */
#include "platform/app/Shell.h"

#include "platform/app/win32/Native.h"

#include <shellapi.h>

void ShellOpen(const std::string& uri) {
  ShellExecuteA(nullptr, "open", AnsiFromUtf8(uri).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
