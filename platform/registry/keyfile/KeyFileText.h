#pragma once
// Edits of a key file's text that keep every byte they do not change: the user's comments and
// spacing, groups of other programs, and bytes GLib's own writer would drop (a NUL cuts its lines).
// Lines are read as GLib reads them: leading blanks skipped, "#" starts a comment, "[name]" a
// group (up to its last "]"), "key = value" a value (blanks around "=" left out, a "\r" before the
// line's end too). A group may appear in several sections; GLib merges them, and a key that
// appears twice reads as its last line.
#include <optional>
#include <string>
#include <string_view>

namespace key_file_text {

// value as a key file spells it (GLib's escapes: \n \r \\, \s and \t for leading blanks); none
// when it holds a NUL byte, which no key file line can carry, or begins with a form feed or
// vertical tab, which a reader skips and no escape keeps.
std::optional<std::string> Escaped(std::string_view value);

// text with the key's value replaced by escapedValue in place; a missing key is added after the
// last line of the group's last section, a missing group at the end of the text.
std::string WithValue(std::string_view text, std::string_view group, std::string_view key,
                      std::string_view escapedValue);
// text with an empty group added at its end when it has none of that name.
std::string WithGroup(std::string_view text, std::string_view group);

}  // namespace key_file_text
