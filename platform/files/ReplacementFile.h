#pragma once
// A file written whole or not at all: the bytes go to a temporary file of ours beside the target
// and are renamed over it only when every write has succeeded, so the target is either the old
// file or the new one, never half of either, and never a path we did not create is removed.
//
// Before anything is written the target is checked; each refusal is an EReplaceFileError:
// - it exists and is not a regular file (a device, a FIFO, a folder): never opened, never removed;
// - it is a symbolic link: the link is kept and its final target is replaced instead (the new file
//   is made beside that target), unless the target does not exist, is not a regular file or
//   belongs to another user;
// - it is read-only for us (its owner's write bit is off when it is ours): the user meant it to
//   stay as it is.
// An existing target's permission bits carry over to the new file, and so do its owner and group
// where the process may give them (as root); a new target gets the mode asked for, less the
// process's umask.
//
// The temporary is named "<target name>.velmora-tmp-XXXXXX" and locked while it is written; one
// that no writer holds (its writer was killed) is removed on the next write of the same target.
// Where the system has termination signals, one that would end the process while a temporary
// exists removes the temporary first.
#include <cstdio>
#include <stdexcept>
#include <string>

class EReplaceFileError : public std::runtime_error {
 public:
  EReplaceFileError(const std::string& path, const std::string& problem);
  // The path as the caller gave it, and what went wrong with it (no path inside).
  const std::string& Path() const { return path_; }
  const std::string& Problem() const { return problem_; }

 private:
  std::string path_;
  std::string problem_;
};

class ReplacementFile {
 public:
  static constexpr const char* kTemporaryMark = ".velmora-tmp-";

  // Checks path, removes stale temporaries of ours and creates the temporary; newFileMode: the
  // permission bits (as in chmod) of a target that does not exist yet.
  ReplacementFile(const std::string& path, unsigned newFileMode);
  // Removes the temporary unless Commit succeeded.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Open for binary writing until Commit.
  std::FILE* Get() const { return file_; }
  // The file that Commit replaces: the path given, or the final target of its link.
  const std::string& Target() const { return target_; }
  // Flushes, syncs to disk and renames the temporary over the target; throws EReplaceFileError
  // when any write failed (the target is then untouched).
  void Commit();

 private:
  // Removes the temporary (ours, still locked) and closes it.
  void Discard();

  std::string path_;       // as given
  std::string target_;     // the file that is replaced: path_, or where its link leads
  std::string temporary_;  // empty once committed or removed
  std::FILE* file_ = nullptr;
};
