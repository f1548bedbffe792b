// One entry's DOS view (attribute byte, packed date, size, link and mount flags) from the
// host's statx and user.DOSATTRIB, and the writing of user.DOSATTRIB. Shared by the search
// and the attribute operations so that both always agree.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace fenrik {

// Where the stored attributes of entries in one directory are read. The first refusal of
// the directory's own file system (no user extended attributes there) turns reading off for
// the rest of the directory: one failed call instead of one per entry. A mount point or a
// link that refuses speaks only for itself.
struct AttributeSource {
  int directoryFd = -1;
  std::string directoryPath;  // host path of the directory, for the path-based fallback
  bool supported = true;
  bool relativeCall = true;  // false once the kernel turned out to lack getxattrat
};

// Fills attr, time, size, isLink and isMountPoint of result for the entry hostName of the
// source's directory. dotEntry: "." or "..", never hidden and never a mount point.
// parentDevice: the st_dev of the directory (a directory entry on another device is a mount
// point). Returns 0 or the errno of the failed statx.
int DescribeEntry(AttributeSource& source, const char* hostName, bool dotEntry,
                  std::uint64_t parentDevice, SearchResult& result);

// Stores hidden, system and archive of attr for the entry at hostPath (a link: its target).
// Nothing is written when the entry has no stored value and attr is what no value means;
// a file system without user extended attributes keeps nothing and that is no error.
// Returns 0 or an errno.
int StoreDosAttributes(const std::string& hostPath, bool isDirectory, std::uint8_t attr);

}  // namespace fenrik
