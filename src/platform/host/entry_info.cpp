#include "platform/host/entry_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/host/dos_attrib.h"
#include "platform/host/host_time.h"

namespace fenrik {

namespace {

constexpr unsigned kStatxFields = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME;
constexpr std::uint8_t kStoredBits = kAttrHidden | kAttrSystem | kAttrArchive;
constexpr std::size_t kValueMax = 512;

// getxattrat (Linux 6.13) reads relative to the open directory, as statx does; without it
// the value is read by full path, which costs a path walk per entry.
#if defined(__x86_64__) || defined(__aarch64__)
constexpr long kGetxattratCall = 464;
struct XattrArgs {
  std::uint64_t value;
  std::uint32_t size;
  std::uint32_t flags;
};
#endif

ssize_t ReadValueAt(AttributeSource& source, const char* hostName, char* buffer) {
#if defined(__x86_64__) || defined(__aarch64__)
  if (source.relativeCall) {
    XattrArgs args{reinterpret_cast<std::uintptr_t>(buffer), kValueMax, 0};
    const long length =
        syscall(kGetxattratCall, source.directoryFd, hostName, 0, kDosAttribName, &args,
                sizeof args);
    if (length >= 0 || errno != ENOSYS) return length;
    source.relativeCall = false;
  }
#endif
  const std::string path = source.directoryPath == "/" ? "/" + std::string(hostName)
                                                       : source.directoryPath + "/" + hostName;
  return getxattr(path.c_str(), kDosAttribName, buffer, kValueMax);
}

// ownFileSystem: the entry lies on the directory's file system itself (no mount point, not
// reached through a link), so that its refusal speaks for its neighbours too.
std::optional<std::uint32_t> StoredWord(AttributeSource& source, const char* hostName,
                                        bool ownFileSystem) {
  if (!source.supported) return {};
  char buffer[kValueMax];
  const ssize_t length = ReadValueAt(source, hostName, buffer);
  if (length < 0) {
    // ENODATA: no value; EPERM: links and FIFOs cannot carry user attributes; EOPNOTSUPP:
    // the whole file system cannot (ramfs), so the rest of the directory is not asked.
    if (errno == EOPNOTSUPP && ownFileSystem) source.supported = false;
    return {};
  }
  return ParseDosAttrib(std::string_view(buffer, static_cast<std::size_t>(length)));
}

}  // namespace

int DescribeEntry(AttributeSource& source, const char* hostName, bool dotEntry,
                  std::uint64_t parentDevice, SearchResult& result) {
  struct statx info;
  if (statx(source.directoryFd, hostName, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxFields,
            &info) != 0) {
    return errno;
  }
  result.isLink = S_ISLNK(info.stx_mode);
  if (result.isLink) {
    struct statx target;
    if (statx(source.directoryFd, hostName, AT_NO_AUTOMOUNT, kStatxFields, &target) == 0) {
      info = target;  // a dangling link keeps its own data and shows as a file
    }
  }
  const bool directory = S_ISDIR(info.stx_mode);
  const bool mountRoot = (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
                         (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  const std::uint64_t device = makedev(info.stx_dev_major, info.stx_dev_minor);
  result.isMountPoint =
      directory && !dotEntry && !result.isLink && (mountRoot || device != parentDevice);

  std::uint8_t attr = directory ? kAttrDirectory : 0;
  if ((info.stx_mode & S_IWUSR) == 0) attr |= kAttrReadOnly;
  if (!dotEntry && hostName[0] == '.') attr |= kAttrHidden;
  const bool ownFileSystem = !result.isLink && device == parentDevice;
  if (const std::optional<std::uint32_t> word = StoredWord(source, hostName, ownFileSystem)) {
    attr |= static_cast<std::uint8_t>(*word & kStoredBits);
  } else if (!directory) {
    attr |= kAttrArchive;
  }
  result.attr = attr;
  result.size = directory ? 0 : static_cast<std::int64_t>(info.stx_size);
  result.time = PackedFromHostTime(static_cast<std::time_t>(info.stx_mtime.tv_sec));
  return 0;
}

int StoreDosAttributes(const std::string& hostPath, bool isDirectory, std::uint8_t attr) {
  char buffer[kValueMax];
  const ssize_t length = getxattr(hostPath.c_str(), kDosAttribName, buffer, kValueMax);
  // A value larger than any form we know (ERANGE) is there but cannot be parsed: like any
  // other such value it is replaced by the text form below.
  const bool present = length >= 0 || errno == ERANGE;
  const std::string_view existing(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
  const std::optional<std::uint32_t> old = length > 0 ? ParseDosAttrib(existing) : std::nullopt;
  const bool defaultBits = (attr & kStoredBits) == (isDirectory ? 0 : kAttrArchive);
  if (!present && defaultBits) return 0;

  // Bits Windows keeps beyond the DOS six (0x80 "normal" only means "none of them") stay.
  std::uint32_t word = old.value_or(0) & ~std::uint32_t{0xBF};
  word |= attr & (kStoredBits | kAttrReadOnly);
  if (isDirectory) word |= kAttrDirectory;
  const std::string value = UpdateDosAttrib(existing, word);
  if (setxattr(hostPath.c_str(), kDosAttribName, value.data(), value.size(), 0) != 0) {
    if (errno == EOPNOTSUPP || errno == EPERM) return 0;
    return errno;
  }
  return 0;
}

}  // namespace fenrik
