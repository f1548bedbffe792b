/*
 * Renames without overwriting an existing target, first with the kernel's own no-replace rename
 * and, where that is not available, with separate steps. The path versions pass AT_FDCWD to the
 * descriptor versions, which do the work.
 */
#include "platform/host/no_replace_rename.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace fenrik {

int RenameNoReplace(const std::string& from, const std::string& to) {
  return RenameNoReplaceAt(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str());
}

int RenameNoReplaceAt(int fromDirectory, const char* from, int toDirectory, const char* to) {
  if (renameat2(fromDirectory, from, toDirectory, to, RENAME_NOREPLACE) == 0) return 0;
  const int error = errno;
  // EINVAL also means "a directory into itself"; the fallback's rename says so again.
  if (error == EINVAL || error == ENOSYS) {
    return RenameWithoutReplacingAt(fromDirectory, from, toDirectory, to);
  }
  return error;
}

int RenameWithoutReplacing(const std::string& from, const std::string& to) {
  return RenameWithoutReplacingAt(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str());
}

int RenameWithoutReplacingAt(int fromDirectory, const char* from, int toDirectory,
                             const char* to) {
  struct stat info;
  if (fstatat(fromDirectory, from, &info, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) {
    // The old name goes only after the new one exists, so the file has a name throughout.
    if (linkat(fromDirectory, from, toDirectory, to, 0) == 0) {
      return unlinkat(fromDirectory, from, 0) == 0 ? 0 : errno;
    }
    // These errors mean no further hard link can be made, so the rename below takes over; others,
    // such as EEXIST, are final.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return errno;
  }
  // Not following links makes a dangling symbolic link count as an existing target.
  if (fstatat(toDirectory, to, &info, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return renameat(fromDirectory, from, toDirectory, to) == 0 ? 0 : errno;
}

}  // namespace fenrik
