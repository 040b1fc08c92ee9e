#include "platform/registry/keyfile/KeyFileStore.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <string_view>

#include "platform/files/ReplacementFile.h"
#include "platform/registry/keyfile/KeyFileText.h"

namespace registry_store {

namespace {

// Far beyond any settings file; bounds what a wrong path can make us read.
constexpr std::size_t kMaxStoreBytes = std::size_t{1} << 24;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// How much of a parser message reaches the terminal: enough to find the line in an editor.
constexpr std::size_t kExcerptHead = 100, kExcerptTail = 50;

// The one line a damaged store earns per process, so a saver running for hours does not repeat it.
void WarnOnce(const std::string& path, const std::string& what) {
  static std::mutex mutex;
  static std::set<std::string> warned;
  std::lock_guard lock(mutex);
  if (!warned.insert(path).second) return;
  std::fprintf(stderr, "velmora: settings file %s %s\n", path.c_str(), what.c_str());
}

std::string SystemProblem(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

std::string Folder(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool MakeFolder(const std::string& folder) {
  return g_mkdir_with_parents(folder.c_str(), 0700) == 0;
}

// Keeps a file that does not parse under a name of its own, so the user can still recover it. A
// second name is made (the new file then takes the first one's place), and a name already taken,
// by a copy from the same second or any other file, is never replaced.
Failure MoveAside(const std::string& path) {
  const std::string stem = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  for (int copy = 1;; ++copy) {
    const std::string aside = copy == 1 ? stem : stem + "-" + std::to_string(copy);
    if (link(path.c_str(), aside.c_str()) == 0) {
      std::fprintf(stderr, "velmora: moved the settings file that does not parse to %s\n", aside.c_str());
      return std::nullopt;
    }
    if (errno != EEXIST) {
      return path + ": " + SystemProblem("does not parse and cannot be kept as " + aside);
    }
  }
}

// Parser messages quote the offending line whole: control bytes, bytes that are not UTF-8 and
// the C1 controls that terminals obey are shown as \xNN, and a long message keeps its ends.
std::string Excerpt(const std::string& message) {
  std::string shown;
  for (std::size_t i = 0; i < message.size();) {
    const char* rest = message.data() + i;
    const gunichar c = g_utf8_get_char_validated(rest, static_cast<gssize>(message.size() - i));
    if (c >= 0x20 && c != 0x7f && (c < 0x80 || c > 0x9f) && c < 0x110000) {
      const std::size_t length = static_cast<std::size_t>(g_utf8_next_char(rest) - rest);
      shown.append(rest, length);
      i += length;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(message[i]));
      shown += escaped;
      ++i;
    }
  }
  if (shown.size() <= kExcerptHead + kExcerptTail) return shown;
  // Cut between characters: what is shown is valid UTF-8, so a cut moves past continuation bytes.
  const auto isContinuation = [&shown](std::size_t i) { return (static_cast<unsigned char>(shown[i]) & 0xc0) == 0x80; };
  std::size_t headEnd = kExcerptHead, tailStart = shown.size() - kExcerptTail;
  while (isContinuation(headEnd)) --headEnd;
  while (isContinuation(tailStart)) ++tailStart;
  return shown.substr(0, headEnd) + "..." + shown.substr(tailStart);
}

struct StoreFile {
  LoadState state = LoadState::Absent;
  std::string bytes;    // when Loaded
  std::string problem;  // when Unreadable
};

// All of fd's bytes, when there are no more than a settings file can hold.
StoreFile ReadAll(int fd) {
  StoreFile file{LoadState::Loaded, {}, {}};
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) return file;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {LoadState::Unreadable, {}, SystemProblem("cannot be read")};
    if (file.bytes.size() + static_cast<std::size_t>(got) > kMaxStoreBytes) {
      return {LoadState::Unreadable, {}, "is too large to be a settings file"};
    }
    file.bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

// A link is followed only to a file of ours; a FIFO or device is never read (the open does not
// wait for a writer, and the file's type is checked before any read).
StoreFile ReadStoreFile(const std::string& path) {
  struct stat link {};
  const bool isLink = lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return {};
  if (fd < 0) return {LoadState::Unreadable, {}, SystemProblem("cannot be read")};
  struct stat info {};
  StoreFile file;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    file = {LoadState::Unreadable, {}, "is not a regular file"};
  } else if (isLink && info.st_uid != geteuid()) {
    file = {LoadState::Unreadable, {}, "is a link to a file of another user"};
  } else {
    file = ReadAll(fd);
  }
  close(fd);
  return file;
}

// GKeyFile's escapes (\s \n \t \r \\) undone by hand: its own reading declines a value that is not
// UTF-8 or holds a backslash it does not know (a hand-typed Text=C:\path) and drops a trailing
// one, and all of these are still the user's text.
std::string UnescapedBytes(const std::string& raw) {
  const auto escaped = [](char c) {
    switch (c) {
      case 's': return ' ';
      case 'n': return '\n';
      case 't': return '\t';
      case 'r': return '\r';
      case '\\': return '\\';
      default: return '\0';
    }
  };
  std::string text;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size() && escaped(raw[i + 1]) != '\0') {
      text += escaped(raw[++i]);
    } else {
      text += raw[i];
    }
  }
  return text;
}

}  // namespace

void KeyFileDeleter::operator()(_GKeyFile* file) const { g_key_file_free(file); }

// Editors on some systems begin a UTF-8 file with a byte-order mark; it says nothing here.
LoadedStore Load(const std::string& path) {
  LoadedStore store{KeyFilePtr(g_key_file_new()), LoadState::Absent, {}, {}};
  StoreFile file = ReadStoreFile(path);
  store.state = file.state;
  if (file.state == LoadState::Unreadable) {
    WarnOnce(path, file.problem + "; using the defaults");
    store.problem = std::move(file.problem);
  }
  if (file.state != LoadState::Loaded) return store;
  std::string_view text = file.bytes;
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  GError* error = nullptr;
  const auto flags = static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
  if (g_key_file_load_from_data(store.file.get(), text.data(), text.size(), flags, &error)) {
    store.text = std::move(file.bytes);
    return store;
  }
  WarnOnce(path, "does not parse (" + Excerpt(error->message) +
                     "); using the defaults, and it stays as it is until the settings are saved");
  g_error_free(error);
  store.file.reset(g_key_file_new());
  store.state = LoadState::Corrupt;
  return store;
}

// The file that does not parse is moved aside only once the new one is ready to take its place,
// and beside a link's target, so the link itself stays.
Failure Save(const LoadedStore& store, const std::string& path) {
  if (path.empty()) return "there is no home folder to keep the settings in";
  if (store.state == LoadState::Unreadable) return path + ": " + store.problem;
  const std::string folder = Folder(path);
  if (!MakeFolder(folder)) return folder + ": " + SystemProblem("cannot be made");
  try {
    ReplacementFile file(path, 0600);
    std::fwrite(store.text.data(), 1, store.text.size(), file.Get());
    if (store.state == LoadState::Corrupt) {
      if (Failure kept = MoveAside(file.Target())) return kept;
    }
    file.Commit();
  } catch (const EReplaceFileError& error) {
    return error.what();
  }
  return std::nullopt;
}

bool HasGroup(const LoadedStore& store, const std::string& group) {
  return g_key_file_has_group(store.file.get(), group.c_str());
}

void AddGroup(LoadedStore& store, const std::string& group) {
  if (HasGroup(store, group)) return;
  // GKeyFile has no call that adds a bare group; a key set and removed again leaves one behind.
  static constexpr const char* kPlaceholder = "velmora-new-group";
  g_key_file_set_string(store.file.get(), group.c_str(), kPlaceholder, "");
  g_key_file_remove_key(store.file.get(), group.c_str(), kPlaceholder, nullptr);
  store.text = key_file_text::WithGroup(store.text, group);
}

std::optional<std::string> GetString(const LoadedStore& store, const std::string& group, const std::string& key) {
  gchar* raw = g_key_file_get_value(store.file.get(), group.c_str(), key.c_str(), nullptr);
  if (raw == nullptr) return std::nullopt;
  std::string result = UnescapedBytes(raw);
  g_free(raw);
  return result;
}

bool HasKey(const LoadedStore& store, const std::string& group, const std::string& key) {
  return g_key_file_has_key(store.file.get(), group.c_str(), key.c_str(), nullptr);
}

Failure SetString(LoadedStore& store, const std::string& group, const std::string& key, const std::string& value) {
  const std::optional<std::string> spelled = key_file_text::Escaped(value);
  if (!spelled) {
    return std::string("a settings file cannot hold its ") +
           (value.find('\0') != std::string::npos ? "NUL byte" : "leading form feed or vertical tab");
  }
  std::string text = key_file_text::WithValue(store.text, group, key, *spelled);
  if (text.size() > kMaxStoreBytes) {
    return "the settings file would be larger than " + std::to_string(kMaxStoreBytes >> 20) + " MB";
  }
  g_key_file_set_value(store.file.get(), group.c_str(), key.c_str(), spelled->c_str());
  store.text = std::move(text);
  return std::nullopt;
}

}  // namespace registry_store
