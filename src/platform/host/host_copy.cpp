// Copies that never harm a target: pending files, the copy of a file's bytes into one, links
// put over a target, and the time of any entry.
//
// A pending file is made with O_TMPFILE: it has no name until its commit links it into the
// directory, so an interrupted copy (even a crash) leaves nothing behind. Where the file
// system cannot make such files, it gets a hidden temporary name that Close removes again.
// A commit that may replace the target links the file under a temporary name first and
// renames that over the target: a rename replaces in one step, a link never replaces.
#include "platform/host/host_copy.h"

#include <fcntl.h>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>

#include "platform/host/atomic_file.h"
#include "platform/host/entry_info.h"
#include "platform/host/errno_map.h"
#include "platform/host/host_file_system.h"
#include "platform/host/host_time.h"
#include "platform/host/no_replace_rename.h"

namespace fenrik {

namespace {

constexpr std::size_t kCopyBufferSize = 128 * 1024;  // what cp uses
// The most one copy_file_range moves. Between two pieces the copy tells its caller how far it
// has come and may be stopped there: on a page cache a piece takes a few milliseconds, on a
// slow disk a tenth of a second, never the whole file's time.
constexpr std::size_t kKernelChunk = std::size_t{8} << 20;

std::string RandomHex() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  char text[16];
  std::snprintf(text, sizeof text, "%012llx",
                static_cast<unsigned long long>(generator() & 0xFFFFFFFFFFFFull));
  return text;
}

// Whether name (in the directory open as directoryFd, or a path for AT_FDCWD) names the file
// open as fd.
bool NamesFile(int directoryFd, const std::string& name, int fd) {
  struct stat named, open;
  return fstatat(directoryFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         fstat(fd, &open) == 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

int TryLink(LinkCall link, int fd, int directoryFd, const std::string& name) {
  static std::atomic<bool> byEmptyPath{true};
  if (link == nullptr) link = linkat;
  if (byEmptyPath.load(std::memory_order_relaxed)) {
    if (link(fd, "", directoryFd, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno != EPERM && errno != EINVAL) return errno;
    byEmptyPath.store(false, std::memory_order_relaxed);
  }
  char procPath[40];
  std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
  return link(AT_FDCWD, procPath, directoryFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                     : errno;
}

// Gives the nameless file fd the name name in directoryFd; never replaces (EEXIST).
// AT_EMPTY_PATH needs a right that not every user has; the path through /proc needs /proc.
// Whichever works first is kept for the rest of the run. A link that reports failure has
// made no name: one that the disk made all the same (a network file system whose first
// answer was lost) is taken away again, or it would hold a whole copy nobody knows of.
int LinkNameless(LinkCall link, int fd, int directoryFd, const std::string& name) {
  const int error = TryLink(link, fd, directoryFd, name);
  if (error != 0 && NamesFile(directoryFd, name, fd)) unlinkat(directoryFd, name.c_str(), 0);
  return error;
}

// Puts an entry made by make (under a temporary name in the same directory) over name in
// directoryFd (directory: its host path, used where directoryFd is AT_FDCWD and name a path).
int PutOver(int directoryFd, const std::string& directory, const std::string& name,
            const std::function<int(const std::string&)>& make) {
  std::string temporary;
  if (const int error = MakeTemporaryAt(directoryFd, directory, make, temporary)) return error;
  if (renameat(directoryFd, temporary.c_str(), directoryFd, name.c_str()) == 0) return 0;
  const int error = errno;
  unlinkat(directoryFd, temporary.c_str(), 0);
  return error;
}

// The DOS code of a failed commit: an existing entry (or a directory in the way) is the
// refusal DOS gives for an existing name, a missing directory is a missing path.
DosCode CommitCode(int error) {
  if (error == EISDIR || error == ENOTEMPTY) return dos::kAccessDenied;
  return DosCodeFromErrno(error, ErrnoContext::kDirectory);
}

// ---- The bytes ----------------------------------------------------------------------------

class DataCopy {
 public:
  // onBytes (may be null) is told of the bytes between the pieces of a file of total bytes.
  DataCopy(int in, int out, std::vector<char>& storage, const CopyBytesHook* onBytes,
           std::uint64_t total)
      : in_(in), out_(out), storage_(storage), onBytes_(onBytes), total_(total) {}

  // Whether the hook stopped the copy.
  bool cancelled() const { return cancelled_; }

  // length bytes from offset (both files alike), or everything from offset on when length is
  // negative. False with errno on a failure; a source that ends early is no failure.
  bool Span(off_t offset, off_t length) {
    while (length != 0) {
      if (!GoOn()) return false;
      if (kernel_) {
        off_t inOffset = offset, outOffset = offset;
        const std::size_t chunk =
            length < 0 ? kKernelChunk
                       : static_cast<std::size_t>(std::min<off_t>(length, kKernelChunk));
        const ssize_t copied = copy_file_range(in_, &inOffset, out_, &outOffset, chunk, 0);
        if (copied > 0) {
          kernelWorked_ = true;
          done_ += static_cast<std::uint64_t>(copied);
          offset += copied;
          if (length > 0) length -= copied;
          continue;
        }
        if (copied == 0 || (copied < 0 && errno == EAGAIN)) return true;  // as read below
        if (errno == EINTR) continue;
        // Across file systems (and on some of them) the kernel cannot copy at all; that
        // shows at the first call. A failure after that is a real one.
        if (kernelWorked_ ||
            (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)) {
          return false;
        }
        kernel_ = false;
      }
      const ssize_t read = pread(in_, Buffer(), Chunk(length), offset);
      if (read < 0 && errno == EINTR) continue;
      // The source is open without blocking: only a pseudo-file (/proc/kmsg) can have nothing
      // now, and what it has not got yet is not there to be copied.
      if (read < 0 && errno == EAGAIN) return true;
      if (read < 0) return false;
      if (read == 0) return true;
      if (!WriteAll(Buffer(), static_cast<std::size_t>(read), offset)) return false;
      done_ += static_cast<std::uint64_t>(read);
      offset += read;
      if (length > 0) length -= read;
    }
    return true;
  }

  // A sparse source: only its data is copied, its holes stay holes; size is the file's.
  bool Sparse(off_t size) {
    off_t offset = 0;
    while (offset < size) {
      const off_t data = lseek(in_, offset, SEEK_DATA);
      if (data < 0) {
        if (errno == ENXIO) break;  // nothing but a hole up to the end
        return errno == EINVAL && Span(offset, -1);  // the file system cannot tell
      }
      done_ += static_cast<std::uint64_t>(data - offset);  // a hole is done at once
      off_t hole = lseek(in_, data, SEEK_HOLE);
      if (hole < 0) hole = size;
      if (!Span(data, hole - data)) return false;
      offset = hole;
    }
    return ftruncate(out_, size) == 0;
  }

 private:
  char* Buffer() {
    // Page-aligned, as the kernel copies whole pages fastest.
    constexpr std::size_t kPage = 4096;
    if (storage_.size() < kCopyBufferSize + kPage) storage_.resize(kCopyBufferSize + kPage);
    const auto address = reinterpret_cast<std::uintptr_t>(storage_.data());
    return storage_.data() + ((kPage - address % kPage) % kPage);
  }

  // Asks the hook between two pieces: not before the first, not once the whole is copied.
  bool GoOn() {
    if (onBytes_ == nullptr || !*onBytes_ || done_ == 0 || done_ >= total_) return true;
    if ((*onBytes_)(done_, total_)) return true;
    cancelled_ = true;
    return false;
  }

  static std::size_t Chunk(off_t length) {
    return length < 0 ? kCopyBufferSize
                      : static_cast<std::size_t>(std::min<off_t>(length, kCopyBufferSize));
  }

  bool WriteAll(const char* data, std::size_t size, off_t offset) {
    while (size > 0) {
      const ssize_t written = pwrite(out_, data, size, offset);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        if (written == 0) errno = ENOSPC;
        return false;
      }
      data += written;
      offset += written;
      size -= static_cast<std::size_t>(written);
    }
    return true;
  }

  int in_;
  int out_;
  std::vector<char>& storage_;
  const CopyBytesHook* onBytes_;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
  bool kernel_ = true;
  bool kernelWorked_ = false;
  bool cancelled_ = false;
};

bool IsSparse(const struct stat& info) {
  // Small files hold less than a block either way; only a real hole pays for the seeks.
  return info.st_size > 64 * 1024 && info.st_blocks * 512 < info.st_size;
}

}  // namespace

EntryStamp StampOf(const struct stat& info) {
  return {.device = static_cast<std::uint64_t>(info.st_dev),
          .inode = static_cast<std::uint64_t>(info.st_ino),
          .size = static_cast<std::int64_t>(info.st_size),
          .changeSeconds = static_cast<std::int64_t>(info.st_ctim.tv_sec),
          .changeNanoseconds = static_cast<std::int64_t>(info.st_ctim.tv_nsec)};
}

DosCode DeleteAtIfUnchanged(int directoryFd, const char* name, const EntryStamp& stamp,
                            ReadOnlyEntry readOnly) {
  struct stat info;
  if (fstatat(directoryFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return DosCodeFromErrno(errno);
  if (StampOf(info) != stamp) return dos::kSourceChanged;
  if (S_ISDIR(info.st_mode)) return dos::kAccessDenied;
  // Root ignores permission bits; the read-only attribute still protects the file.
  if (!S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0 &&
      readOnly == ReadOnlyEntry::kRefuse) {
    return dos::kAccessDenied;
  }
  // What a writer could still do between the look and the removal is a matter of
  // microseconds, against the whole copy before.
  if (unlinkat(directoryFd, name, 0) != 0) return DosCodeFromErrno(errno);
  return dos::kOk;
}

std::string HostParentOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.find_last_of('/');
  return slash == 0 || slash == std::string::npos ? "/" : hostPath.substr(0, slash);
}

bool LeftoverSweeps::First(const std::string& directory) {
  std::lock_guard<std::mutex> lock(mutex_);
  return swept_.insert(directory).second;
}

void LeftoverSweeps::AtListing(const std::string& directory) {
  std::lock_guard<std::mutex> lock(mutex_);
  atListing_.insert(directory);
}

bool LeftoverSweeps::TakeListing(const std::string& directory) {
  std::lock_guard<std::mutex> lock(mutex_);
  return !atListing_.empty() && atListing_.erase(directory) != 0;
}

namespace {

// What a pending file always is: a regular file of one name.
bool IsLoneRegularFile(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_nlink == 1;
}

}  // namespace

bool IsPendingName(std::string_view name) {
  constexpr std::string_view kStem = ".fenrik-";
  if (name.size() != kStem.size() + 12 || name.substr(0, kStem.size()) != kStem) return false;
  for (const char c : name.substr(kStem.size())) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

void RemoveLeftoverPendingFiles(const std::string& directory) {
  RemoveLeftoverPendingFilesAt(AT_FDCWD, directory.c_str());
}

void RemoveLeftoverPendingFilesAt(int parentFd, const char* directory) {
  const int directoryFd = openat(parentFd, directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd < 0) return;
  const int listed = fcntl(directoryFd, F_DUPFD_CLOEXEC, 0);
  DIR* handle = listed < 0 ? nullptr : fdopendir(listed);
  if (handle == nullptr) {
    if (listed >= 0) close(listed);
    close(directoryFd);
    return;
  }
  while (const struct dirent* entry = readdir(handle)) {
    if (IsPendingName(entry->d_name)) RemoveLeftoverPendingFileAt(directoryFd, entry->d_name);
  }
  closedir(handle);
  close(directoryFd);
}

bool RemoveLeftoverPendingFileAt(int directoryFd, const char* name) {
  // Only a regular file of that one name can be a pending file. Anything else is looked at
  // and never opened (a FIFO's reader would take the opening for a writer, a device may act
  // on it), and a file with a second name is the user's.
  struct stat named;
  if (fstatat(directoryFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      !IsLoneRegularFile(named)) {
    return false;
  }
  // Opened without following a link and without waiting, as something else may have taken
  // its place since. For writing: where the lock is one on the whole file (a network file
  // system), only a file open for writing can take it.
  const int fd = openat(directoryFd, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat open;
  // The lock is free only when no copy holds the file: it was left behind. The name must
  // still be that file when it goes.
  const bool removed =
      fstat(fd, &open) == 0 && IsLoneRegularFile(open) && named.st_dev == open.st_dev &&
      named.st_ino == open.st_ino && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      fstatat(directoryFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      named.st_dev == open.st_dev && named.st_ino == open.st_ino &&
      unlinkat(directoryFd, name, 0) == 0;
  close(fd);
  return removed;
}

int MakeTemporary(const std::string& directory, const std::function<int(const std::string&)>& make,
                  std::string& path) {
  return MakeTemporaryAt(AT_FDCWD, directory, make, path);
}

int MakeTemporaryAt(int directoryFd, const std::string& directory,
                    const std::function<int(const std::string&)>& make, std::string& name) {
  const std::string stem =
      directoryFd != AT_FDCWD ? std::string(".fenrik-")
                              : (directory == "/" ? std::string() : directory) + "/.fenrik-";
  for (;;) {
    name = stem + RandomHex();
    const int error = make(name);
    if (error != EEXIST) return error;
  }
}

void DateLinkAt(int directoryFd, const char* name, const struct timespec* time) {
  // A disk that cannot date links keeps the present one.
  if (time == nullptr) return;
  const struct timespec times[2] = {{0, UTIME_OMIT}, *time};
  utimensat(directoryFd, name, times, AT_SYMLINK_NOFOLLOW);
}

int PutLinkOver(const std::string& text, const std::string& target,
                const struct timespec* time) {
  return PutLinkOverAt(text, AT_FDCWD, HostParentOf(target), target, time);
}

int PutLinkOverAt(const std::string& text, int directoryFd, const std::string& directory,
                  const std::string& name, const struct timespec* time) {
  return PutOver(directoryFd, directory, name, [&](const std::string& temporary) {
    if (symlinkat(text.c_str(), directoryFd, temporary.c_str()) != 0) return errno;
    DateLinkAt(directoryFd, temporary.c_str(), time);
    return 0;
  });
}

// ---- Pending files, on their descriptors alone (any thread) ----------------------------------

// What is at the target decides where the pending file goes and what it becomes, by the
// rules every write of this program keeps (atomic_file.h): a link is written through (unless
// it was planted in a shared directory: 5), a file that is there lends the copy its mode and
// owner, and what is no regular file is never replaced (5).
DosCode LookAtTarget(PendingFile& pending) {
  struct stat info;
  if (fstatat(pending.directoryFd, pending.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? dos::kOk : DosCodeFromErrno(errno, ErrnoContext::kDirectory);
  }
  if (S_ISLNK(info.st_mode)) {
    // The link is followed where it leads (it was there before, the user copies onto it);
    // it is found in the directory as held, and from there on the target goes by path.
    const std::string link =
        pending.directoryFd == AT_FDCWD
            ? pending.name
            : "/proc/self/fd/" + std::to_string(pending.directoryFd) + "/" + pending.name;
    std::string real;
    if (const int error = ResolveForWriting(link, real)) {
      return DosCodeFromErrno(error, ErrnoContext::kDirectory);
    }
    pending.target = real;
    pending.directoryFd = AT_FDCWD;
    pending.name = std::move(real);
    if (lstat(pending.target.c_str(), &info) != 0) {
      return errno == ENOENT ? dos::kOk : DosCodeFromErrno(errno, ErrnoContext::kDirectory);
    }
  }
  if (!S_ISREG(info.st_mode)) return dos::kAccessDenied;
  pending.replacesFile = true;
  pending.oldMode = info.st_mode & 07777;
  pending.oldOwner = info.st_uid;
  pending.oldGroup = info.st_gid;
  return dos::kOk;
}

DosCode MakePending(std::string target, Replace replace, const PendingRules& rules,
                    PendingFile& pending, int directoryFd) {
  pending = PendingFile{};
  pending.target = std::move(target);
  pending.directoryFd = directoryFd;
  pending.name = directoryFd == AT_FDCWD
                     ? pending.target
                     : pending.target.substr(pending.target.find_last_of('/') + 1);
  pending.replace = replace;
  pending.mode = 0666 & ~rules.umask;
  pending.actualMode = pending.mode;
  if (replace == Replace::kExisting) {
    if (const DosCode code = LookAtTarget(pending)) return code;
  }
  const std::string directory = HostParentOf(pending.target);
  const bool relative = pending.directoryFd != AT_FDCWD;
  constexpr int kFlags = O_WRONLY | O_CLOEXEC;
  int fd = -1;
  pending.link = rules.link;
  if (rules.named) {
    errno = EOPNOTSUPP;
  } else {
    // Nameless files need no lock: no directory that takes them is looked through for what
    // killed copies left (RemoveLeftoverPendingFiles), so the name a commit that replaces
    // gives one for a moment is never taken for a leftover.
    fd = openat(pending.directoryFd, relative ? "." : directory.c_str(), O_TMPFILE | kFlags,
                0666);
  }
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // No nameless files here (an old kernel, a network or FUSE file system): what a killed
    // copy left in this directory goes first. The named file is private until it has its
    // mode: made with the umask's, others could open it while the bytes of a file they may
    // not read go in.
    if (rules.sweeps != nullptr && rules.sweeps->First(directory)) {
      RemoveLeftoverPendingFilesAt(pending.directoryFd, relative ? "." : directory.c_str());
    }
    const int error = MakeTemporaryAt(pending.directoryFd, directory, [&](const std::string& path) {
      fd = openat(pending.directoryFd, path.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | kFlags,
                  0600);
      if (fd < 0) return errno;
      // Held from now on. Between the open and the lock another run may have taken it for
      // one left behind: then it holds the lock or has removed the name already, and another
      // name is made. A disk that takes no locks at all leaves the file unlocked, which no
      // look for leftovers can lock and remove either.
      if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) return 0;
        close(std::exchange(fd, -1));
        return EEXIST;
      }
      struct stat info;
      if (fstat(fd, &info) == 0 && info.st_nlink == 0) {
        close(std::exchange(fd, -1));
        return EEXIST;
      }
      return 0;
    }, pending.temporary);
    pending.actualMode = 0600 & ~rules.umask;
    if (error != 0) pending.temporary.clear();
    errno = error;
  }
  if (fd < 0) return DosCodeFromErrno(errno, ErrnoContext::kDirectory);
  pending.fd = fd;
  return dos::kOk;
}

namespace {

// Gives the pending file the permission bits mode now, unless it has them.
DosCode ApplyMode(PendingFile& pending, unsigned mode) {
  if (mode == pending.actualMode) return dos::kOk;
  if (fchmod(pending.fd, mode) != 0) return DosCodeFromErrno(errno);
  pending.actualMode = mode;
  return dos::kOk;
}

// A copy onto a file takes that file's mode and (where the process may give files away)
// owner, as writing into it would keep them; a new file takes the source's permission bits,
// less the umask, as a new file of cp does. The owner goes first: a chown clears set-id bits.
// Until the commit the owner keeps the right to write: the kernel lets only those who may
// write a file store its DOS attributes, its owner too.
DosCode TakeMode(PendingFile& pending, unsigned sourceMode, const PendingRules& rules) {
  if (pending.replacesFile) {
    if (pending.oldOwner != geteuid() || pending.oldGroup != getegid()) {
      if (fchown(pending.fd, pending.oldOwner, pending.oldGroup) != 0) {
        // Only root may give a file away; the mode bits are what matter to the user.
      }
      pending.actualMode = ~0u;  // a chown may have cleared set-id bits: set the mode again
    }
    pending.mode = pending.oldMode;
  } else {
    pending.mode = sourceMode & 0777 & ~rules.umask;
  }
  return ApplyMode(pending, pending.mode | S_IWUSR);
}

}  // namespace

DosCode FillPending(const std::string& source, PendingFile& pending, const PendingRules& rules,
                    std::vector<char>& buffer, EntryStamp* copied,
                    const CopyBytesHook* onBytes) {
  return FillPendingAt(AT_FDCWD, source.c_str(), pending, rules, buffer, copied, onBytes);
}

DosCode FillPendingAt(int directoryFd, const char* name, PendingFile& pending,
                      const PendingRules& rules, std::vector<char>& buffer, EntryStamp* copied,
                      const CopyBytesHook* onBytes) {
  // A FIFO would block the program and a device may act on being opened: neither is opened.
  // As for every copy, a source that cannot be opened is a missing file, whatever the reason.
  // In a walk's directory a link in the source's place is no file the walk found.
  const bool walked = directoryFd != AT_FDCWD;
  struct stat info;
  if (fstatat(directoryFd, name, &info, walked ? AT_SYMLINK_NOFOLLOW : 0) != 0) {
    return DosCodeFromErrno(errno) == dos::kAccessDenied ? dos::kAccessDenied
                                                          : dos::kFileNotFound;
  }
  if (!S_ISREG(info.st_mode)) return dos::kAccessDenied;
  const int in = openat(directoryFd, name,
                        O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (walked ? O_NOFOLLOW : 0));
  if (in < 0) {
    return DosCodeFromErrno(errno) == dos::kAccessDenied ? dos::kAccessDenied
                                                          : dos::kFileNotFound;
  }
  DosCode result = dos::kOk;
  if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    result = dos::kAccessDenied;  // it changed between the two looks
  } else {
    if (copied != nullptr) *copied = StampOf(info);
    if (info.st_size >= static_cast<off_t>(kCopyBufferSize)) {
      posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);  // a cold source reads ahead further
    }
    DataCopy copy(in, pending.fd, buffer, onBytes, static_cast<std::uint64_t>(info.st_size));
    const bool copied = IsSparse(info) ? copy.Sparse(info.st_size) : copy.Span(0, -1);
    // A failed read is a write fault too, as in DOS.
    if (!copied) result = copy.cancelled() ? dos::kCancelled : dos::kWriteFault;
  }
  if (result == dos::kOk) result = TakeMode(pending, info.st_mode, rules);
  if (close(in) != 0 && result == dos::kOk) result = dos::kFileNotOpen;
  return result;
}

DosCode SetPendingAttributes(PendingFile& pending, std::uint8_t attr) {
  // A file just made holds no stored value, and its mode is known. The bits are stored while
  // its owner may write it; read-only takes effect at the commit.
  const std::string& target = pending.target;
  if (target[target.find_last_of('/') + 1] == '.') attr &= ~kAttrHidden;  // the name hides it
  const bool readOnly = (pending.mode & S_IWUSR) == 0;
  if ((attr & kAttrReadOnly) != 0 && !readOnly) pending.mode &= ~0222u;
  if ((attr & kAttrReadOnly) == 0 && readOnly) pending.mode |= S_IWUSR;
  if (const DosCode code = ApplyMode(pending, pending.actualMode | S_IWUSR)) return code;
  const int error = StoreDosAttributesOf(pending.fd, false, attr, StoredValue::kNone);
  return error == 0 ? dos::kOk : DosCodeFromErrno(error);
}

DosCode SetDescriptorTime(int fd, std::uint32_t packedTime) {
  std::time_t seconds = 0;
  if (!HostTimeFromPacked(packedTime, seconds)) return dos::kAccessDenied;
  const struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
  if (futimens(fd, times) != 0) return DosCodeFromErrno(errno);
  return dos::kOk;
}

DosCode CommitPending(PendingFile& pending) {
  if (const DosCode code = ApplyMode(pending, pending.mode)) {
    DiscardPending(pending);
    return code;
  }
  const int fd = std::exchange(pending.fd, -1);
  const int directoryFd = pending.directoryFd;
  const std::string& name = pending.name;
  DosCode result = dos::kOk;
  if (!pending.temporary.empty()) {
    // A named file is closed first, so that a delayed write failure keeps it out of place;
    // a second descriptor of it keeps its lock until it has its name.
    const std::string temporary = std::exchange(pending.temporary, std::string());
    const int held = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (close(fd) != 0 && errno != EINTR) {
      unlinkat(directoryFd, temporary.c_str(), 0);
      if (held >= 0) close(held);
      ReleaseDirectory(pending);
      return dos::kWriteFault;
    }
    int error = 0;
    if (pending.replace == Replace::kNever) {
      error = RenameNoReplaceAt(directoryFd, temporary.c_str(), directoryFd, name.c_str());
    } else if (renameat(directoryFd, temporary.c_str(), directoryFd, name.c_str()) != 0) {
      error = errno;
    }
    if (error != 0) {
      unlinkat(directoryFd, temporary.c_str(), 0);
      // A new name the rename made although it reported failure goes too; a file it
      // replaced is gone either way, so the copy stays in its place.
      if (pending.replace == Replace::kNever && held >= 0 && NamesFile(directoryFd, name, held)) {
        unlinkat(directoryFd, name.c_str(), 0);
      }
    }
    if (held >= 0) close(held);
    result = error == 0 ? dos::kOk : CommitCode(error);
  } else {
    const int error =
        pending.replace == Replace::kNever
            ? LinkNameless(pending.link, fd, directoryFd, name)
            : PutOver(directoryFd, HostParentOf(pending.target), name,
                      [&](const std::string& temporary) {
                        return LinkNameless(pending.link, fd, directoryFd, temporary);
                      });
    // A nameless file must stay open until it has its name; a close that fails afterwards
    // (no local file system does) is reported although the file is in place.
    const bool closed = close(fd) == 0 || errno == EINTR;
    result = error != 0 ? CommitCode(error) : closed ? dos::kOk : dos::kWriteFault;
  }
  ReleaseDirectory(pending);
  return result;
}

void DiscardPending(PendingFile& pending) {
  if (pending.fd >= 0) close(std::exchange(pending.fd, -1));
  if (!pending.temporary.empty()) {
    unlinkat(pending.directoryFd, std::exchange(pending.temporary, std::string()).c_str(), 0);
  }
  ReleaseDirectory(pending);
}

void ReleaseDirectory(PendingFile& pending) {
  if (pending.ownsDirectory) close(pending.directoryFd);
  pending.ownsDirectory = false;
  pending.directoryFd = AT_FDCWD;
  pending.name = pending.target;
}

// ---- The file system's calls -------------------------------------------------------------

void HostFileSystem::ForgetPending(int fd, bool closed) {
  const auto found = pendingFiles_.find(fd);
  if (found == pendingFiles_.end()) return;
  if (closed) found->second.fd = -1;  // Close closed it already
  DiscardPending(found->second);
  pendingFiles_.erase(found);
}

DosCode HostFileSystem::OpenPendingFile(std::string_view target, Replace replace,
                                        FileHandle& file) {
  file = kNoFile;
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, target, resolved)) return code;
  if (resolved.lastName.empty()) return dos::kAccessDenied;  // a root is no file
  // In a directory a copy holds, relative to it (a descriptor of its own: the pending file
  // may outlive the hold).
  const LocatedEntry entry = Locate(searchDirectories_, resolved);
  const int directoryFd =
      entry.directoryFd == AT_FDCWD ? AT_FDCWD : fcntl(entry.directoryFd, F_DUPFD_CLOEXEC, 0);
  if (directoryFd == -1) return DosCodeFromErrno(errno);
  PendingFile pending;
  const DosCode code =
      MakePending(std::move(resolved.host), replace, Rules(), pending, directoryFd);
  if (directoryFd != AT_FDCWD && pending.directoryFd == directoryFd && code == dos::kOk) {
    pending.ownsDirectory = true;
  } else if (directoryFd != AT_FDCWD) {
    close(directoryFd);
  }
  if (code != dos::kOk) return code;
  file = pending.fd;
  openFiles_[file] = OpenMode::kCreate;
  pendingFiles_[file] = std::move(pending);
  return dos::kOk;
}

DosCode HostFileSystem::CopyInto(std::string_view source, FileHandle file) {
  const auto found = pendingFiles_.find(file);
  if (found == pendingFiles_.end()) return dos::kInvalidHandle;
  ResolvedPath from;
  if (ResolveDosPath(state_, source, from) != dos::kOk) return dos::kFileNotFound;
  // A file of the directory a walk on this thread reads is opened relative to it.
  const std::size_t slash = from.host.find_last_of('/');
  const int walked = slash == std::string::npos || from.lastName.empty()
                         ? -1
                         : searchDirectories_.Find(slash == 0 ? std::string_view("/")
                                                              : std::string_view(from.host).substr(0, slash))
                               .fd;
  if (walked >= 0) {
    return FillPendingAt(walked, from.host.c_str() + slash + 1, found->second, Rules(),
                         copyBuffer_);
  }
  return FillPending(from.host, found->second, Rules(), copyBuffer_);
}

DosCode HostFileSystem::SetOpenFileAttributes(FileHandle file, std::uint8_t attr) {
  if (openFiles_.find(file) == openFiles_.end()) return dos::kInvalidHandle;
  const auto pending = pendingFiles_.find(file);
  if (pending != pendingFiles_.end()) return SetPendingAttributes(pending->second, attr);
  struct stat info;
  if (fstat(file, &info) != 0) return DosCodeFromErrno(errno);
  const bool readOnly = (info.st_mode & S_IWUSR) == 0;
  if ((attr & kAttrReadOnly) != 0 && !readOnly) {
    if (fchmod(file, info.st_mode & 07777 & ~0222u) != 0) return DosCodeFromErrno(errno);
  } else if ((attr & kAttrReadOnly) == 0 && readOnly) {
    if (fchmod(file, (info.st_mode & 07777) | S_IWUSR) != 0) return DosCodeFromErrno(errno);
  }
  const int error = StoreDosAttributesOf(file, false, attr, StoredValue::kUnknown);
  return error == 0 ? dos::kOk : DosCodeFromErrno(error);
}

DosCode HostFileSystem::CommitPendingFile(FileHandle file) {
  const auto found = pendingFiles_.find(file);
  if (found == pendingFiles_.end()) return dos::kInvalidHandle;
  PendingFile pending = std::move(found->second);
  pendingFiles_.erase(found);
  openFiles_.erase(file);
  return CommitPending(pending);
}

DosCode HostFileSystem::CopyWholeFile(const FileCopyJob& job) {
  // Only the descriptors of this call and a buffer of this thread: several run at once.
  ResolvedPath from, to;
  if (ResolveDosPath(state_, job.source, from) != dos::kOk) return dos::kFileNotFound;
  if (const DosCode code = ResolveDosPath(state_, job.target, to)) return code;
  if (to.lastName.empty()) return dos::kAccessDenied;
  thread_local std::vector<char> buffer;
  // The directory the walk entered at the target, shared with this thread or held on it.
  int targetFd = SharedDirectoryFd(job.targetDirectory.get());
  if (targetFd < 0) {
    const std::size_t slash = to.host.find_last_of('/');
    targetFd = searchDirectories_
                   .Find(slash == 0 ? std::string_view("/")
                                    : std::string_view(to.host).substr(0, slash))
                   .fd;
  }
  PendingFile pending;
  if (const DosCode code = MakePending(std::move(to.host), job.replace, Rules(), pending,
                                       targetFd >= 0 ? targetFd : AT_FDCWD)) {
    return code;
  }
  EntryStamp copied;
  // The walk's directory of the source, shared with this thread or read on it.
  const std::size_t slash = from.host.find_last_of('/');
  int walked = SharedDirectoryFd(job.sourceDirectory.get());
  if (walked < 0 && slash != std::string::npos && !from.lastName.empty()) {
    walked = searchDirectories_
                 .Find(slash == 0 ? std::string_view("/") : std::string_view(from.host).substr(0, slash))
                 .fd;
  }
  const char* const sourceName = from.host.c_str() + slash + 1;
  DosCode code = walked >= 0 ? FillPendingAt(walked, sourceName, pending, Rules(), buffer,
                                             &copied, &job.onBytes)
                             : FillPending(from.host, pending, Rules(), buffer, &copied,
                                           &job.onBytes);
  if (code == dos::kOk) code = SetPendingAttributes(pending, job.attr);
  // On the open file before its commit: no second look for the name afterwards.
  if (code == dos::kOk && job.time) code = SetDescriptorTime(pending.fd, *job.time);
  // Only a move asks which file the copy is, once it is in place.
  struct stat made;
  if (code == dos::kOk && job.deleteSource && fstat(pending.fd, &made) != 0) {
    code = DosCodeFromErrno(errno);
  }
  if (code != dos::kOk) {
    DiscardPending(pending);
    return code;
  }
  if (const DosCode committed = CommitPending(pending)) return committed;
  if (!job.deleteSource) return dos::kOk;
  // A target that was the source by another way (a link at the target leading to it, a
  // directory mounted twice) now holds the copy under the source's own name: that stays.
  struct stat left;
  const bool looked = walked >= 0
                          ? fstatat(walked, sourceName, &left, AT_SYMLINK_NOFOLLOW) == 0
                          : lstat(from.host.c_str(), &left) == 0;
  if (looked && left.st_dev == made.st_dev && left.st_ino == made.st_ino) return dos::kOk;
  if (walked < 0) return DeleteCopiedSource(*this, job, copied);
  // Only the very file copied goes, from the directory the walk read.
  return CopiedSourceCode(DeleteAtIfUnchanged(
      walked, sourceName, copied,
      job.clearSourceReadOnly ? ReadOnlyEntry::kDelete : ReadOnlyEntry::kRefuse));
}

namespace {

// Whether a pending file in directory gets no name: then no copy into it left a named one
// behind (they are made only where nameless files cannot be), and the directory need not be
// read a second time at the start, which costs a twentieth of its listing. One nameless file
// made and closed at once tells. A directory this user may not write to holds nothing this
// user could remove either.
bool TakesNamelessFiles(const std::string& directory) {
  const int fd = open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    close(fd);
    return true;
  }
  return errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL;
}

}  // namespace

void HostFileSystem::RemoveLeftoverPendingFiles(std::string_view directory) {
  ResolvedPath resolved;
  if (ResolveDosPath(state_, directory, resolved) != dos::kOk) return;
  if (!sweeps_.First(resolved.host)) return;
  if (!namedPendingFiles_ && TakesNamelessFiles(resolved.host)) return;
  // The pane's listing reads every name anyway: the leftovers go as it meets them, instead of
  // a read of the whole directory of its own just before.
  sweeps_.AtListing(resolved.host);
}

DosCode HostFileSystem::StampEntry(std::string_view path, EntryStamp& stamp) {
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  // An entry of the directory a walk on this thread reads is looked at there.
  const std::size_t slash = resolved.host.find_last_of('/');
  const int walked =
      slash == std::string::npos || resolved.lastName.empty()
          ? -1
          : searchDirectories_.Find(HostParentOf(resolved.host)).fd;
  struct stat info;
  if (walked >= 0 ? fstatat(walked, resolved.host.c_str() + slash + 1, &info,
                            AT_SYMLINK_NOFOLLOW) != 0
                  : lstat(resolved.host.c_str(), &info) != 0) {
    return DosCodeForPath(errno, resolved.host);
  }
  stamp = StampOf(info);
  return dos::kOk;
}

DosCode HostFileSystem::DeleteIfUnchanged(std::string_view path, const EntryStamp& stamp,
                                          ReadOnlyEntry readOnly) {
  // Runs on the copy threads too: the directory is opened here, not taken from a walk.
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  if (resolved.lastName.empty()) return dos::kAccessDenied;  // a root is no file
  const std::string directory = HostParentOf(resolved.host);
  const std::string name = resolved.host.substr(resolved.host.find_last_of('/') + 1);
  // On the thread of a walk that reads the directory, the walk's own.
  const int walked = searchDirectories_.Find(directory).fd;
  if (walked >= 0) return DeleteAtIfUnchanged(walked, name.c_str(), stamp, readOnly);
  const int fd = open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return DosCodeFromErrno(errno, ErrnoContext::kDirectory);
  const DosCode code = DeleteAtIfUnchanged(fd, name.c_str(), stamp, readOnly);
  close(fd);
  return code;
}

DosCode HostFileSystem::CopyLink(std::string_view source, std::string_view target,
                                 Replace replace, LinkDate date) {
  ResolvedPath from, to;
  if (const DosCode code = ResolveDosPath(state_, source, from)) return code;
  if (const DosCode code = ResolveDosPath(state_, target, to)) return code;
  if (const DosCode code = RefuseDriveRoot(to)) return code;
  // The link read in the walk's directory, the new one made in the target's as held.
  const LocatedEntry origin = Locate(searchDirectories_, from);
  const LocatedEntry place = Locate(searchDirectories_, to);
  std::string text(kHostPathMax + 1, '\0');
  const ssize_t length = readlinkat(origin.directoryFd, origin.name, text.data(), text.size());
  if (length < 0) return errno == EINVAL ? dos::kAccessDenied : DosCodeForPath(errno, from.host);
  text.resize(static_cast<std::size_t>(length));
  struct stat link;
  const bool dated = date == LinkDate::kSource &&
                     fstatat(origin.directoryFd, origin.name, &link, AT_SYMLINK_NOFOLLOW) == 0;
  const struct timespec* time = dated ? &link.st_mtim : nullptr;
  int error = 0;
  if (replace == Replace::kExisting) {
    error = PutLinkOverAt(text, place.directoryFd, HostParentOf(to.host), place.name, time);
  } else if (symlinkat(text.c_str(), place.directoryFd, place.name) != 0) {
    error = errno;
  } else {
    DateLinkAt(place.directoryFd, place.name, time);
  }
  if (error == EISDIR) return dos::kAccessDenied;
  return DosCodeFromErrno(error, ErrnoContext::kDirectory);
}

DosCode HostFileSystem::PlaceOfTarget(std::string_view source, std::string_view target,
                                      TargetPlace& place) {
  place = TargetPlace::kElsewhere;
  ResolvedPath from, to;
  if (const DosCode code = ResolveDosPath(state_, source, from)) return code;
  struct stat origin;
  if (lstat(from.host.c_str(), &origin) != 0) return DosCodeForPath(errno, from.host);
  if (ResolveDosPath(state_, target, to) != dos::kOk || to.lastName.empty()) return dos::kOk;
  const auto isOrigin = [&origin](const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && info.st_dev == origin.st_dev &&
           info.st_ino == origin.st_ino;
  };
  if (!S_ISDIR(origin.st_mode)) {
    // The same entry: the same name in the same directory (stat follows the links on the
    // way). Another name of the file is another entry.
    const std::string name = to.host.substr(to.host.find_last_of('/') + 1);
    struct stat here, there;
    if (!from.lastName.empty() && name == from.host.substr(from.host.find_last_of('/') + 1) &&
        stat(HostParentOf(to.host).c_str(), &there) == 0 &&
        stat(HostParentOf(from.host).c_str(), &here) == 0 && here.st_dev == there.st_dev &&
        here.st_ino == there.st_ino) {
      place = TargetPlace::kSource;
    }
    return dos::kOk;
  }
  std::string real;  // every link on the way followed, the last one too
  if (ResolveLinks(to.host, real) != 0) return dos::kOk;
  if (isOrigin(real)) {
    place = TargetPlace::kSource;
    return dos::kOk;
  }
  for (std::string path = real; path != "/";) {
    path = HostParentOf(path);
    if (isOrigin(path)) {
      place = TargetPlace::kInside;
      break;
    }
  }
  return dos::kOk;
}

DosCode HostFileSystem::SetEntryTime(std::string_view path, std::uint32_t packedTime) {
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  std::time_t seconds = 0;
  if (!HostTimeFromPacked(packedTime, seconds)) return dos::kAccessDenied;
  const struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
  // In a directory a copy holds (the dates of the directories it made), relative to it.
  const LocatedEntry entry = Locate(searchDirectories_, resolved);
  if (utimensat(entry.directoryFd, entry.name, times, AT_SYMLINK_NOFOLLOW) != 0) {
    return DosCodeForPath(errno, resolved.host);
  }
  return dos::kOk;
}

}  // namespace fenrik
