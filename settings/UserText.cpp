/*
 * Reads and stores the user's text in the registry, trimming blanks and control characters both
 * when it is read and when it is stored.
 */
#include "settings/UserText.h"

#include "platform/registry/Registry.h"

namespace {

// Casting first keeps bytes above 127 from counting as blanks.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::string TrimText(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsBlankOrControl(text[first])) ++first;
  while (last > first && IsBlankOrControl(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::string ReadUserText() {
  TRegistry registry;
  registry.OpenKey(kUserTextKey, true);
  // A stored value that is all blanks comes back empty, not as the default.
  if (registry.ValueExists(kUserTextValue)) return TrimText(registry.ReadString(kUserTextValue));
  return kDefaultUserText;
}

void WriteUserText(const std::string& text) {
  const std::string trimmed = TrimText(text);
  TRegistry registry;
  registry.OpenKey(kUserTextKey, true);
  registry.WriteString(kUserTextValue, trimmed);
}
