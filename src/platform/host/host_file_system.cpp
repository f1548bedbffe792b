// Construction, drives and their current directories, volume labels and host paths.
#include "platform/host/host_file_system.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/host/atomic_file.h"
#include "platform/host/errno_map.h"
#include "platform/host/ini_file.h"

namespace fenrik {

namespace {

bool AnyDrive(const DriveTable& table) {
  for (const std::string& root : table.roots) {
    if (!root.empty()) return true;
  }
  return false;
}

// A root that is there but is no directory (a file named in Fenrik.INI) is not mapped:
// creating or deleting a name on that drive would act on the file. A root that is missing
// stays mapped, as a disk may be mounted there later; its operations answer 3 meanwhile.
void UnmapRootsThatAreNoDirectory(DriveTable& table) {
  for (std::string& root : table.roots) {
    struct stat info;
    if (!root.empty() && stat(root.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
      root.clear();
    }
  }
}

}  // namespace

HostFileSystem::HostFileSystem(DriveTable table, std::string iniPath,
                               const std::string& hostCurrentDirectory)
    : iniPath_(std::move(iniPath)) {
  tzset();  // once, so that localtime_r never has to look at the zone again
  UnmapRootsThatAreNoDirectory(table);
  umask_ = umask(0);  // there is no call that only reads it
  umask(umask_);
  if (!AnyDrive(table)) table.roots[2] = "/";
  state_.table = std::move(table);
  std::string dosPath;
  if (!HostToDosPath(state_.table, hostCurrentDirectory, dosPath)) {
    for (int drive = 3; drive < 26; ++drive) {
      if (!state_.table.roots[drive].empty()) continue;
      state_.table.roots[drive] = NormalizeHostPath(hostCurrentDirectory);
      break;
    }
  }
  if (HostToDosPath(state_.table, hostCurrentDirectory, dosPath)) {
    state_.currentDrive = DriveIndex(dosPath[0]);
    state_.currentDirectories[state_.currentDrive] = dosPath.substr(3);
  } else {
    // Every letter is taken and none holds the start directory: the current directory is
    // the root of the first mapped drive from C: on (A: and B: last), and the process
    // follows it.
    for (int step = 0; step < 26; ++step) {
      const int drive = (2 + step) % 26;
      if (state_.table.roots[drive].empty()) continue;
      state_.currentDrive = drive;
      break;
    }
  }
  EnterCurrentDirectory();
}

HostFileSystem::~HostFileSystem() {
  for (const auto& [fd, mode] : openFiles_) {
    close(fd);
    ForgetPending(fd, true);
  }
}

std::unique_ptr<HostFileSystem> HostFileSystem::ForStartDirectory(
    const std::string& startDirectory) {
  const std::string iniPath =
      (startDirectory == "/" ? std::string() : startDirectory) + "/Fenrik.INI";
  std::string text;
  DriveTable table;
  if (ReadIniFile(iniPath, text) == 0) table = ParseDriveTable(text);
  return std::make_unique<HostFileSystem>(std::move(table), iniPath, startDirectory);
}

int HostFileSystem::DriveIndexOf(int drive) const {
  const int index = drive == 0 ? state_.currentDrive : drive - 1;
  if (index < 0 || index >= 26 || state_.table.roots[index].empty()) return -1;
  return index;
}

DosCode HostFileSystem::EnterCurrentDirectory() {
  const int drive = state_.currentDrive;
  const std::string host =
      HostPathOf(state_.table, drive, state_.currentDirectories[drive]);
  if (chdir(host.c_str()) == 0) return dos::kOk;
  return DosCodeFromErrno(errno);
}

std::string HostFileSystem::CurrentDirectory() {
  return DosPathOf(state_.currentDrive, state_.currentDirectories[state_.currentDrive]);
}

DosCode HostFileSystem::CurrentDirectoryOf(int drive, std::string& directory) {
  const int index = DriveIndexOf(drive);
  if (index < 0) return dos::kInvalidDrive;
  directory = DosPathOf(index, state_.currentDirectories[index]);
  return dos::kOk;
}

DosCode HostFileSystem::SetCurrentDrive(int drive) {
  const int index = DriveIndexOf(drive);
  if (index < 0) return dos::kInvalidDrive;
  const int previous = state_.currentDrive;
  state_.currentDrive = index;
  if (EnterCurrentDirectory() == dos::kOk) return dos::kOk;
  // Its directory has gone since: the drive's root is the nearest place DOS would know.
  std::string kept = std::move(state_.currentDirectories[index]);
  state_.currentDirectories[index].clear();
  const DosCode code = EnterCurrentDirectory();
  if (code != dos::kOk) {
    state_.currentDirectories[index] = std::move(kept);
    state_.currentDrive = previous;
  }
  return code;
}

DosCode HostFileSystem::ChangeDirectory(std::string_view path) {
  ResolvedPath target;
  if (ResolveDosPath(state_, path, target) != dos::kOk) return dos::kPathNotFound;
  struct stat info;
  if (stat(target.host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return dos::kPathNotFound;
  }
  const bool namesDrive = path.size() >= 2 && path[1] == ':' && DriveIndex(path[0]) >= 0;
  const bool current = namesDrive ? true : target.drive == state_.currentDrive;
  if (!current) {
    if (access(target.host.c_str(), X_OK) != 0) return DosCodeFromErrno(errno);
    state_.currentDirectories[target.drive] = target.belowRoot;
    return dos::kOk;
  }
  if (chdir(target.host.c_str()) != 0) return DosCodeFromErrno(errno);
  state_.currentDrive = target.drive;
  state_.currentDirectories[target.drive] = target.belowRoot;
  return dos::kOk;
}

std::int64_t HostFileSystem::FreeBytes(int drive) {
  const int index = DriveIndexOf(drive);
  if (index < 0) return -1;
  struct statvfs info;
  if (statvfs(state_.table.roots[index].c_str(), &info) != 0) return -1;
  return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

DriveGeometry HostFileSystem::GetDriveGeometry(int drive) {
  DriveGeometry geometry;
  const int index = DriveIndexOf(drive);
  struct statvfs info;
  if (index < 0 || statvfs(state_.table.roots[index].c_str(), &info) != 0) return geometry;
  geometry.bytesPerSector = 512;
  const unsigned long sectors = info.f_frsize / 512;
  geometry.sectorsPerCluster = sectors == 0 ? 1 : static_cast<std::uint32_t>(sectors);
  geometry.totalClusters = info.f_blocks;
  geometry.freeClusters = info.f_bavail;
  return geometry;
}

DosCode HostFileSystem::GetVolumeLabel(int drive, std::string& label) {
  const int index = DriveIndexOf(drive);
  if (index < 0) return dos::kInvalidDrive;
  if (state_.table.labels[index].empty()) return dos::kFileNotFound;
  label = state_.table.labels[index];
  return dos::kOk;
}

DosCode HostFileSystem::SetVolumeLabel(int drive, std::string_view text) {
  const int index = DriveIndexOf(drive);
  if (index < 0) return dos::kInvalidDrive;
  return StoreLabel(index, NormalizeVolumeLabel(text));
}

DosCode HostFileSystem::RemoveVolumeLabel(int drive) {
  const int index = DriveIndexOf(drive);
  if (index < 0) return dos::kInvalidDrive;
  return StoreLabel(index, std::string());
}

DosCode HostFileSystem::StoreLabel(int index, std::string label) {
  if (!iniPath_.empty()) {
    // The file is read again so that whatever else it holds (and edits made meanwhile to
    // other sections) survives; only the label section is ours to write.
    // A file that is no regular file or too large was no label store at start either.
    std::string text;
    const int readError = ReadIniFile(iniPath_, text);
    if (readError == EINVAL || readError == EFBIG) return dos::kAccessDenied;
    if (readError != 0 && readError != ENOENT) return DosCodeFromErrno(readError);
    DriveTable labels = state_.table;
    labels.labels[index] = label;
    // A link planted by another user in a shared directory answers EACCES here: 5.
    if (const int error = ReplaceFileAtomically(iniPath_, WriteDriveLabels(text, labels))) {
      const DosCode code = DosCodeFromErrno(error);
      return code == dos::kFileNotFound ? dos::kAccessDenied : code;
    }
  }
  state_.table.labels[index] = std::move(label);
  return dos::kOk;
}

bool HostFileSystem::HostToDos(std::string_view hostPath, std::string& dosPath) {
  return HostToDosPath(state_.table, hostPath, dosPath);
}

DosCode HostFileSystem::DosToHost(std::string_view dosPath, std::string& hostPath) {
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, dosPath, resolved)) return code;
  hostPath = std::move(resolved.host);
  return dos::kOk;
}

}  // namespace fenrik
