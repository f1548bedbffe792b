// MoveToTrash: the entry is renamed into the trash of its own file system, never copied.
// PrepareTrash: the info files of many entries written ahead, with one wait for the disk.
// DirectoryLineage: which directories a pane holds, so that none of them goes to the trash.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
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
void RecordDirectorySize(const OpenTrash& trash, const std::string& name, std::int64_t infoTime,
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

// The sizes of the directories moved to a trash, counted and added to its directorysizes on a
// thread of their own: counting walks the whole tree, which the user need not wait for (the
// file is a cache, and whoever lists the trash counts a directory it has no line for).
class DirectorySizes {
 public:
  DirectorySizes() = default;
  DirectorySizes(const DirectorySizes&) = delete;
  DirectorySizes& operator=(const DirectorySizes&) = delete;
  ~DirectorySizes() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Add(std::shared_ptr<const OpenTrash> trash, std::string name, std::int64_t infoTime,
           dev_t device) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back({std::move(trash), std::move(name), infoTime, device});
      if (!thread_.joinable()) {
        try {
          thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
          // No thread to be had: counted here, as the move waits anyway.
          Job job = std::move(jobs_.back());
          jobs_.pop_back();
          RecordDirectorySize(*job.trash, job.name, job.infoTime, job.device);
          return;
        }
      }
    }
    wake_.notify_all();
  }

  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  }

 private:
  struct Job {
    std::shared_ptr<const OpenTrash> trash;
    std::string name;
    std::int64_t infoTime = 0;
    dev_t device = 0;
  };

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopped, with everything recorded
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      lock.unlock();
      RecordDirectorySize(*job.trash, job.name, job.infoTime, job.device);
      lock.lock();
      busy_ = false;
      if (jobs_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

namespace {

// An entry on its way to the trash: where it is and what it is, the trash of its file system
// and the text of its info file.
struct TrashPlan {
  ResolvedPath resolved;
  struct stat entry {};
  std::shared_ptr<const OpenTrash> trash;
  std::string info;
};

// What is looked at before anything moves: a drive's root and a mount point stay.
DosCode LookAtEntry(const DriveState& state, std::string_view path, TrashPlan& plan) {
  if (const DosCode code = ResolveDosPath(state, path, plan.resolved)) return code;
  if (const DosCode code = RefuseDriveRoot(plan.resolved)) return code;
  const std::string& host = plan.resolved.host;
  for (const std::string& root : state.table.roots) {
    if (root == host) return dos::kAccessDenied;  // another drive letter's root
  }
  if (lstat(host.c_str(), &plan.entry) != 0) return DosCodeForPath(errno, host);
  struct stat parent;
  if (stat(ParentOf(host).c_str(), &parent) != 0) return DosCodeForPath(errno, host);
  // A mount point leaves only with its file system.
  if (parent.st_dev != plan.entry.st_dev) return dos::kAccessDenied;
  return dos::kOk;
}

// The trash the entries of one directory go to, open, and how their info files name them.
struct TrashSite {
  std::shared_ptr<const OpenTrash> trash;  // null: none can be used
  TrashChoice choice;
  // The directory the info files name the entries in: below a top directory the real one.
  std::string placeDirectory;
};

TrashSite FindTrash(const TrashPlan& plan) {
  const std::string& host = plan.resolved.host;
  const dev_t device = plan.entry.st_dev;
  TrashSituation situation;
  situation.homeTrash = HomeTrash();
  dev_t homeDevice = 0;
  situation.onHomeFileSystem = !situation.homeTrash.empty() &&
                               DeviceOfPlace(situation.homeTrash, homeDevice) &&
                               homeDevice == device;
  situation.uid = static_cast<unsigned>(geteuid());
  TrashSite site;
  // The place the info file names: below a top directory it is the entry's real one.
  std::string infoPlace = host;
  if (!situation.onHomeFileSystem) {
    infoPlace = RealPathOf(host);
    situation.topDirectory = TopDirectoryOf(infoPlace, device);
    situation.shared = LookAtSharedTrash(situation.topDirectory);
  }
  site.placeDirectory = ParentOf(infoPlace);
  const TrashChoice first = ChooseTrash(situation);
  auto trash = std::make_shared<OpenTrash>();
  site.choice = first;
  if (!OpenTrashDirectory(first, device, *trash)) {
    site.choice = FallbackTrash(situation, first);
    if (!OpenTrashDirectory(site.choice, device, *trash)) return site;
  }
  site.trash = std::move(trash);
  return site;
}

void UseTrash(const TrashSite& site, TrashPlan& plan) {
  plan.trash = site.trash;
  const std::string& name = plan.resolved.lastName;
  plan.info = TrashInfoText(
      TrashInfoPath(site.choice, site.placeDirectory == "/" ? "/" + name
                                                            : site.placeDirectory + "/" + name),
      LocalNow());
}

// An info file in info/ and the name it holds in files/ for its entry.
struct InfoFile {
  std::string name;
  int fd = -1;            // open until it is on the disk
  std::int64_t time = -1;  // its modification time once there, -1 when unknown
};

std::string InfoName(const std::string& name) { return name + ".trashinfo"; }

void RemoveInfo(const OpenTrash& trash, const std::string& name) {
  unlinkat(trash.info.get(), InfoName(name).c_str(), 0);
}

constexpr int kMostNames = 100000;
// Threads beside the caller's that wait for a batch of info files to reach the disk.
constexpr std::size_t kSettlingHelpers = 3;

// Makes info/NAME.trashinfo exclusively, from the attempt-th name on (past the names taken),
// and writes the entry's info text into it: its name reserves the entry's name in files/.
// On failure errno is kept and the code says it (a write's failure as one); nothing is left.
DosCode WriteInfo(const TrashPlan& plan, int& attempt, InfoFile& file) {
  for (; attempt < kMostNames; ++attempt) {
    file.name = TrashEntryName(plan.resolved.lastName, attempt);
    const int fd = openat(plan.trash->info.get(), InfoName(file.name).c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The trash is there; what fails now is this write (a full disk, a refusal), and the
    // report says so instead of claiming there is no trash.
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return DosCodeFromErrno(errno);
    }
    if (!WriteAll(fd, plan.info)) {
      const int error = errno;
      close(fd);
      RemoveInfo(*plan.trash, file.name);
      return DosCodeFromErrno(error, ErrnoContext::kWrite);
    }
    file.fd = fd;
    return dos::kOk;
  }
  return dos::kNoTrash;
}

// Waits until the info file is on the disk: only then may its entry move, so that a crash
// never leaves an entry in the trash without the file that says where it came from.
DosCode SettleInfo(const OpenTrash& trash, InfoFile& file) {
  const bool synced = fsync(file.fd) == 0;
  const int error = errno;
  struct stat info;
  if (fstat(file.fd, &info) == 0) file.time = info.st_mtim.tv_sec;
  close(file.fd);
  file.fd = -1;
  if (synced) return dos::kOk;
  RemoveInfo(trash, file.name);
  return DosCodeFromErrno(error, ErrnoContext::kWrite);
}

// Renames the entry into files/ under its info file's name. 0 or the rename's errno; an entry
// that did not move takes its info file back out.
int MoveBesideInfo(const TrashPlan& plan, const InfoFile& file, DirectorySizes& sizes) {
  const int error = RenameNoReplaceAt(AT_FDCWD, plan.resolved.host.c_str(),
                                      plan.trash->files.get(), file.name.c_str());
  if (error != 0) {
    RemoveInfo(*plan.trash, file.name);
    return error;
  }
  if (S_ISDIR(plan.entry.st_mode) && file.time >= 0) {
    sizes.Add(plan.trash, file.name, file.time, plan.entry.st_dev);
  }
  return 0;
}

DosCode MoveFailure(int error, const std::string& host) {
  if (error == EXDEV) return dos::kNoTrash;
  // The entry holds the trash itself (the home directory's .local, say): no directory goes
  // into one of its own subdirectories.
  if (error == EINVAL) return dos::kAccessDenied;
  return DosCodeForPath(error, host);
}

}  // namespace

// Info files written and on the disk ahead of their entries' moves, by the entry's host path.
// Those whose entries did not move are taken back out of the trash when they are let go.
struct PreparedTrash {
  struct Entry {
    std::shared_ptr<const OpenTrash> trash;
    InfoFile file;
    dev_t device = 0;
  };
  std::unordered_map<std::string, Entry> entries;

  PreparedTrash() = default;
  PreparedTrash(const PreparedTrash&) = delete;
  PreparedTrash& operator=(const PreparedTrash&) = delete;
  ~PreparedTrash() {
    for (const auto& [host, entry] : entries) RemoveInfo(*entry.trash, entry.file.name);
  }
};

void HostFileSystem::PrepareTrash(const std::vector<std::string>& paths) {
  if (!preparedTrash_) preparedTrash_ = std::make_shared<PreparedTrash>();
  std::unordered_map<std::string, TrashSite> sites;  // by the entries' directory
  std::vector<std::pair<TrashPlan, InfoFile>> written;
  for (const std::string& path : paths) {
    TrashPlan plan;
    if (LookAtEntry(state_, path, plan) != dos::kOk ||
        preparedTrash_->entries.count(plan.resolved.host) != 0) {
      continue;  // its move finds out on its own and reports what it finds
    }
    const std::string directory = ParentOf(plan.resolved.host);
    auto site = sites.find(directory);
    if (site == sites.end()) site = sites.emplace(directory, FindTrash(plan)).first;
    if (!site->second.trash) continue;
    UseTrash(site->second, plan);
    int attempt = 0;
    InfoFile file;
    if (WriteInfo(plan, attempt, file) != dos::kOk) continue;
    written.emplace_back(std::move(plan), std::move(file));
  }
  // Their writing starts at once for all of them; then each waits for its own, side by side
  // on a few threads: the disk takes the writes together and merges the flushes that
  // concurrent waits ask for, so that a batch costs little more than one entry.
  for (auto& [plan, file] : written) sync_file_range(file.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  std::vector<char> settled(written.size(), 0);
  std::atomic<std::size_t> next{0};
  const auto settle = [&written, &settled, &next] {
    for (std::size_t i = next++; i < written.size(); i = next++) {
      settled[i] = SettleInfo(*written[i].first.trash, written[i].second) == dos::kOk;
    }
  };
  std::vector<std::thread> helpers;
  const std::size_t wanted = std::min<std::size_t>(kSettlingHelpers, written.size() / 8);
  for (std::size_t i = 0; i < wanted; ++i) {
    try {
      helpers.emplace_back(settle);
    } catch (const std::system_error&) {
      break;  // fewer helpers: the rest waits here
    }
  }
  settle();
  for (std::thread& helper : helpers) helper.join();
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (settled[i] == 0) continue;
    auto& [plan, file] = written[i];
    preparedTrash_->entries[plan.resolved.host] = {plan.trash, std::move(file),
                                                   plan.entry.st_dev};
  }
}

void HostFileSystem::DiscardPreparedTrash() { preparedTrash_.reset(); }

DirectorySizes& HostFileSystem::Sizes() {
  if (!directorySizes_) directorySizes_ = std::make_shared<DirectorySizes>();
  return *directorySizes_;
}

void HostFileSystem::WaitForDirectorySizes() {
  if (directorySizes_) directorySizes_->Wait();
}

DosCode HostFileSystem::MoveToTrash(std::string_view path) {
  TrashPlan plan;
  if (const DosCode code = LookAtEntry(state_, path, plan)) return code;
  const std::string& host = plan.resolved.host;
  if (preparedTrash_) {
    const auto found = preparedTrash_->entries.find(host);
    if (found != preparedTrash_->entries.end()) {
      PreparedTrash::Entry prepared = std::move(found->second);
      preparedTrash_->entries.erase(found);
      if (prepared.device == plan.entry.st_dev) {
        plan.trash = prepared.trash;
        const int error = MoveBesideInfo(plan, prepared.file, Sizes());
        if (error == 0) return dos::kOk;
        if (error != EEXIST) return MoveFailure(error, host);
      } else {
        RemoveInfo(*prepared.trash, prepared.file.name);  // another entry is there now
      }
      // Its name was taken in files/ meanwhile: the next free one, as any entry.
    }
  }
  const TrashSite site = FindTrash(plan);
  if (!site.trash) return dos::kNoTrash;
  UseTrash(site, plan);
  for (int attempt = 0; attempt < kMostNames; ++attempt) {
    InfoFile file;
    if (const DosCode code = WriteInfo(plan, attempt, file)) return code;
    if (const DosCode code = SettleInfo(*plan.trash, file)) return code;
    const int error = MoveBesideInfo(plan, file, Sizes());
    if (error == 0) return dos::kOk;
    if (error != EEXIST) return MoveFailure(error, host);  // EEXIST: a leftover in files/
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
