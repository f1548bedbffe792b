// Putting a new entry over a target in one step: the entry is made under a temporary name
// beside the target, then renamed over it, so the old target stays whole until the moment
// it is replaced and nothing is left behind when a step fails.
#pragma once

#include <time.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace fenrik {

// The directory part of an absolute host path ("/" for an entry of the root).
std::string HostParentOf(const std::string& hostPath);

// Calls make with fresh hidden names in directory (".fenrik-" and 12 random hex digits)
// until it answers anything but EEXIST. Returns make's last answer (0 or an errno); path
// holds the name it was given.
int MakeTemporary(const std::string& directory, const std::function<int(const std::string&)>& make,
                  std::string& path);

// A symbolic link holding text, put over target (a file or a link; a directory gives
// EISDIR), dated time when it is not null. Returns 0 or an errno; on failure target is as it
// was and no link is left.
int PutLinkOver(const std::string& text, const std::string& target,
                const struct timespec* time = nullptr);

// A file on its way to its target (see FileSystem::OpenPendingFile): nameless, or with a
// temporary name where the disk cannot keep nameless files; its descriptor; and the file it
// replaces, whose mode and owner it takes. The functions below use nothing else, so copies
// of several threads can run at once.
struct PendingFile {
  int fd = -1;
  std::string target;     // host path, a link at its end followed (kExisting)
  std::string temporary;  // empty for a nameless file
  Replace replace = Replace::kNever;
  bool replacesFile = false;
  unsigned oldMode = 0;
  unsigned oldOwner = 0;
  unsigned oldGroup = 0;
  unsigned mode = 0;        // the permission bits it is to have once in place
  unsigned actualMode = 0;  // those it has now: the owner may write until it is committed
};

struct PendingRules {
  unsigned umask = 022;
  bool named = false;  // a temporary name even where nameless files could be made (tests)
};

// The pending file for the host path target. Codes as FileSystem::OpenPendingFile.
DosCode MakePending(std::string target, Replace replace, const PendingRules& rules,
                    PendingFile& pending);
// The bytes of the host path source and the mode that goes with them (FileSystem::CopyInto);
// buffer is the read/write fallback's, reused.
DosCode FillPending(const std::string& source, PendingFile& pending, const PendingRules& rules,
                    std::vector<char>& buffer);
DosCode SetPendingAttributes(PendingFile& pending, std::uint8_t attr);
DosCode SetDescriptorTime(int fd, std::uint32_t packedTime);
// Puts it in place and closes it (FileSystem::CommitPendingFile).
DosCode CommitPending(PendingFile& pending);
// Closes it and removes what it left on disk.
void DiscardPending(PendingFile& pending);

}  // namespace fenrik
