// Open files.
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "platform/host/errno_map.h"
#include "platform/host/host_file_system.h"
#include "platform/host/host_time.h"

namespace fenrik {

namespace {

// A file held open for a viewer: reads go by offset (pread), so no position is shared.
class HostViewedFile final : public ViewedFile {
 public:
  HostViewedFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~HostViewedFile() override { close(fd_); }
  HostViewedFile(const HostViewedFile&) = delete;
  HostViewedFile& operator=(const HostViewedFile&) = delete;

  std::uint64_t Size() const override { return size_; }

  std::uint16_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size,
                       std::size_t& got) override {
    got = 0;
    char* bytes = static_cast<char*>(buffer);
    while (got < size) {
      const ssize_t length =
          pread(fd_, bytes + got, size - got, static_cast<off_t>(offset + got));
      if (length < 0 && errno == EINTR) continue;
      if (length < 0 && errno == EAGAIN) return dos::kOk;
      if (length < 0) {
        got = 0;
        return dos::kReadFault;
      }
      if (length == 0) break;
      got += static_cast<std::size_t>(length);
    }
    return dos::kOk;
  }

 private:
  int fd_;
  std::uint64_t size_;
};

// Files whose content is made as they are read: the kernel's pseudo files report a size of
// 0 (/proc/cpuinfo) or a page (a sysfs attribute), and a few other file systems report none.
// Such a file is read once to its end, up to kSnapshotLimit, and shown as it was then: reads
// at offsets could reach other bytes of a content that is made anew for every read.
constexpr std::size_t kSnapshotLimit = 64u << 20;
constexpr std::size_t kSnapshotChunk = 64u << 10;

class SnapshotViewedFile final : public ViewedFile {
 public:
  explicit SnapshotViewedFile(std::string bytes) : bytes_(std::move(bytes)) {}

  std::uint64_t Size() const override { return bytes_.size(); }

  std::uint16_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size,
                       std::size_t& got) override {
    got = 0;
    if (offset >= bytes_.size()) return dos::kOk;
    got = std::min<std::size_t>(size, bytes_.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer, bytes_.data() + offset, got);
    return dos::kOk;
  }

 private:
  std::string bytes_;
};

// Reads fd from its start to its end, or to kSnapshotLimit. The descriptor is non-blocking: a
// pseudo file that would wait for an event (/proc/kmsg) ends where nothing more is there.
DosCode ReadSnapshot(int fd, std::string& bytes) {
  bytes.clear();
  while (bytes.size() < kSnapshotLimit) {
    const std::size_t had = bytes.size();
    bytes.resize(had + std::min(kSnapshotChunk, kSnapshotLimit - had));
    const ssize_t length = read(fd, bytes.data() + had, bytes.size() - had);
    const int error = errno;
    bytes.resize(had + static_cast<std::size_t>(std::max<ssize_t>(length, 0)));
    if (length < 0 && error == EINTR) continue;
    if (length < 0 && error == EAGAIN) break;
    if (length < 0) return DosCodeFromErrno(error, ErrnoContext::kRead);
    if (length == 0) break;
  }
  return dos::kOk;
}

bool IsReadOnly(const struct stat& info) { return (info.st_mode & S_IWUSR) == 0; }

// The kernel's pseudo file systems hold regular-typed files whose reads wait for an event
// (/proc/kmsg, tracefs's trace_pipe): a copy of one would hang the program for good. Their
// files stay non-blocking, and a read that would block ends what can be read.
bool OnPseudoFileSystem(int fd) {
  struct statfs info;
  if (fstatfs(fd, &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
      return true;
    default:
      return false;
  }
}

// Why path cannot be opened in mode, before the kernel is asked: DOS refuses directories,
// devices and FIFOs (a FIFO would block the program) and, even for root, writing to a
// read-only file. 0 when nothing speaks against it.
DosCode RefusedOpen(const std::string& host, OpenMode mode) {
  struct stat info;
  if (stat(host.c_str(), &info) != 0) {
    if (errno == ENOENT && (mode == OpenMode::kCreate || mode == OpenMode::kCreateNew)) {
      return dos::kOk;
    }
    return DosCodeForPath(errno, host);
  }
  if (!S_ISREG(info.st_mode)) return dos::kAccessDenied;
  if (mode != OpenMode::kRead && IsReadOnly(info)) return dos::kAccessDenied;
  return dos::kOk;
}

// Opens host in mode after RefusedOpen agreed. The checks are made again on what was opened,
// as the entry may have changed in between: a file that turned read-only is not truncated,
// and whatever is not a regular file is closed unread (O_NONBLOCK: a FIFO does not hang).
DosCode OpenChecked(const std::string& host, OpenMode mode, int& fd) {
  constexpr int kCommon = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int flags = mode == OpenMode::kRead ? O_RDONLY : O_RDWR;
  if (mode == OpenMode::kCreate || mode == OpenMode::kCreateNew) {
    fd = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | kCommon, 0666);
    if (fd >= 0) return dos::kOk;  // a new file of our own, writable whatever the umask
    if (errno == EEXIST && mode == OpenMode::kCreateNew) return dos::kAccessDenied;
    if (errno != EEXIST) return DosCodeForPath(errno, host);
    flags = O_WRONLY | O_CREAT;  // O_CREAT still: a dangling link gets its target created
  }
  fd = open(host.c_str(), flags | kCommon, 0666);
  if (fd < 0) return DosCodeForPath(errno, host);
  struct stat info;
  DosCode code = dos::kOk;
  if (fstat(fd, &info) != 0) {
    code = DosCodeFromErrno(errno);
  } else if (!S_ISREG(info.st_mode) || (mode != OpenMode::kRead && IsReadOnly(info))) {
    code = dos::kAccessDenied;
  } else if (mode == OpenMode::kCreate && ftruncate(fd, 0) != 0) {
    code = DosCodeFromErrno(errno);
  }
  if (code != dos::kOk) {
    close(fd);
    fd = -1;
  }
  return code;
}

}  // namespace

DosCode HostFileSystem::Open(std::string_view path, OpenMode mode, FileHandle& file) {
  file = kNoFile;
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  if (const DosCode code = RefuseDriveRoot(resolved)) return code;
  if (const DosCode code = RefusedOpen(resolved.host, mode)) return code;
  int fd = -1;
  if (const DosCode code = OpenChecked(resolved.host, mode, fd)) return code;
  if (!OnPseudoFileSystem(fd)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  openFiles_[fd] = mode;
  file = fd;
  return dos::kOk;
}

DosCode HostFileSystem::OpenForViewing(std::string_view path, std::unique_ptr<ViewedFile>& file) {
  file.reset();
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  if (const DosCode code = RefuseDriveRoot(resolved)) return code;
  if (const DosCode code = RefusedOpen(resolved.host, OpenMode::kRead)) return code;
  int fd = -1;
  if (const DosCode code = OpenChecked(resolved.host, OpenMode::kRead, fd)) return code;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return dos::kAccessDenied;
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size == 0 || (size <= kSnapshotLimit && OnPseudoFileSystem(fd))) {
    std::string bytes;
    const DosCode code = ReadSnapshot(fd, bytes);
    close(fd);
    if (code != dos::kOk) return code;
    file = std::make_unique<SnapshotViewedFile>(std::move(bytes));
    return dos::kOk;
  }
  file = std::make_unique<HostViewedFile>(fd, size);
  return dos::kOk;
}

DosCode HostFileSystem::Read(FileHandle file, void* buffer, std::size_t capacity,
                             std::size_t& bytesRead) {
  bytesRead = 0;
  const auto found = openFiles_.find(file);
  if (found == openFiles_.end()) return dos::kInvalidHandle;
  if (found->second == OpenMode::kCreate || found->second == OpenMode::kCreateNew) {
    return dos::kAccessDenied;
  }
  for (;;) {
    const ssize_t length = read(file, buffer, capacity);
    if (length < 0 && errno == EINTR) continue;
    // Only a file of a pseudo file system is left non-blocking; what it has not yet got is
    // not there to be read.
    if (length < 0 && errno == EAGAIN) return dos::kOk;
    if (length < 0) return DosCodeFromErrno(errno, ErrnoContext::kRead);
    bytesRead = static_cast<std::size_t>(length);
    return dos::kOk;
  }
}

DosCode HostFileSystem::Write(FileHandle file, const void* data, std::size_t size,
                              std::size_t& bytesWritten) {
  bytesWritten = 0;
  const auto found = openFiles_.find(file);
  if (found == openFiles_.end()) return dos::kInvalidHandle;
  if (found->second == OpenMode::kRead) return dos::kAccessDenied;
  const char* bytes = static_cast<const char*>(data);
  while (bytesWritten < size) {
    const ssize_t written = write(file, bytes + bytesWritten, size - bytesWritten);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? DosCodeFromErrno(errno, ErrnoContext::kWrite)
                                         : dos::kWriteFault;
    bytesWritten += static_cast<std::size_t>(written);
  }
  return dos::kOk;
}

DosCode HostFileSystem::Close(FileHandle file) {
  if (openFiles_.erase(file) == 0) return dos::kInvalidHandle;
  const int closed = close(file);
  const int error = errno;
  ForgetPending(file, true);  // a pending file closed without its commit
  if (closed != 0 && error != EINTR) return DosCodeFromErrno(error, ErrnoContext::kWrite);
  return dos::kOk;
}

DosCode HostFileSystem::SetFileTime(FileHandle file, std::uint32_t packedTime) {
  if (openFiles_.find(file) == openFiles_.end()) return dos::kInvalidHandle;
  std::time_t seconds = 0;
  if (!HostTimeFromPacked(packedTime, seconds)) return dos::kAccessDenied;
  const struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
  if (futimens(file, times) != 0) return DosCodeFromErrno(errno);
  return dos::kOk;
}

}  // namespace fenrik
