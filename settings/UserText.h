#pragma once
// The one user setting: the line of text the full-screen run shows, kept in the current user's
// registry under "Software\Drennick" as the string value "Text".
#include <string>

inline constexpr const char* kUserTextKey = "Software\\Drennick";
inline constexpr const char* kUserTextValue = "Text";
inline constexpr const char* kDefaultUserText = "Your 3D text";

// Removes leading and trailing characters with codes up to 32 (blanks and control characters).
// Bytes of multi-byte UTF-8 sequences are all above 127 and never removed.
std::string TrimText(const std::string& text);

// The stored text, trimmed, or "Your 3D text" when there is none. Creates the key (never the
// value) when it is missing. A value that is not a string throws ERegistryException
// "Invalid data type for 'Text'".
std::string ReadUserText();

// Stores text, trimmed, as the string value. Throws ERegistryException
// "Failed to set data for 'Text': <reason>" when the store cannot be written.
void WriteUserText(const std::string& text);
