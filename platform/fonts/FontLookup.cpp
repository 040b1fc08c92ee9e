/*
 * Builds the message of the error for a font name whose family is not installed, and keeps the
 * name.
 */
#include "platform/fonts/FontLookup.h"

FontNotInstalledError::FontNotInstalledError(const std::string& name, const std::string& family)
    : std::runtime_error("font \"" + name + "\" is not installed (looked for family \"" + family + "\")"),
      name_(name) {}
