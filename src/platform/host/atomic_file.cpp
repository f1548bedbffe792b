#include "platform/host/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/host/no_replace_rename.h"

namespace fenrik {

namespace {

constexpr int kMaxLinks = 40;  // as the kernel counts them
constexpr std::size_t kNameMax = 255;

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Splits text at '/' onto the front of pending, in order, so it is walked next.
void PushComponents(std::string_view text, std::vector<std::string>& pending) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('/', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  // pending is walked from its back.
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) pending.push_back(*part);
}

std::string Join(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

int ReadLink(const std::string& path, std::string& text) {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
  if (length < 0) return errno;
  if (static_cast<std::size_t>(length) >= buffer.size()) return ENAMETOOLONG;
  buffer.resize(static_cast<std::size_t>(length));
  text = std::move(buffer);
  return 0;
}

// Creates a new file next to target with a name no other file has, with mode (less the
// umask). O_EXCL never follows a link someone placed under the chosen name.
int CreateTemporary(const std::string& target, mode_t mode, std::string& temporary) {
  const std::string suffix = ".tmp" + std::to_string(getpid()) + "-";
  std::string name = NameOf(target);
  if (name.size() + suffix.size() + 4 > kNameMax) name.resize(kNameMax - suffix.size() - 4);
  const std::string stem = Join(DirectoryOf(target), "." + name + suffix);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = stem + std::to_string(attempt);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The old file's owner first (a chown clears set-id bits), then its mode. Only root may give
// a file away; elsewhere the refused chown leaves the new file the user's, which is harmless.
int KeepModeAndOwner(int fd, const struct stat& old) {
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Keep going: the mode bits are what matter to the user.
  }
  return fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

}  // namespace

bool MayFollowLink(const struct stat& directory, uid_t linkOwner) {
  if (linkOwner == geteuid()) return true;
  const bool shared = (directory.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  return !shared || directory.st_uid == linkOwner;
}

namespace {

int Resolve(const std::string& hostPath, std::string& target, bool guardPlanted) {
  if (hostPath.empty()) return ENOENT;
  std::string resolved = "/";
  if (hostPath.front() != '/') {
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) == nullptr) return errno;
    resolved = here;
  }
  std::vector<std::string> pending;
  PushComponents(hostPath, pending);
  int links = 0;
  while (!pending.empty()) {
    const std::string component = std::move(pending.back());
    pending.pop_back();
    if (component == ".") continue;
    if (component == "..") {
      resolved = DirectoryOf(resolved);  // resolved holds no links, so its parent is real
      continue;
    }
    const std::string candidate = Join(resolved, component);
    struct stat info;
    if (lstat(candidate.c_str(), &info) != 0) {
      if (errno == ENOENT && pending.empty()) {
        resolved = candidate;  // the file still to be made
        break;
      }
      return errno;
    }
    if (!S_ISLNK(info.st_mode)) {
      resolved = candidate;
      continue;
    }
    if (++links > kMaxLinks) return ELOOP;
    struct stat directory;
    if (guardPlanted && stat(resolved.c_str(), &directory) != 0) return errno;
    if (guardPlanted && !MayFollowLink(directory, info.st_uid)) return EACCES;
    std::string text;
    if (const int error = ReadLink(candidate, text)) return error;
    if (!text.empty() && text.front() == '/') resolved = "/";
    PushComponents(text, pending);
  }
  target = std::move(resolved);
  return 0;
}

}  // namespace

int ResolveForWriting(const std::string& hostPath, std::string& target) {
  return Resolve(hostPath, target, true);
}

int ResolveLinks(const std::string& hostPath, std::string& target) {
  return Resolve(hostPath, target, false);
}

AtomicFile::~AtomicFile() { Abandon(); }

void AtomicFile::Abandon() {
  if (fd_ >= 0) close(fd_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
  fd_ = -1;
  temporary_.clear();
}

int AtomicFile::Begin(const std::string& hostPath) {
  Abandon();
  if (const int error = ResolveForWriting(hostPath, target_)) return error;
  struct stat old;
  const bool exists = lstat(target_.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return errno;
  if (exists && !S_ISREG(old.st_mode)) return EACCES;
  // A file that replaces one is made private at first and gets the old file's mode next:
  // made with the umask's mode, it could be opened by others before that, to read later
  // what the user keeps from them.
  fd_ = CreateTemporary(target_, exists ? 0600 : 0666, temporary_);
  if (fd_ < 0) {
    const int error = errno;
    temporary_.clear();
    return error;
  }
  if (exists) {
    if (const int error = KeepModeAndOwner(fd_, old)) {
      Abandon();
      return error;
    }
  }
  return 0;
}

int AtomicFile::Commit(CommitOptions options) {
  if (fd_ < 0) return EBADF;
  int error = options.sync && fsync(fd_) != 0 ? errno : 0;
  const int closed = close(fd_);
  fd_ = -1;
  if (error == 0 && closed != 0) error = errno;
  if (error == 0) {
    if (options.replace == Replace::kExisting) {
      error = rename(temporary_.c_str(), target_.c_str()) == 0 ? 0 : errno;
    } else {
      error = RenameNoReplace(temporary_, target_);
    }
  }
  if (error != 0) {
    Abandon();
    return error;
  }
  temporary_.clear();
  if (options.sync) {
    // Make the rename itself durable; a directory that cannot be synced changes nothing.
    const int directory = open(DirectoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
      fsync(directory);
      close(directory);
    }
  }
  return 0;
}

int ReplaceFileAtomically(const std::string& hostPath, std::string_view bytes) {
  AtomicFile file;
  if (const int error = file.Begin(hostPath)) return error;
  while (!bytes.empty()) {
    const ssize_t written = write(file.Descriptor(), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return file.Commit();
}

}  // namespace fenrik
