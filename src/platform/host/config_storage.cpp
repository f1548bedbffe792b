#include "platform/host/config_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/host/atomic_file.h"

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

}  // namespace

ConfigStorage::StoredBytes HostConfigStorage::ReadStoredBytes() {
  StoredBytes stored;
  // A link planted by another user in a shared directory makes the file unwritable; the
  // file is then not even read, as it could never be saved.
  std::string target;
  if (ResolveForWriting(hostPath_, target) == EACCES) {
    stored.fault = ConfigRejection::NotWritable;
    return stored;
  }
  // O_NONBLOCK: a FIFO or device under that name must not hang the start; it is refused
  // below as no regular file.
  FileDescriptor file(::open(hostPath_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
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
