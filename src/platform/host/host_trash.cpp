// MoveToTrash: the entry is renamed into the trash of its own file system, never copied.
// DirectoryLineage: which directories a pane holds, so that none of them goes to the trash.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/host/atomic_file.h"
#include "platform/host/errno_map.h"
#include "platform/host/host_file_system.h"
#include "platform/host/no_replace_rename.h"
#include "platform/host/trash_rules.h"

namespace fenrik {

namespace {

// A descriptor closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) close(fd_);
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

std::string HomeTrash() {
  const char* const data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return NormalizeHostPath(std::string(data) + "/Trash");
  const char* const home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return NormalizeHostPath(std::string(home) + "/.local/share/Trash");
  }
  return {};
}

// The device of path or, while it does not exist yet, of its nearest existing parent: the
// file system a trash made there would be on.
bool DeviceOfPlace(std::string path, dev_t& device) {
  for (;;) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
      device = info.st_dev;
      return true;
    }
    if (errno != ENOENT || path == "/") return false;
    path = ParentOf(path);
  }
}

// hostPath with its directory's links resolved: the entry's place as the file system has
// it. A pane may have reached the entry through a link into the middle of another file
// system, and the walk up to its top directory must go through that file system's own
// directories. hostPath itself when the directory cannot be resolved.
std::string RealPathOf(const std::string& hostPath) {
  char* const real = realpath(ParentOf(hostPath).c_str(), nullptr);
  if (real == nullptr) return hostPath;
  std::string path = real;
  std::free(real);
  if (path.back() != '/') path += '/';
  return path + hostPath.substr(hostPath.find_last_of('/') + 1);
}

// The highest directory above hostPath (hostPath's own directory at least) on device.
// hostPath has no links in its directory (RealPathOf).
std::string TopDirectoryOf(const std::string& hostPath, dev_t device) {
  std::string top = ParentOf(hostPath);
  while (top != "/") {
    const std::string up = ParentOf(top);
    struct stat info;
    if (stat(up.c_str(), &info) != 0 || info.st_dev != device) break;
    top = up;
  }
  return top;
}

SharedTrash LookAtSharedTrash(const std::string& topDirectory) {
  const std::string path = topDirectory == "/" ? "/.Trash" : topDirectory + "/.Trash";
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return SharedTrash::kAbsent;
  if (S_ISLNK(info.st_mode)) return SharedTrash::kLink;
  if (!S_ISDIR(info.st_mode)) return SharedTrash::kNotDirectory;
  return (info.st_mode & S_ISVTX) != 0 ? SharedTrash::kUsable : SharedTrash::kNotSticky;
}

// Opens directory name in parent (made with mode 0700 when missing) as a directory of this
// user that is no link. -1 when it cannot be used.
int OpenOwnDirectory(int parent, const char* name) {
  if (mkdirat(parent, name, 0700) != 0 && errno != EEXIST) return -1;
  const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0 || info.st_uid != geteuid()) {
    close(fd);
    return -1;
  }
  return fd;
}

// Makes the missing directories of an absolute path, each 0700 (the home trash's parents
// may not exist on a fresh account).
bool MakeDirectories(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  if (errno != ENOENT || path == "/") return false;
  if (!MakeDirectories(ParentOf(path))) return false;
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// The trash directory, its files/ and info/, open.
struct OpenTrash {
  std::string directory;
  Fd trash, files, info;
};

bool OpenTrashDirectory(const TrashChoice& choice, dev_t device, OpenTrash& out) {
  if (choice.directory.empty()) return false;
  const std::string parent = ParentOf(choice.directory);
  const std::string name = choice.directory.substr(choice.directory.find_last_of('/') + 1);
  if (choice.relativeTo.empty() && !MakeDirectories(parent)) return false;
  // The shared ".Trash" was found sticky and no link; its parent was the top directory.
  const Fd parentFd(
      open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (choice.shared ? O_NOFOLLOW : 0)));
  if (!parentFd.valid()) return false;
  Fd trash(OpenOwnDirectory(parentFd.get(), name.c_str()));
  if (!trash.valid()) return false;
  Fd files(OpenOwnDirectory(trash.get(), "files"));
  Fd info(OpenOwnDirectory(trash.get(), "info"));
  struct stat filesInfo;
  if (!files.valid() || !info.valid() || fstat(files.get(), &filesInfo) != 0 ||
      filesInfo.st_dev != device) {
    return false;
  }
  out.directory = choice.directory;
  out.trash = std::move(trash);
  out.files = std::move(files);
  out.info = std::move(info);
  return true;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

TrashDate LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

// The bytes of the files in the directory fd (taken over), subdirectories included; links are
// counted, never followed, and no other file system is entered.
std::uint64_t TreeBytes(int fd, dev_t device, int depth) {
  DIR* const directory = fdopendir(fd);
  if (directory == nullptr) {
    close(fd);
    return 0;
  }
  std::uint64_t bytes = 0;
  while (const dirent* const entry = readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    if (fstatat(dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(info.st_mode)) {
      bytes += static_cast<std::uint64_t>(info.st_size);
    } else if (info.st_dev == device && depth < 256) {
      const int sub = openat(dirfd(directory), entry->d_name,
                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub >= 0) bytes += TreeBytes(sub, device, depth + 1);
    }
  }
  closedir(directory);
  return bytes;
}

// Adds the directory just trashed as name to the trash's size cache. Only a cache: a failure
// leaves the trash right.
void RecordDirectorySize(OpenTrash& trash, const std::string& name, std::int64_t infoTime,
                         dev_t device) {
  const int sub = openat(trash.files.get(), name.c_str(),
                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (sub < 0) return;
  const std::uint64_t bytes = TreeBytes(sub, device, 0);
  std::string text;
  const Fd old(openat(trash.trash.get(), "directorysizes", O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (old.valid()) {
    char buffer[8192];
    ssize_t got = 0;
    while ((got = read(old.get(), buffer, sizeof buffer)) > 0 && text.size() < (16u << 20)) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
    if (!text.empty() && text.back() != '\n') text += '\n';
  }
  text += DirectorySizesLine(bytes, infoTime, name);
  ReplaceFileAtomically(trash.directory + "/directorysizes", text);
}

}  // namespace

DosCode HostFileSystem::MoveToTrash(std::string_view path) {
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  if (const DosCode code = RefuseDriveRoot(resolved)) return code;
  for (const std::string& root : state_.table.roots) {
    if (root == resolved.host) return dos::kAccessDenied;  // another drive letter's root
  }
  struct stat entry;
  if (lstat(resolved.host.c_str(), &entry) != 0) return DosCodeForPath(errno, resolved.host);
  struct stat parent;
  if (stat(ParentOf(resolved.host).c_str(), &parent) != 0) {
    return DosCodeForPath(errno, resolved.host);
  }
  // A mount point leaves only with its file system.
  if (parent.st_dev != entry.st_dev) return dos::kAccessDenied;

  TrashSituation situation;
  situation.homeTrash = HomeTrash();
  dev_t homeDevice = 0;
  situation.onHomeFileSystem = !situation.homeTrash.empty() &&
                               DeviceOfPlace(situation.homeTrash, homeDevice) &&
                               homeDevice == entry.st_dev;
  situation.uid = static_cast<unsigned>(geteuid());
  // The place the info file names: below a top directory it is the entry's real one.
  std::string infoPlace = resolved.host;
  if (!situation.onHomeFileSystem) {
    infoPlace = RealPathOf(resolved.host);
    situation.topDirectory = TopDirectoryOf(infoPlace, entry.st_dev);
    situation.shared = LookAtSharedTrash(situation.topDirectory);
  }
  const TrashChoice first = ChooseTrash(situation);
  OpenTrash trash;
  TrashChoice choice = first;
  if (!OpenTrashDirectory(first, entry.st_dev, trash)) {
    choice = FallbackTrash(situation, first);
    if (!OpenTrashDirectory(choice, entry.st_dev, trash)) return dos::kNoTrash;
  }

  const std::string info = TrashInfoText(TrashInfoPath(choice, infoPlace), LocalNow());
  for (int attempt = 0; attempt < 100000; ++attempt) {
    const std::string name = TrashEntryName(resolved.lastName, attempt);
    const std::string infoName = name + ".trashinfo";
    // The info file first, made exclusively: its name reserves the entry's name in files/.
    const int infoFd = openat(trash.info.get(), infoName.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The trash is there; what fails now is this write (a full disk, a refusal), and the
    // report says so instead of claiming there is no trash.
    if (infoFd < 0) {
      if (errno == EEXIST) continue;
      return DosCodeFromErrno(errno);
    }
    const bool written = WriteAll(infoFd, info) && fsync(infoFd) == 0;
    const int writeError = errno;
    struct stat infoStat;
    const bool dated = fstat(infoFd, &infoStat) == 0;
    close(infoFd);
    if (!written) {
      unlinkat(trash.info.get(), infoName.c_str(), 0);
      return DosCodeFromErrno(writeError, ErrnoContext::kWrite);
    }
    const int error =
        RenameNoReplaceAt(AT_FDCWD, resolved.host.c_str(), trash.files.get(), name.c_str());
    if (error == 0) {
      if (S_ISDIR(entry.st_mode) && dated) {
        RecordDirectorySize(trash, name, infoStat.st_mtim.tv_sec, entry.st_dev);
      }
      return dos::kOk;
    }
    unlinkat(trash.info.get(), infoName.c_str(), 0);
    if (error == EEXIST) continue;  // a leftover in files/ without its info
    if (error == EXDEV) return dos::kNoTrash;
    // The entry holds the trash itself (the home directory's .local, say): no directory goes
    // into one of its own subdirectories.
    if (error == EINVAL) return dos::kAccessDenied;
    return DosCodeForPath(error, resolved.host);
  }
  return dos::kNoTrash;
}

DosCode HostFileSystem::DirectoryLineage(std::string_view path,
                                         std::vector<DiskIdentity>& lineage) {
  lineage.clear();
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  // O_PATH: a directory that may not be read still has its place in the tree.
  Fd here(open(resolved.host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!here.valid()) return dos::kPathNotFound;
  std::vector<DiskIdentity> found;
  // Bounded, as a path is: a file system that never reaches its root is not looped on.
  for (int depth = 0; depth < 4096; ++depth) {
    struct stat info;
    if (fstat(here.get(), &info) != 0) return dos::kPathNotFound;
    const DiskIdentity identity{static_cast<std::uint64_t>(info.st_dev),
                                static_cast<std::uint64_t>(info.st_ino)};
    if (!found.empty() && found.back() == identity) break;  // the root is its own parent
    found.push_back(identity);
    Fd up(openat(here.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!up.valid()) break;
    here = std::move(up);
  }
  lineage = std::move(found);
  return dos::kOk;
}

}  // namespace fenrik
