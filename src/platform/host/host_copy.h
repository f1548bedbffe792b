// Putting a new entry over a target in one step: the entry is made under a temporary name
// beside the target, then renamed over it, so the old target stays whole until the moment
// it is replaced and nothing is left behind when a step fails.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/file_system.h"

namespace fenrik {

// The directory part of an absolute host path ("/" for an entry of the root).
std::string HostParentOf(const std::string& hostPath);

// The stamp of an entry as fstatat or fstat describe it.
EntryStamp StampOf(const struct stat& info);

// Removes the entry name of the directory held open as directoryFd when it has stamp (see
// FileSystem::DeleteIfUnchanged); the look and the removal both go through directoryFd.
DosCode DeleteAtIfUnchanged(int directoryFd, const char* name, const EntryStamp& stamp,
                            ReadOnlyEntry readOnly);

// Calls make with fresh hidden names in directory (".fenrik-" and 12 random hex digits)
// until it answers anything but EEXIST. Returns make's last answer (0 or an errno); path
// holds the name it was given.
int MakeTemporary(const std::string& directory, const std::function<int(const std::string&)>& make,
                  std::string& path);
// The same in the directory open as directoryFd: make is given plain names, relative to it.
// With AT_FDCWD it is MakeTemporary in directory.
int MakeTemporaryAt(int directoryFd, const std::string& directory,
                    const std::function<int(const std::string&)>& make, std::string& name);

// A symbolic link holding text, put over target (a file or a link; a directory gives
// EISDIR), dated time when it is not null. Returns 0 or an errno; on failure target is as it
// was and no link is left.
int PutLinkOver(const std::string& text, const std::string& target,
                const struct timespec* time = nullptr);
// The same for the entry name of the directory open as directoryFd (directory: its host path;
// with AT_FDCWD name is a whole path).
int PutLinkOverAt(const std::string& text, int directoryFd, const std::string& directory,
                  const std::string& name, const struct timespec* time = nullptr);
// Gives the link name of directoryFd the date time (none when null), never following it.
void DateLinkAt(int directoryFd, const char* name, const struct timespec* time);

// The call that gives a nameless pending file its name (linkat's arguments); null is the
// kernel's linkat. Tests put one there that makes the link and then reports failure, as a
// network file system can when its answer to the first request was lost.
using LinkCall = int (*)(int oldDirectoryFd, const char* oldPath, int newDirectoryFd,
                         const char* newPath, int flags);

// A file on its way to its target (see FileSystem::OpenPendingFile): nameless, or with a
// temporary name where the disk cannot keep nameless files; its descriptor; and the file it
// replaces, whose mode and owner it takes. The functions below use nothing else, so copies
// of several threads can run at once.
struct PendingFile {
  int fd = -1;
  std::string target;     // host path, a link at its end followed (kExisting)
  // Where the calls find it: the target's directory as the copy holds it and the name in it,
  // or AT_FDCWD and the whole path. The directory is the caller's unless owned.
  int directoryFd = AT_FDCWD;
  bool ownsDirectory = false;
  std::string name;
  std::string temporary;  // empty for a nameless file; relative to directoryFd
  Replace replace = Replace::kNever;
  bool replacesFile = false;
  unsigned oldMode = 0;
  unsigned oldOwner = 0;
  unsigned oldGroup = 0;
  unsigned mode = 0;        // the permission bits it is to have once in place
  unsigned actualMode = 0;  // those it has now: the owner may write until it is committed
  LinkCall link = nullptr;  // as PendingRules::link
};


// The directories whose pending files left behind by a killed copy were removed in this
// run (RemoveLeftoverPendingFiles): each is looked through once. Any thread.
class LeftoverSweeps {
 public:
  // True the first time for directory (a host path), false after that.
  bool First(const std::string& directory);
  // The next listing of every name in directory removes what killed copies left there as it
  // meets their names (RemoveLeftoverPendingFileAt), so that the directory is read once.
  void AtListing(const std::string& directory);
  // Whether a listing of every name in directory is the one to remove them: true once after
  // AtListing.
  bool TakeListing(const std::string& directory);

 private:
  std::mutex mutex_;
  std::unordered_set<std::string> swept_;
  std::unordered_set<std::string> atListing_;
};

struct PendingRules {
  unsigned umask = 022;
  bool named = false;  // a temporary name even where nameless files could be made (tests)
  LinkCall link = nullptr;
  LeftoverSweeps* sweeps = nullptr;  // null: no directory is looked through
};

// Whether name is one a pending file gets (".fenrik-" and 12 hex digits).
bool IsPendingName(std::string_view name);

// Removes from the host directory the files of the pending files' names that no live copy
// holds (each copy holds a lock on its own as long as it runs): what a copy that was killed
// left behind. A file another user's copy holds, or that this user may not open, stays.
void RemoveLeftoverPendingFiles(const std::string& directory);
// The same for directory relative to parentFd (".": parentFd itself).
void RemoveLeftoverPendingFilesAt(int parentFd, const char* directory);
// The same for the one entry name (a pending file's name) of the open directory: whether it
// was a file left behind, now removed.
bool RemoveLeftoverPendingFileAt(int directoryFd, const char* name);

// The pending file for the host path target, made in directoryFd when that is the target's
// directory as held (never through a link put in its place), else by the path. Codes as
// FileSystem::OpenPendingFile.
DosCode MakePending(std::string target, Replace replace, const PendingRules& rules,
                    PendingFile& pending, int directoryFd = AT_FDCWD);
// The bytes of the host path source and the mode that goes with them (FileSystem::CopyInto);
// buffer is the read/write fallback's, reused.
// copied, when not null, receives the stamp of the file whose bytes were copied, taken from
// the open source itself. onBytes, when not null and not empty, is told between the pieces
// (FileCopyJob::onBytes); its false ends the copy with kCancelled.
DosCode FillPending(const std::string& source, PendingFile& pending, const PendingRules& rules,
                    std::vector<char>& buffer, EntryStamp* copied = nullptr,
                    const CopyBytesHook* onBytes = nullptr);
// FillPending for the source name in the open directory directoryFd (a walk's), which is
// never reached through a link: a link in its place gives 5.
DosCode FillPendingAt(int directoryFd, const char* name, PendingFile& pending,
                      const PendingRules& rules, std::vector<char>& buffer,
                      EntryStamp* copied = nullptr, const CopyBytesHook* onBytes = nullptr);
DosCode SetPendingAttributes(PendingFile& pending, std::uint8_t attr);
DosCode SetDescriptorTime(int fd, std::uint32_t packedTime);
// Puts it in place and closes it (FileSystem::CommitPendingFile).
DosCode CommitPending(PendingFile& pending);
// Closes it and removes what it left on disk.
void DiscardPending(PendingFile& pending);
// Gives up its hold of the target's directory (closed when owned).
void ReleaseDirectory(PendingFile& pending);

}  // namespace fenrik
