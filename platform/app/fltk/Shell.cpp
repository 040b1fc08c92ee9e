/*
 * Opens a URI through FLTK's fl_open_uri and ignores its result.
 */
#include "platform/app/Shell.h"

#include <FL/filename.H>

void ShellOpen(const std::string& uri) { fl_open_uri(uri.c_str()); }
