// Replacing a file as one step, the one way this program writes a file that must never be
// left half-written: the configuration file and the label store Fenrik.INI (the pending
// files of the copy commands, host_copy.cpp, keep the same rules for links and owners). The
// new content goes into a hidden temporary file in the target's directory, is flushed to the
// disk and then renamed onto the target, so a reader (and a crash) sees the old file or the
// new one, never a part.
//
// One treatment of symbolic links and owners for every caller:
// - A symbolic link on the way to the target is followed, so a link stays a link and the
//   file it leads to gets the new content, also when that file is still to be made. Links
//   are resolved here, component by component, not by the kernel.
// - Because of that the kernel's protected_symlinks rule cannot guard these writes, so it is
//   applied here: in a world-writable sticky directory (such as /tmp) a link is followed
//   only when it belongs to this process's user or to the directory's owner. A link planted
//   there by anybody else makes the target unwritable (EACCES); nothing is written through
//   it, nothing is created where it points.
// - The new file gets the old file's permission bits and, where the process may give it
//   away (root), its owner and group. A new target gets 0666 less the umask. Extended
//   attributes and dates are not carried over; a caller that wants them sets them on the
//   open temporary file before Commit.
// - An existing target that is not a regular file (a directory, FIFO, device) is never
//   replaced: EACCES.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace fenrik {

// Whether a symbolic link owned by linkOwner, found in the directory described by
// directory, may be followed: the kernel's protected_symlinks rule for this process's
// effective user.
bool MayFollowLink(const struct stat& directory, uid_t linkOwner);

// The path a write to hostPath lands on: every symbolic link on the way followed (at most 40,
// as the kernel counts), "." and ".." taken as the file system does, a relative path taken
// from the working directory. The last component need not exist. Returns 0, EACCES for a
// link that MayFollowLink refuses, ELOOP, or the errno of a component that cannot be looked
// at (ENOENT for a missing directory on the way).
int ResolveForWriting(const std::string& hostPath, std::string& target);

// The same without the rule for planted links: where a file reached through hostPath lies.
int ResolveLinks(const std::string& hostPath, std::string& target);

// Replace (platform/file_system.h): kExisting, the target may exist and is replaced; kNever,
// the target must not exist: EEXIST, and nothing appearing meanwhile is lost.

struct CommitOptions {
  Replace replace = Replace::kExisting;
  bool sync = true;  // fsync the file before the rename and the directory after it
};

// One replacement in progress. Begin makes the temporary file; the caller writes it through
// Descriptor(); Commit puts it in place. A file that is not committed (Commit not called,
// or failed) is removed by the destructor or the failing Commit: no temporary file is left.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Resolves hostPath (ResolveForWriting), refuses a target that exists and is not a regular
  // file (EACCES), and creates the temporary file beside it, with the old file's mode and
  // owner. Returns 0 or an errno; on failure nothing exists on disk.
  int Begin(const std::string& hostPath);

  // The temporary file, open for writing; -1 before Begin and after Commit.
  int Descriptor() const { return fd_; }

  // The file Commit will replace or create (hostPath with its links resolved).
  const std::string& Target() const { return target_; }

  // Flushes (options.sync), closes and renames the temporary file onto Target(). Returns 0
  // or the errno of the failed step: a failed write-back (EIO, ENOSPC), EEXIST with
  // Replace::kNever; the target is then as it was and the temporary file is gone.
  int Commit(CommitOptions options = {});

 private:
  void Abandon();

  int fd_ = -1;
  std::string target_;
  std::string temporary_;
};

// The whole of bytes into hostPath through an AtomicFile with the default options. Returns
// 0 or an errno; on failure the old file is unchanged and no temporary file is left.
int ReplaceFileAtomically(const std::string& hostPath, std::string_view bytes);

}  // namespace fenrik
