// Attributes, rename, delete, directories and links.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/entry_info.h"
#include "platform/host/host_copy.h"
#include "platform/host/errno_map.h"
#include "platform/host/host_file_system.h"
#include "platform/host/no_replace_rename.h"

namespace fenrik {

namespace {

std::string ParentOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.find_last_of('/');
  return slash == 0 || slash == std::string::npos ? "/" : hostPath.substr(0, slash);
}

// The DOS view of one resolved path, as a search for it would show it. Returns an errno.
int DescribePath(const ResolvedPath& path, SearchResult& result) {
  struct stat parent;
  const std::uint64_t device =
      stat(ParentOf(path.host).c_str(), &parent) == 0 ? parent.st_dev : 0;
  AttributeSource source;
  source.directoryFd = AT_FDCWD;
  const int error = DescribeEntry(source, path.host.c_str(), false, device, result);
  if (error == 0 && !path.lastName.empty() && path.lastName[0] == '.') {
    result.attr |= kAttrHidden;
  }
  return error;
}

bool HasDirectoryPart(std::string_view path) {
  return path.find_first_of("\\/:") != std::string_view::npos;
}

}  // namespace

DosCode HostFileSystem::GetAttributes(std::string_view path, std::uint8_t& attr) {
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  SearchResult entry;
  if (const int error = DescribePath(resolved, entry)) return DosCodeForPath(error, resolved.host);
  attr = entry.attr;
  return dos::kOk;
}

DosCode HostFileSystem::SetAttributes(std::string_view path, std::uint8_t attr) {
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  const std::string& host = resolved.host;
  struct stat info;
  if (stat(host.c_str(), &info) != 0) return DosCodeForPath(errno, host);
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
  // The kernel lets only those write a user extended attribute who may write the entry, its
  // owner too: the stored bits go in while the owner may write, so after read-only is
  // cleared and before it is set, and on an entry that stays read-only the owner may write
  // for that moment. A failure leaves the entry as it was.
  const bool isDirectory = S_ISDIR(info.st_mode);
  const mode_t whileStoring = readOnly && wanted != mode ? wanted : mode;
  if (whileStoring != mode && chmod(host.c_str(), whileStoring) != 0) {
    return DosCodeFromErrno(errno);
  }
  int error = StoreDosAttributes(host, isDirectory, attr);
  if (error == EACCES && whileStoring == mode && readOnly) {
    if (chmod(host.c_str(), mode | S_IWUSR) == 0) {
      error = StoreDosAttributes(host, isDirectory, attr);
      chmod(host.c_str(), mode);
    }
  }
  if (error != 0) {
    if (whileStoring != mode) chmod(host.c_str(), mode);
    return DosCodeFromErrno(error);
  }
  if (wanted != whileStoring && chmod(host.c_str(), wanted) != 0) return DosCodeFromErrno(errno);
  return dos::kOk;
}

DosCode HostFileSystem::Rename(std::string_view oldPath, std::string_view newPath) {
  ResolvedPath from, to;
  if (const DosCode code = ResolveDosPath(state_, oldPath, from)) return code;
  if (HasDirectoryPart(newPath)) {
    if (const DosCode code = ResolveDosPath(state_, newPath, to)) return code;
  } else {
    // A bare name stays in the old directory.
    const std::string_view directory = oldPath.substr(0, oldPath.find_last_of("\\/:") + 1);
    const std::string joined = std::string(directory) + std::string(newPath);
    if (const DosCode code = ResolveDosPath(state_, joined, to)) return code;
  }
  // The source is looked at only when the rename cannot say enough: a move of many files
  // costs one call per file.
  const auto sourceCode = [&from]() -> DosCode {
    struct stat info;
    return lstat(from.host.c_str(), &info) == 0 ? dos::kOk : DosCodeForPath(errno, from.host);
  };
  if (from.lastName.empty() || to.lastName.empty()) {  // a root is no entry to move
    const DosCode code = sourceCode();
    return code != dos::kOk ? code : dos::kAccessDenied;
  }
  const bool intoItself = to.host.compare(0, from.host.size() + 1, from.host + "/") == 0;
  if (intoItself) {
    const DosCode code = sourceCode();
    return code != dos::kOk ? code : dos::kAccessDenied;
  }
  const int error = RenameNoReplace(from.host, to.host);
  if (error == 0) return dos::kOk;
  if (error == EINVAL) return dos::kAccessDenied;  // a directory into itself
  if (error == ENOENT || error == ENOTDIR) {
    // The source or the target's directory is missing: the source tells which.
    if (const DosCode code = sourceCode()) return code;
  }
  return DosCodeFromErrno(error, ErrnoContext::kDirectory);
}

DosCode HostFileSystem::DeleteFile(std::string_view path) {
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  if (const DosCode code = RefuseDriveRoot(resolved)) return code;
  struct stat info;
  if (lstat(resolved.host.c_str(), &info) != 0) return DosCodeForPath(errno, resolved.host);
  if (!S_ISLNK(info.st_mode)) {
    // Root ignores permission bits; the read-only attribute still protects the file.
    if (S_ISDIR(info.st_mode) || (info.st_mode & S_IWUSR) == 0) return dos::kAccessDenied;
  }
  if (unlink(resolved.host.c_str()) != 0) return DosCodeForPath(errno, resolved.host);
  return dos::kOk;
}

DosCode HostFileSystem::CreateDirectory(std::string_view path) {
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  if (resolved.lastName.empty()) return dos::kAccessDenied;  // the root exists
  if (mkdir(resolved.host.c_str(), 0777) != 0) {
    return DosCodeFromErrno(errno, ErrnoContext::kDirectory);
  }
  return dos::kOk;
}

DosCode HostFileSystem::RemoveDirectory(std::string_view path) {
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, path, resolved)) return code;
  struct stat info;
  if (lstat(resolved.host.c_str(), &info) != 0) {
    return DosCodeFromErrno(errno, ErrnoContext::kDirectory);
  }
  if (S_ISLNK(info.st_mode)) {
    return unlink(resolved.host.c_str()) == 0 ? dos::kOk : DosCodeFromErrno(errno);
  }
  if (!S_ISDIR(info.st_mode) || resolved.lastName.empty()) return dos::kAccessDenied;
  if (resolved.belowRoot == state_.currentDirectories[resolved.drive]) {
    return dos::kCurrentDirectory;
  }
  if (rmdir(resolved.host.c_str()) != 0) return DosCodeFromErrno(errno);
  return dos::kOk;
}

DosCode HostFileSystem::CopyLink(std::string_view source, std::string_view target,
                                 Replace replace) {
  ResolvedPath from, to;
  if (const DosCode code = ResolveDosPath(state_, source, from)) return code;
  if (const DosCode code = ResolveDosPath(state_, target, to)) return code;
  if (const DosCode code = RefuseDriveRoot(to)) return code;
  std::string text(kHostPathMax + 1, '\0');
  const ssize_t length = readlink(from.host.c_str(), text.data(), text.size());
  if (length < 0) return errno == EINVAL ? dos::kAccessDenied : DosCodeForPath(errno, from.host);
  text.resize(static_cast<std::size_t>(length));
  const int error = replace == Replace::kExisting ? PutLinkOver(text, to.host)
                    : symlink(text.c_str(), to.host.c_str()) == 0 ? 0
                                                                   : errno;
  if (error == EISDIR) return dos::kAccessDenied;
  return DosCodeFromErrno(error, ErrnoContext::kDirectory);
}

}  // namespace fenrik
