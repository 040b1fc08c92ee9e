/*
 * Edits a key file's text by scanning its lines the way GLib reads them and splicing new bytes in,
 * so everything outside the edit stays byte for byte. Find walks the text once, following which
 * section is the wanted group, and records where the key's last value sits and where a new key
 * would go. WithValue and WithGroup build their results from those places, and fall back to
 * WithNewGroup when the group is missing. Escaped gives the spelling that WithValue puts between
 * those places.
 */
#include "platform/registry/keyfile/KeyFileText.h"

#include <cstddef>

namespace key_file_text {

namespace {

// A leading mark is skipped before the first line is parsed, and it never counts as a last line
// that needs a newline.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// GLib's own test for the blanks it skips.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Where a group's key stands in the text: the value's bytes of its last line, and where a new key
// goes (after the last line of the group's last section).
struct GroupPlaces {
  bool found = false;
  // Set just past the group's header line, then moved past each key line of the group; a later
  // section of the same group overwrites it, so it ends after the last key line of the last
  // section.
  std::size_t insertAt = 0;
  std::optional<std::size_t> valueBegin, valueEnd;
};

struct LineParts {
  std::string_view content;  // without leading blanks, "\r\n" or "\n"
  std::size_t contentAt = 0;
};

// end excludes the '\n'; contentAt is an offset into the whole text, so value offsets found in
// content map back onto text.
LineParts Parts(std::string_view text, std::size_t begin, std::size_t end) {
  std::size_t at = begin;
  while (at < end && IsBlank(text[at])) ++at;
  if (end > at && text[end - 1] == '\r') --end;
  return {text.substr(at, end - at), at};
}

std::optional<std::string_view> GroupName(std::string_view line) {
  if (line.empty() || line.front() != '[') return std::nullopt;
  // The name runs to the last ']', so "[a]b]" names "a]b", and anything after that bracket is
  // ignored.
  const std::size_t close = line.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return line.substr(1, close - 1);
}

std::string_view KeyName(std::string_view line, std::size_t equals) {
  std::string_view key = line.substr(0, equals);
  while (!key.empty() && IsBlank(key.back())) key.remove_suffix(1);
  return key;
}

// Every header resets inGroup, so keys of other groups between two sections of the wanted one are
// skipped; each matching key line overwrites valueBegin and valueEnd, so the last one wins.
// Comment and blank lines never move insertAt, so a new key goes before trailing comments.
GroupPlaces Find(std::string_view text, std::string_view group, std::string_view key) {
  GroupPlaces places;
  bool inGroup = false;
  std::size_t begin = text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
  while (begin < text.size()) {
    const std::size_t newline = text.find('\n', begin);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
    const std::size_t next = newline == std::string_view::npos ? text.size() : newline + 1;
    const LineParts line = Parts(text, begin, end);
    const bool comment = line.content.empty() || line.content.front() == '#';
    if (const auto name = comment ? std::nullopt : GroupName(line.content)) {
      inGroup = *name == group;
      if (inGroup) {
        places.found = true;
        places.insertAt = next;
      }
    } else if (const std::size_t equals = line.content.find('='); inGroup && !comment && equals != 0 &&
                                                                  equals != std::string_view::npos) {
      places.insertAt = next;
      if (KeyName(line.content, equals) == key) {
        // Example "  size = 12\r\n": contentAt 2, equals 5, valueAt 8 then 9 after the blank,
        // valueEnd 11, so a new value replaces only "12" and keeps the "\r\n".
        std::size_t valueAt = line.contentAt + equals + 1;
        const std::size_t valueEnd = line.contentAt + line.content.size();
        while (valueAt < valueEnd && IsBlank(text[valueAt])) ++valueAt;
        places.valueBegin = valueAt;
        places.valueEnd = valueEnd;
      }
    }
    begin = next;
  }
  return places;
}

// The text up to at, ending a last line that has no newline before more is added there.
std::string Before(std::string_view text, std::size_t at) {
  std::string head(text.substr(0, at));
  // A text holding only the byte-order mark gets no newline after the mark.
  if (!head.empty() && head.back() != '\n' && head != kByteOrderMark) head += '\n';
  return head;
}

std::string WithNewGroup(std::string_view text, std::string_view group, std::string_view firstLine) {
  std::string result = Before(text, text.size());
  // A blank line separates the new group from earlier text: "[a]\nk=1" with group b and line
  // "x=2\n" gives "[a]\nk=1\n\n[b]\nx=2\n".
  if (!result.empty() && result != kByteOrderMark) result += '\n';
  result.append("[").append(group).append("]\n").append(firstLine);
  return result;
}

}  // namespace

std::optional<std::string> Escaped(std::string_view value) {
  std::string spelled;
  // Stays true through leading blanks, newlines, carriage returns and backslashes; only a plain
  // character ends it, so "  a b" spells "\s\sa b" and later blanks stay literal.
  bool leading = true;
  for (const char c : value) {
    switch (c) {
      case '\0': return std::nullopt;
      case '\f':
      case '\v':  // blanks a reader skips at the start, with no escape of their own
        if (leading) return std::nullopt;
        spelled += c;
        break;
      case ' ': spelled += leading ? "\\s" : " "; break;
      case '\t': spelled += leading ? "\\t" : "\t"; break;
      case '\n': spelled += "\\n"; break;
      case '\r': spelled += "\\r"; break;
      case '\\': spelled += "\\\\"; break;
      default: spelled += c; leading = false; break;
    }
  }
  return spelled;
}

std::string WithValue(std::string_view text, std::string_view group, std::string_view key,
                      std::string_view escapedValue) {
  const GroupPlaces places = Find(text, group, key);
  // Only the value's bytes are replaced, so the key's spelling, the spacing around '=' and the
  // line end are kept.
  if (places.valueBegin) {
    return std::string(text.substr(0, *places.valueBegin)).append(escapedValue).append(text.substr(*places.valueEnd));
  }
  const std::string line = std::string(key).append("=").append(escapedValue).append("\n");
  if (!places.found) return WithNewGroup(text, group, line);
  // insertAt can be past a last line with no newline; Before adds one so the new key starts a line
  // of its own.
  return Before(text, places.insertAt).append(line).append(text.substr(places.insertAt));
}

std::string WithGroup(std::string_view text, std::string_view group) {
  // An empty key never matches, since a key line's name always has a character before '='; only
  // found is used here.
  if (Find(text, group, {}).found) return std::string(text);
  return WithNewGroup(text, group, {});
}

}  // namespace key_file_text
