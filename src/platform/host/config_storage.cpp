#include "platform/host/config_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

namespace fenrik {

namespace {

// Closes on every path out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }

  // Closes now, reporting the errno of a failed close (a delayed write error), or 0.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

bool ReadAll(int fd, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      return false;
    }
    if (count == 0) {
      return true;
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
    if (bytes.size() > kMaxConfigFileSize) {
      return true;  // the caller rejects it by its size
    }
  }
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file the save must replace: what a chain of symbolic links leads to, else the path
// itself. Link by link rather than by realpath, which fails for a link to a file that does
// not exist yet: the save would then replace the link itself.
std::string ResolveTarget(const std::string& hostPath) {
  constexpr int kMaxLinks = 40;  // as the kernel counts them
  std::string path = hostPath;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      break;
    }
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) {
      break;
    }
    const std::string link(target, static_cast<std::size_t>(length));
    path = link.front() == '/' ? link : DirectoryOf(path) + "/" + link;
  }
  return path;
}

// Creates a new file next to target with a name no other file has; mode 0666 less umask.
int CreateTemporary(const std::string& target, std::string& tempPath) {
  const std::string stem = DirectoryOf(target) + "/." + target.substr(target.rfind('/') + 1) +
                           ".tmp" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = stem + std::to_string(attempt);
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  errno = EEXIST;
  return -1;
}

// Gives the new file the old one's mode and owner; a missing old file leaves the defaults.
// A refused chown (only root may give files away) is harmless: the mode still holds.
int KeepAttributes(int fd, const std::string& target) {
  struct stat old;
  if (::stat(target.c_str(), &old) != 0) {
    return 0;
  }
  if (::fchmod(fd, old.st_mode & 07777) != 0) {
    return errno;
  }
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Keep going: the mode bits are what matter to the user.
  }
  return 0;
}

int WriteTemporary(int fd, const std::string& target, std::string_view bytes) {
  if (const int error = KeepAttributes(fd, target)) {
    return error;
  }
  if (const int error = WriteAll(fd, bytes)) {
    return error;
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

int ReplaceFileAtomically(const std::string& hostPath, std::string_view bytes) {
  const std::string target = ResolveTarget(hostPath);
  std::string tempPath;
  FileDescriptor file(CreateTemporary(target, tempPath));
  if (!file.Valid()) {
    return errno;
  }
  int error = WriteTemporary(file.Get(), target, bytes);
  const int closeError = file.Close();
  if (error == 0) {
    error = closeError;
  }
  if (error == 0 && ::rename(tempPath.c_str(), target.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    ::unlink(tempPath.c_str());
    return error;
  }
  // Make the rename itself durable; a directory that cannot be synced changes nothing.
  FileDescriptor directory(::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.Valid()) {
    ::fsync(directory.Get());
  }
  return 0;
}

ConfigStorage::StoredBytes HostConfigStorage::ReadStoredBytes() {
  StoredBytes stored;
  FileDescriptor file(::open(hostPath_.c_str(), O_RDWR | O_CLOEXEC));
  if (!file.Valid()) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
      stored.missing = true;
    } else if (::access(hostPath_.c_str(), R_OK) == 0 && error != EISDIR) {
      stored.fault = ConfigRejection::NotWritable;
    } else {
      stored.fault = ConfigRejection::Unreadable;
    }
    return stored;
  }
  struct stat info;
  if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    stored.fault = ConfigRejection::Unreadable;
  } else if ((info.st_mode & S_IWUSR) == 0) {
    stored.fault = ConfigRejection::NotWritable;
  } else if (!ReadAll(file.Get(), stored.bytes)) {
    stored.fault = ConfigRejection::Unreadable;
  } else if (stored.bytes.size() > kMaxConfigFileSize) {
    stored.fault = ConfigRejection::TooLarge;
  }
  if (stored.fault != ConfigRejection::None) {
    stored.bytes.clear();
  }
  return stored;
}

bool HostConfigStorage::ReplaceStoredBytes(std::string_view bytes) {
  return ReplaceFileAtomically(hostPath_, bytes) == 0;
}

}  // namespace fenrik
