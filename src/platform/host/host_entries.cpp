// Attributes, file dates by path, rename, delete, directories and links.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/host/dos_names.h"
#include "platform/host/entry_info.h"
#include "platform/host/host_copy.h"
#include "platform/host/errno_map.h"
#include "platform/host/host_file_system.h"
#include "platform/host/host_time.h"
#include "platform/host/no_replace_rename.h"

namespace fenrik {

LocatedEntry Locate(const SearchDirectories& open, const ResolvedPath& path) {
  const std::size_t slash = path.host.find_last_of('/');
  if (slash != std::string::npos && slash + 1 < path.host.size()) {
    const std::string_view host(path.host);
    const std::string_view directory = slash == 0 ? host.substr(0, 1) : host.substr(0, slash);
    const SearchDirectories::Held held = open.Find(directory);
    if (held.fd >= 0) return {held.fd, path.host.c_str() + slash + 1, directory, held.searched};
  }
  return {AT_FDCWD, path.host.c_str(), {}};
}

namespace {

// The entry at resolved, which the caller names path, as Locate finds it, with what a walk
// on this thread listed there.
LocatedEntry LocateListed(const SearchDirectories& open, const ListedEntries& walks,
                          std::string_view path, const ResolvedPath& resolved) {
  LocatedEntry entry = Locate(open, resolved);
  ListedEntries::Listed listed;
  if (walks.Find(path, listed)) {
    entry.listed = true;
    entry.listedLink = listed.isLink;
    entry.listedId = listed.id;
  }
  return entry;
}

// Whether a link at the entry stays unfollowed: in a walked directory, and where the walk's
// listing showed none.
bool KeepsLinks(const LocatedEntry& entry) {
  return entry.walked || (entry.listed && !entry.listedLink);
}

// Whether the entry the call met (info, looked at as the call acts on it) is another than the
// one a walk listed there.
bool NotAsListed(const LocatedEntry& entry, const struct stat& info) {
  return entry.listed && IdOf(info) != entry.listedId;
}

// The flag of the calls on the entry: a link in a walked directory stays unfollowed.
int FollowFlag(const LocatedEntry& entry) { return KeepsLinks(entry) ? AT_SYMLINK_NOFOLLOW : 0; }

// chmod of name in the directory fd without following a link (an error on one). glibc 2.36
// makes that form of fchmodat from three calls and a close (an O_PATH open, a look, a chmod
// through /proc); the kernel's fchmodat2 (Linux 6.6) does it in one, which a walk over many
// files notices. Where the kernel lacks it, or a sandbox refuses it, glibc's way is taken.
int ChangeModeNoFollow(int fd, const char* name, mode_t mode) {
#if defined(__NR_fchmodat2) || defined(__x86_64__) || defined(__aarch64__)
#ifdef __NR_fchmodat2
  constexpr long kFchmodat2 = __NR_fchmodat2;
#else
  constexpr long kFchmodat2 = 452;  // the same number on every architecture that has it here
#endif
  static std::atomic<bool> missing{false};
  if (!missing.load(std::memory_order_relaxed)) {
    if (syscall(kFchmodat2, fd, name, mode, AT_SYMLINK_NOFOLLOW) == 0) return 0;
    if (errno == ENOSYS) missing.store(true, std::memory_order_relaxed);
    if (errno != ENOSYS && errno != EPERM) return -1;
  }
#endif
  return fchmodat(fd, name, mode, AT_SYMLINK_NOFOLLOW);
}

// Where the entry's stored value is read and written: through the directory it is reached
// in (so that a directory of its path swapped meanwhile cannot lead elsewhere), a link not
// followed where the calls on the entry follow none (KeepsLinks).
ValueAt ValueOf(const LocatedEntry& entry, const ResolvedPath& resolved) {
  return {.directoryFd = entry.directoryFd,
          .name = entry.name,
          .hostPath = entry.walked ? nullptr : &resolved.host,
          .link = KeepsLinks(entry) ? LinkAtPath::kOwn : LinkAtPath::kFollow};
}

// The host path of name in the host directory.
std::string PathJoinHost(const std::string& directory, const std::string& name) {
  return directory.back() == '/' ? directory + name : directory + '/' + name;
}

// The attributes of one resolved path, as a search for it would show them; whether it is a
// mount point is not asked, nor its date. Returns an errno.
int DescribeAt(const LocatedEntry& entry, const ResolvedPath& path, SearchResult& result) {
  // The directory's path is needed only where the kernel lacks the calls relative to a
  // directory; its room is kept on the thread from call to call (a walk over many files
  // would otherwise ask the heap for it at each).
  thread_local std::string directoryRoom;
  AttributeSource source;
  source.directoryFd = entry.directoryFd;
  directoryRoom.assign(entry.directory);
  source.directoryPath = std::move(directoryRoom);
  source.timeWanted = false;
  const int error = DescribeEntry(source, entry.name, false, 0, result);
  directoryRoom = std::move(source.directoryPath);
  if (error == 0 && !path.lastName.empty() && path.lastName[0] == '.') {
    result.attr |= kAttrHidden;
  }
  return error;
}
// DescribeAt for the entry where Locate finds it.
int DescribePath(const SearchDirectories& open, const ResolvedPath& path, SearchResult& result) {
  return DescribeAt(Locate(open, path), path, result);
}

// Gives the entry at resolved (reached as entry, its mode as in info) the read-only, hidden,
// system and archive bits of attr. before: its stored value as just read, or null to read it
// here.
DosCode WriteAttributes(const ResolvedPath& resolved, const LocatedEntry& entry,
                        const struct stat& info, std::uint8_t attr, const StoredDosValue* before) {
  const ValueAt at = ValueOf(entry, resolved);
  const mode_t mode = info.st_mode & 07777;
  const bool readOnly = (mode & S_IWUSR) == 0;
  mode_t wanted = mode;
  if ((attr & kAttrReadOnly) != 0 && !readOnly) wanted = mode & ~0222u;
  if ((attr & kAttrReadOnly) == 0 && readOnly) wanted = mode | S_IWUSR;
  // A name that begins with '.' is hidden by its name; storing that bit as well would keep
  // the entry hidden after a rename to a name without the dot.
  if (!resolved.lastName.empty() && resolved.lastName[0] == '.') {
    attr = static_cast<std::uint8_t>(attr & ~kAttrHidden);
  }
  const auto changeMode = [&entry](mode_t to) {
    return KeepsLinks(entry) ? ChangeModeNoFollow(entry.directoryFd, entry.name, to)
                             : fchmodat(entry.directoryFd, entry.name, to, 0);
  };
  const bool isDirectory = S_ISDIR(info.st_mode);
  const auto store = [&] {
    return before != nullptr ? StoreDosAttributesAfter(at, isDirectory, attr, *before)
                             : StoreDosAttributes(at, isDirectory, attr);
  };
  // The kernel lets only those write a user extended attribute who may write the entry, its
  // owner too: the stored bits go in while the owner may write, so after read-only is
  // cleared and before it is set, and on an entry that stays read-only the owner may write
  // for that moment. A failure leaves the entry as it was.
  const mode_t whileStoring = readOnly && wanted != mode ? wanted : mode;
  if (whileStoring != mode && changeMode(whileStoring) != 0) return DosCodeFromErrno(errno);
  int error = store();
  if (error == EACCES && whileStoring == mode && readOnly) {
    if (changeMode(mode | S_IWUSR) == 0) {
      error = store();
      changeMode(mode);
    }
  }
  if (error != 0) {
    if (whileStoring != mode) changeMode(mode);
    return DosCodeFromErrno(error);
  }
  if (wanted != whileStoring && changeMode(wanted) != 0) return DosCodeFromErrno(errno);
  return dos::kOk;
}

bool HasDirectoryPart(std::string_view path) {
  // By hand: find_first_of looks each character up in the set with a call of its own.
  for (const char c : path) {
    if (c == '\\' || c == '/' || c == ':') return true;
  }
  return false;
}

// True when directory is the current directory of some drive, by whatever path it is reached:
// another spelling, a link on the way or a second letter on the same root all lead to the same
// device and inode.
bool IsACurrentDirectory(const DriveState& state, const struct stat& directory) {
  for (std::size_t drive = 0; drive < state.table.roots.size(); ++drive) {
    if (state.table.roots[drive].empty()) continue;
    const std::string host =
        HostPathOf(state.table, static_cast<int>(drive), state.currentDirectories[drive]);
    struct stat current;
    if (stat(host.c_str(), &current) == 0 && current.st_dev == directory.st_dev &&
        current.st_ino == directory.st_ino) {
      return true;
    }
  }
  return false;
}

}  // namespace

DosCode HostFileSystem::GetAttributes(std::string_view path, std::uint8_t& attr) {
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  SearchResult entry;
  if (const int error = DescribePath(searchDirectories_, resolved, entry)) {
    return DosCodeForPath(error, resolved.host);
  }
  attr = entry.attr;
  return dos::kOk;
}

namespace {

// A link that leads nowhere shows as a file of its own (see DescribeEntry). A link keeps no
// stored bits, which is never an error, and has no permission of its own, so only read-only
// cannot be had: the code for giving it the read-only bit wanted.
bool IsDanglingLink(const LocatedEntry& entry) {
  struct stat own;
  return fstatat(entry.directoryFd, entry.name, &own, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISLNK(own.st_mode);
}
DosCode DanglingLinkAttributes(std::uint8_t wanted) {
  return (wanted & kAttrReadOnly) != 0 ? dos::kAccessDenied : dos::kOk;
}

}  // namespace

DosCode HostFileSystem::SetAttributes(std::string_view path, std::uint8_t attr) {
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  if (const DosCode code = RefuseDriveRoot(resolved)) return code;  // C: may be "/"
  const LocatedEntry entry = LocateListed(searchDirectories_, listed_, path, resolved);
  struct stat info;
  if (fstatat(entry.directoryFd, entry.name, &info, FollowFlag(entry)) != 0) {
    const int error = errno;
    if (error == ENOENT && IsDanglingLink(entry)) return DanglingLinkAttributes(attr);
    return DosCodeForPath(error, resolved.host);
  }
  if (S_ISLNK(info.st_mode)) return dos::kAccessDenied;  // a link where a walk saw none
  if (NotAsListed(entry, info)) return dos::kAccessDenied;
  return WriteAttributes(resolved, entry, info, attr, nullptr);
}

DosCode HostFileSystem::ChangeAttributes(std::string_view path, std::uint8_t keep,
                                         std::uint8_t set, std::uint8_t& attr) {
  constexpr std::uint8_t kChangeable = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;
  thread_local ResolvedPath resolved;  // as in TouchEntry
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  if (const DosCode code = RefuseDriveRoot(resolved)) return code;  // C: may be "/"
  const LocatedEntry entry = LocateListed(searchDirectories_, listed_, path, resolved);
  const bool dotName = resolved.lastName[0] == '.';
  // The mode and the stored value are read once each and serve both the old attributes and
  // the writing of the new ones.
  struct stat info;
  if (fstatat(entry.directoryFd, entry.name, &info, FollowFlag(entry)) != 0) {
    const int error = errno;
    if (error == ENOENT && IsDanglingLink(entry)) {
      const std::uint8_t shown = ComposeAttributes(false, false, dotName, std::nullopt);
      if (const DosCode code = DanglingLinkAttributes(((shown & keep) | set) & kChangeable)) {
        return code;
      }
      attr = shown;  // nothing else of it can change
      return dos::kOk;
    }
    return DosCodeForPath(error, resolved.host);
  }
  if (S_ISLNK(info.st_mode)) return dos::kAccessDenied;  // a link where a walk saw none
  if (NotAsListed(entry, info)) return dos::kAccessDenied;
  const bool directory = S_ISDIR(info.st_mode);
  const StoredDosValue stored = ReadStoredDosValue(ValueOf(entry, resolved));
  const std::uint8_t old =
      ComposeAttributes(directory, (info.st_mode & S_IWUSR) == 0, dotName, stored.Word());
  std::uint8_t wanted =
      static_cast<std::uint8_t>((old & ~kChangeable) | (((old & keep) | set) & kChangeable));
  if (dotName) wanted |= kAttrHidden;  // the name keeps it hidden
  // Only files and directories can carry user attributes (FIFOs, sockets and devices cannot),
  // and not on a file system without them: only read-only can change there.
  const bool storable = (S_ISREG(info.st_mode) || directory) &&
                        !(stored.length < 0 && stored.error == EOPNOTSUPP);
  if (!storable) {
    constexpr std::uint8_t kStored = kAttrHidden | kAttrSystem | kAttrArchive;
    wanted = static_cast<std::uint8_t>((wanted & ~kStored) | (old & kStored));
  }
  if (wanted != old) {
    if (const DosCode code = WriteAttributes(resolved, entry, info, wanted, &stored)) return code;
  }
  attr = wanted;
  return dos::kOk;
}

namespace {

// Gives the entry the packed date, as opening it for writing would allow: no file is opened,
// but the rules are the same (a link in a walked directory, which is not followed, is no file
// to write). regularFile and ownerWrites: of the entry as just looked at.
DosCode DateEntry(const LocatedEntry& entry, const ResolvedPath& resolved, bool regularFile,
                  bool ownerWrites, std::uint32_t packedTime) {
  if (!regularFile || !ownerWrites) return dos::kAccessDenied;
  std::time_t seconds = 0;
  if (!HostTimeFromPacked(packedTime, seconds)) return dos::kAccessDenied;
  const struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
  if (utimensat(entry.directoryFd, entry.name, times, FollowFlag(entry)) != 0) {
    return DosCodeForPath(errno, resolved.host);
  }
  return dos::kOk;
}

}  // namespace

DosCode HostFileSystem::SetFileDate(std::string_view path, std::uint32_t packedTime) {
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  if (const DosCode code = RefuseDriveRoot(resolved)) return code;
  const LocatedEntry entry = LocateListed(searchDirectories_, listed_, path, resolved);
  struct stat info;
  if (fstatat(entry.directoryFd, entry.name, &info, FollowFlag(entry)) != 0) {
    return DosCodeForPath(errno, resolved.host);
  }
  if (NotAsListed(entry, info)) return dos::kAccessDenied;
  return DateEntry(entry, resolved, S_ISREG(info.st_mode), (info.st_mode & S_IWUSR) != 0,
                   packedTime);
}

DosCode HostFileSystem::TouchEntry(std::string_view path, std::uint32_t packedTime,
                                   bool followLinks, std::uint8_t& attr, bool& isLink) {
  isLink = false;
  // Kept for the next call on the thread, as in Rename: a walk touches one file after
  // another, and the paths reuse the room of the last ones.
  thread_local ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  const LocatedEntry entry = LocateListed(searchDirectories_, listed_, path, resolved);
  SearchResult found;
  if (followLinks) {
    if (const int error = DescribeAt(entry, resolved, found)) {
      return DosCodeForPath(error, resolved.host);
    }
  } else {
    if (const DosCode code = LookupEntry(*this, path, found)) return code;
    isLink = found.isLink;
    if (isLink) return dos::kOk;
  }
  if (const DosCode code = RefuseDriveRoot(resolved)) return code;
  // The look just made serves the date's rules, but for a link: what it leads to is looked
  // at again as SetFileDate looks, since a link that leads nowhere has its own rules there.
  // Not a link: the look saw the entry itself, which must be the one a walk listed there.
  const bool asListed = !entry.listed || found.id == entry.listedId;
  const DosCode dated =
      found.isLink ? SetFileDate(path, packedTime)
      : !asListed  ? dos::kAccessDenied
                   : DateEntry(entry, resolved,
                               (found.attr & kAttrDirectory) == 0 && !found.isSpecial,
                               (found.attr & kAttrReadOnly) == 0, packedTime);
  if (dated != dos::kOk) return dated;
  const auto touched = static_cast<std::uint8_t>(found.attr | kAttrArchive);
  if (touched != found.attr) {
    if (const DosCode code = SetAttributes(path, touched)) return code;
  }
  attr = touched;
  return dos::kOk;
}

namespace {

// The code of the source of a rename: it is looked at only when the rename cannot say enough,
// so that a move of many files costs one call per file.
DosCode RenameSourceCode(const ResolvedPath& from) {
  struct stat info;
  return lstat(from.host.c_str(), &info) == 0 ? dos::kOk : DosCodeForPath(errno, from.host);
}

// The code of a failed rename (0 when error is 0).
DosCode RenameCode(int error, const ResolvedPath& from) {
  if (error == 0) return dos::kOk;
  if (error == EINVAL) return dos::kAccessDenied;  // a directory into itself
  if (error == ENOENT || error == ENOTDIR) {
    // The source or the target's directory is missing: the source tells which.
    if (const DosCode code = RenameSourceCode(from)) return code;
  }
  if (error == EISDIR) return dos::kAccessDenied;
  return DosCodeFromErrno(error, ErrnoContext::kDirectory);
}

// Whether two names of one file are one entry: the same directory, by identity, and the
// same name. Otherwise they are two links of the file.
bool SameEntry(const std::string& a, const std::string& b) {
  if (a.substr(a.find_last_of('/') + 1) != b.substr(b.find_last_of('/') + 1)) return false;
  struct stat first, second;
  return stat(HostParentOf(a).c_str(), &first) == 0 &&
         stat(HostParentOf(b).c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace

// Both paths of a rename, or the code that refuses it before the disk is asked.
DosCode HostFileSystem::ResolveRename(std::string_view oldPath, std::string_view newPath,
                                      ResolvedPath& from, ResolvedPath& to) {
  if (const DosCode code = ResolveDosPath(state_, oldPath, from)) return code;
  if (HasDirectoryPart(newPath)) {
    if (const DosCode code = ResolveDosPath(state_, newPath, to)) return code;
  } else {
    // A bare name stays in the old directory.
    const std::string_view directory = oldPath.substr(0, oldPath.find_last_of("\\/:") + 1);
    const std::string joined = std::string(directory) + std::string(newPath);
    if (const DosCode code = ResolveDosPath(state_, joined, to)) return code;
  }
  const bool root = from.lastName.empty() || to.lastName.empty();  // a root is no entry to move
  const bool intoItself = to.host.size() > from.host.size() && to.host[from.host.size()] == '/' &&
                          to.host.compare(0, from.host.size(), from.host) == 0;
  if (root || intoItself) {
    const DosCode code = RenameSourceCode(from);
    return code != dos::kOk ? code : dos::kAccessDenied;
  }
  return dos::kOk;
}

DosCode HostFileSystem::Rename(std::string_view oldPath, std::string_view newPath) {
  // Kept for the next call on the thread: a move renames one file after another, and the
  // paths reuse the room of the last ones instead of asking the heap for it again.
  thread_local ResolvedPath from, to;
  if (const DosCode code = ResolveRename(oldPath, newPath, from, to)) return code;
  // A move walks a held directory into another held one (the walk's own and its target):
  // relative to both, the kernel finds the two entries without walking their paths again.
  const LocatedEntry source = Locate(searchDirectories_, from);
  const LocatedEntry target = Locate(searchDirectories_, to);
  return RenameCode(
      RenameNoReplaceAt(source.directoryFd, source.name, target.directoryFd, target.name), from);
}

DosCode HostFileSystem::RenameReplacing(std::string_view oldPath, std::string_view newPath) {
  ResolvedPath from, to;
  if (const DosCode code = ResolveRename(oldPath, newPath, from, to)) return code;
  // As Rename: relative to the walk's directory and the target's as held.
  const LocatedEntry source = Locate(searchDirectories_, from);
  const LocatedEntry target = Locate(searchDirectories_, to);
  struct stat old, there;
  if (fstatat(source.directoryFd, source.name, &old, AT_SYMLINK_NOFOLLOW) != 0) {
    return DosCodeForPath(errno, from.host);
  }
  if (S_ISDIR(old.st_mode)) return dos::kAccessDenied;
  if (fstatat(target.directoryFd, target.name, &there, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return DosCodeForPath(errno, to.host);
    // Nothing there to replace.
    return RenameCode(
        RenameNoReplaceAt(source.directoryFd, source.name, target.directoryFd, target.name),
        from);
  }
  if (S_ISDIR(there.st_mode)) return dos::kAccessDenied;
  if (old.st_dev == there.st_dev && old.st_ino == there.st_ino) {
    // The kernel's rename does nothing for two names of one file: the target keeps it, the
    // source's name goes, unless both are one entry reached by two ways.
    if (SameEntry(from.host, to.host)) return dos::kOk;
    return unlinkat(source.directoryFd, source.name, 0) == 0 ? dos::kOk
                                                             : DosCodeForPath(errno, from.host);
  }
  return RenameCode(
      renameat(source.directoryFd, source.name, target.directoryFd, target.name) == 0 ? 0
                                                                                      : errno,
      from);
}

DosCode HostFileSystem::DeleteFile(std::string_view path) {
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  if (const DosCode code = RefuseDriveRoot(resolved)) return code;
  // The look and the removal go to the same directory, which is the walk's own while one
  // deletes what it reads.
  const LocatedEntry entry = LocateListed(searchDirectories_, listed_, path, resolved);
  struct stat info;
  if (fstatat(entry.directoryFd, entry.name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return DosCodeForPath(errno, resolved.host);
  }
  // What the user marked goes, not what was saved or put in its place since (a link listed
  // goes as itself, whatever it leads to).
  if (!entry.listedLink && NotAsListed(entry, info)) return dos::kAccessDenied;
  if (!S_ISLNK(info.st_mode)) {
    // Root ignores permission bits; the read-only attribute still protects the file.
    if (S_ISDIR(info.st_mode) || (info.st_mode & S_IWUSR) == 0) return dos::kAccessDenied;
  }
  if (unlinkat(entry.directoryFd, entry.name, 0) != 0) return DosCodeForPath(errno, resolved.host);
  return dos::kOk;
}

DosCode HostFileSystem::DeleteFoundFile(std::string_view path, const SearchResult& found) {
  // The search has looked at the entry a moment ago: a second look would cost a fifth of
  // the removal. What became of it since (a directory in its place) the removal finds out.
  if (!found.isLink && (found.attr & (kAttrDirectory | kAttrReadOnly)) != 0) {
    return dos::kAccessDenied;
  }
  // A walk deletes the entries of one directory after the other: the directory's part of
  // the path is resolved once for all of them.
  const std::size_t split = path.find_last_of('\\');
  const std::string_view name =
      split == std::string_view::npos ? std::string_view() : path.substr(split + 1);
  const bool fromDriveRoot = path.size() > 2 && DriveIndex(path[0]) >= 0 && path[1] == ':' &&
                             (path[2] == '\\' || path[2] == '/');
  const bool plainName = fromDriveRoot && !name.empty() && name != "." && name != ".." &&
                         name.find('/') == std::string_view::npos && !HoldsNul(path);
  if (!plainName) {
    ResolvedPath resolved;
    if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
    if (const DosCode code = RefuseDriveRoot(resolved)) return code;
    const LocatedEntry entry = Locate(searchDirectories_, resolved);
    if (unlinkat(entry.directoryFd, entry.name, 0) != 0) {
      return DosCodeForPath(errno, resolved.host);
    }
    return dos::kOk;
  }
  const std::string_view directory = path.substr(0, split + 1);
  if (!deletedFrom_.valid || deletedFrom_.dos != directory) {
    ResolvedPath resolved;
    deletedFrom_.valid = false;
    if (const DosCode code = ResolveDosPath(state_, directory, resolved)) return code;
    deletedFrom_.dos.assign(directory);
    deletedFrom_.host = std::move(resolved.host);
    deletedFrom_.valid = true;
  }
  const std::string hostName = DosNameToHost(name);
  const std::string& host = deletedFrom_.host;
  const std::size_t joined = host.size() + (host.back() == '/' ? 0 : 1) + hostName.size();
  if (hostName.size() > kHostNameMax || joined > kHostPathMax) return dos::kPathNotFound;
  const int fd = searchDirectories_.Find(host).fd;
  const bool relative = fd >= 0;
  const std::string hostPath = relative ? std::string() : PathJoinHost(host, hostName);
  if (unlinkat(relative ? fd : AT_FDCWD, (relative ? hostName : hostPath).c_str(), 0) != 0) {
    const int error = errno;
    return DosCodeForPath(error, relative ? PathJoinHost(host, hostName) : hostPath);
  }
  return dos::kOk;
}

DosCode HostFileSystem::CreateDirectory(std::string_view path) {
  DirectoryIdentity made;
  return CreateTargetDirectory(path, made);
}

DosCode HostFileSystem::CreateTargetDirectory(std::string_view path, DirectoryIdentity& made) {
  made = {};
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  if (resolved.lastName.empty()) return dos::kAccessDenied;  // the root exists
  // In a directory a copy holds, relative to it: never below a link put in its place.
  const LocatedEntry entry = Locate(searchDirectories_, resolved);
  if (mkdirat(entry.directoryFd, entry.name, 0777) != 0) {
    return DosCodeFromErrno(errno, ErrnoContext::kDirectory);
  }
  struct stat info;
  if (fstatat(entry.directoryFd, entry.name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISDIR(info.st_mode)) {
    made = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  }
  return dos::kOk;
}

DosCode HostFileSystem::RemoveDirectory(std::string_view path) {
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  if (resolved.lastName.empty()) return dos::kAccessDenied;  // a root, even one that is a link
  struct stat info;
  if (lstat(resolved.host.c_str(), &info) != 0) {
    return DosCodeFromErrno(errno, ErrnoContext::kDirectory);
  }
  if (S_ISLNK(info.st_mode)) {
    // A link to a directory is listed as a directory and goes as a link, never followed; a
    // link to a file or to nothing is no directory and stays.
    struct stat target;
    if (stat(resolved.host.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) {
      return dos::kAccessDenied;
    }
    return unlink(resolved.host.c_str()) == 0 ? dos::kOk : DosCodeFromErrno(errno);
  }
  if (!S_ISDIR(info.st_mode)) return dos::kAccessDenied;
  if (IsACurrentDirectory(state_, info)) return dos::kCurrentDirectory;
  if (rmdir(resolved.host.c_str()) != 0) return DosCodeFromErrno(errno);
  return dos::kOk;
}

DosCode HostFileSystem::RemoveEmptiedDirectory(std::string_view path, const EntryId& id,
                                               const EntryId& parent) {
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  if (resolved.lastName.empty()) return dos::kAccessDenied;  // a root, even one that is a link
  const std::size_t slash = resolved.host.find_last_of('/');
  const int fd = open(HostParentOf(resolved.host).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return DosCodeFromErrno(errno, ErrnoContext::kDirectory);
  const char* name = resolved.host.c_str() + slash + 1;
  struct stat info;
  DosCode code = dos::kOk;
  if (parent.Known() && (fstat(fd, &info) != 0 || IdOf(info) != parent)) {
    code = dos::kAccessDenied;  // the walk's directory is no longer where its path leads
  } else if (fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    code = DosCodeFromErrno(errno, ErrnoContext::kDirectory);
  } else if (!S_ISDIR(info.st_mode) || (id.Known() && IdOf(info) != id)) {
    code = dos::kAccessDenied;  // a link or another directory in its place
  } else if (IsACurrentDirectory(state_, info)) {
    code = dos::kCurrentDirectory;
  } else if (unlinkat(fd, name, AT_REMOVEDIR) != 0) {
    code = DosCodeFromErrno(errno);
  }
  close(fd);
  return code;
}

}  // namespace fenrik
