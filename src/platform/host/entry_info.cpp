#include "platform/host/entry_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <optional>

#include "platform/host/dos_attrib.h"
#include "platform/host/host_time.h"
#include "platform/host/relative_calls.h"

namespace fenrik {

namespace {

constexpr unsigned kStatxFields =
    STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_INO | STATX_CTIME;
constexpr std::uint8_t kStoredBits = kAttrHidden | kAttrSystem | kAttrArchive;
constexpr std::size_t kValueMax = 512;

// getxattrat and setxattrat (Linux 6.13) work relative to an open directory, as statx does;
// without them a value goes by full path, which costs a path walk per entry. Where the calls
// are unknown they fail with ENOSYS, as on an older kernel.
#if defined(__x86_64__) || defined(__aarch64__)
constexpr long kGetxattratCall = 464;
constexpr long kSetxattratCall = 463;
struct XattrArgs {
  std::uint64_t value;
  std::uint32_t size;
  std::uint32_t flags;
};
#endif

ssize_t GetValueRelative(int directoryFd, const char* name, int flags, char* buffer,
                         std::size_t size) {
#if defined(__x86_64__) || defined(__aarch64__)
  XattrArgs args{reinterpret_cast<std::uintptr_t>(buffer), static_cast<std::uint32_t>(size), 0};
  return syscall(kGetxattratCall, directoryFd, name, flags, kDosAttribName, &args, sizeof args);
#else
  errno = ENOSYS;
  return -1;
#endif
}

int SetValueRelative(int directoryFd, const char* name, int flags, const std::string& value) {
#if defined(__x86_64__) || defined(__aarch64__)
  XattrArgs args{reinterpret_cast<std::uintptr_t>(value.data()),
                 static_cast<std::uint32_t>(value.size()), 0};
  const long done =
      syscall(kSetxattratCall, directoryFd, name, flags, kDosAttribName, &args, sizeof args);
  return done == 0 ? 0 : -1;
#else
  errno = ENOSYS;
  return -1;
#endif
}

// Whether getxattrat and setxattrat cannot be had, learned from the first answer that shows
// it: a property of the kernel and of the sandbox the process runs in, the same for every
// caller.
std::atomic<bool> relativeCallsMissing{false};

// The value of the entry hostName of the source's directory or, when target is a
// descriptor (O_PATH), of the file it stands for: the kernel reads an O_PATH descriptor's
// values only through its name in /proc.
ssize_t ReadValueAt(AttributeSource& source, const char* hostName, int target, char* buffer,
                    std::size_t size) {
  if (target >= 0) {
    char path[40];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", target);
    return getxattr(path, kDosAttribName, buffer, size);
  }
  const auto byPath = [&] {
    std::string path = hostName[0] == '/'             ? std::string(hostName)
                       : source.directoryPath == "/" ? "/" + std::string(hostName)
                                                     : source.directoryPath + "/" + hostName;
    // An entry of a directory near the path limit may lie beyond it: it is reached through
    // the open directory's name in /proc, which is short.
    if (path.size() >= PATH_MAX) {
      path = "/proc/self/fd/" + std::to_string(source.directoryFd) + "/" + hostName;
    }
    return getxattr(path.c_str(), kDosAttribName, buffer, size);
  };
  if (!source.relativeCall) return byPath();
  const ssize_t length = RelativeOrByPath(relativeCallsMissing,
      [&] { return GetValueRelative(source.directoryFd, hostName, 0, buffer, size); }, byPath);
  if (relativeCallsMissing.load(std::memory_order_relaxed)) {
    const int error = errno;
    source.relativeCall = false;
    errno = error;
  }
  return length;
}

// The kernel clears a buffer of the size asked for on every read. The text form and Samba's
// blobs take well under this, so a listing asks for this much first and reads a longer value
// again in full.
constexpr std::size_t kFirstRead = 128;

// ownFileSystem: the entry lies on the directory's file system itself (no mount point, not
// reached through a link), so that its refusal speaks for its neighbours too. settled: the
// answer holds as long as the entry does not change (false after a passing failure such as
// ENOMEM, which must not be remembered). target: as for ReadValueAt.
std::optional<std::uint32_t> StoredWord(AttributeSource& source, const char* hostName,
                                        int target, bool ownFileSystem, bool& settled) {
  settled = false;
  if (!source.supported) return {};
  char buffer[kValueMax];
  ssize_t length = 0;
  if (source.lastHadValue) {
    length = ReadValueAt(source, hostName, target, buffer, kFirstRead);
  } else {
    // Most entries carry no value, and a read into a buffer costs the kernel a cleared
    // allocation of its size even then: after an entry without one, the next is first asked
    // only how long its value is.
    length = ReadValueAt(source, hostName, target, nullptr, 0);
    if (length > 0) {
      length = ReadValueAt(source, hostName, target, buffer,
                           std::min(static_cast<std::size_t>(length), kValueMax));
    }
  }
  if (length < 0 && errno == ERANGE) {
    length = ReadValueAt(source, hostName, target, buffer, kValueMax);
  }
  source.lastHadValue = length >= 0;
  if (length < 0) {
    // ENODATA: no value; EPERM: links and FIFOs cannot carry user attributes; EOPNOTSUPP:
    // the whole file system cannot (ramfs), so the rest of the directory is not asked.
    if (errno == EOPNOTSUPP && ownFileSystem) source.supported = false;
    settled = errno == ENODATA || errno == EPERM || errno == ERANGE;
    return {};
  }
  settled = true;
  return ParseDosAttrib(std::string_view(buffer, static_cast<std::size_t>(length)));
}

// A descriptor of the file the link hostName leads to, while that is the file info
// describes (device, inode and ctime); -1 when the link leads elsewhere by now.
int OpenLookedAtTarget(const AttributeSource& source, const char* hostName,
                       const struct statx& info) {
  const int fd = openat(source.directoryFd, hostName, O_PATH | O_CLOEXEC);
  if (fd < 0) return -1;
  struct statx now;
  if (statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_CTIME, &now) == 0 &&
      now.stx_dev_major == info.stx_dev_major && now.stx_dev_minor == info.stx_dev_minor &&
      now.stx_ino == info.stx_ino && now.stx_ctime.tv_sec == info.stx_ctime.tv_sec &&
      now.stx_ctime.tv_nsec == info.stx_ctime.tv_nsec) {
    return fd;
  }
  close(fd);
  return -1;
}

static_assert(sizeof(KnownWord) == 16, "a listing keeps one per entry");
static_assert(StoredDosValue::kCapacity == kValueMax, "a value read once is stored over as read");
constexpr std::uint32_t kValueStored = 0x1;
constexpr std::uint32_t kKeptHidden = 0x2, kKeptSystem = 0x4, kKeptArchive = 0x8;

// The stored word of the entry described by info, from what an earlier search knew when its
// ctime still vouches for it, else read now; learned gets what may be kept. Kept is only what
// the ctime can vouch for: the value of an entry on the directory's own file system whose
// ctime lay well before the search began. A link may lead to another file between the look
// at its target and a read through it: what is kept of a link is read from the file the
// look saw, through a descriptor of it.
std::optional<std::uint32_t> CurrentWord(AttributeSource& source, const char* hostName,
                                         const struct statx& info, bool isLink,
                                         bool sameDevice, KnownWord* learned) {
  const bool keepable = sameDevice && (info.stx_mask & (STATX_INO | STATX_CTIME)) ==
                                          (STATX_INO | STATX_CTIME);
  const std::int64_t seconds = info.stx_ctime.tv_sec;
  const std::uint32_t nanoseconds = info.stx_ctime.tv_nsec;
  if (keepable && source.supported && source.known != nullptr) {
    const KnownWord* known = source.known->Find(info.stx_ino, source.position);
    if (known != nullptr && known->SameChange(seconds, nanoseconds)) {
      if (learned != nullptr) *learned = *known;
      return known->Word();
    }
  }
  const bool ownFileSystem = !isLink && sameDevice;
  const bool wasSupported = source.supported;
  const bool wanted =
      learned != nullptr && keepable && wasSupported && seconds < source.trustedBefore;
  // Only regular files and directories can carry user attributes; for every other kind the
  // kernel answers "none" without looking, so the read is left out (a listing of /dev would
  // pay a path walk per device for it). A dangling link shows as itself and is read through
  // as before: what it leads to may appear at any moment.
  if ((info.stx_mask & STATX_TYPE) != 0 && !S_ISREG(info.stx_mode) && !S_ISDIR(info.stx_mode) &&
      !S_ISLNK(info.stx_mode)) {
    if (wanted) {
      *learned = KnownWord::Make(info.stx_ino, seconds, nanoseconds, std::nullopt)
                     .value_or(KnownWord{});
    }
    return {};
  }
  const int target = wanted && isLink ? OpenLookedAtTarget(source, hostName, info) : -1;
  bool settled = false;
  std::optional<std::uint32_t> word = StoredWord(source, hostName, target, ownFileSystem, settled);
  const bool exact = !isLink || (target >= 0 && settled);
  if (target >= 0) {
    close(target);
    // Without /proc a descriptor cannot be read by path: then through the link itself.
    if (!settled) word = StoredWord(source, hostName, -1, ownFileSystem, settled);
  }
  if (wanted && exact && source.supported && settled) {
    *learned = KnownWord::Make(info.stx_ino, seconds, nanoseconds, word).value_or(KnownWord{});
  }
  return word;
}

}  // namespace

std::optional<KnownWord> KnownWord::Make(std::uint64_t inode, std::int64_t seconds,
                                         std::uint32_t nanoseconds,
                                         std::optional<std::uint32_t> word) {
  if (inode == 0 || seconds < 0 || seconds > 0xFFFFFFFFLL || nanoseconds >= 1000000000) {
    return {};
  }
  std::uint32_t value = 0;
  if (word) {
    value = kValueStored;
    if ((*word & kAttrHidden) != 0) value |= kKeptHidden;
    if ((*word & kAttrSystem) != 0) value |= kKeptSystem;
    if ((*word & kAttrArchive) != 0) value |= kKeptArchive;
  }
  return KnownWord{inode, static_cast<std::uint32_t>(seconds), (nanoseconds / 4) << 4 | value};
}

bool KnownWord::SameChange(std::int64_t seconds, std::uint32_t nanoseconds) const {
  return seconds == changeSeconds && (nanoseconds / 4) == (changeFraction >> 4);
}

std::optional<std::uint32_t> KnownWord::Word() const {
  if ((changeFraction & kValueStored) == 0) return {};
  std::uint32_t word = 0;
  if ((changeFraction & kKeptHidden) != 0) word |= kAttrHidden;
  if ((changeFraction & kKeptSystem) != 0) word |= kAttrSystem;
  if ((changeFraction & kKeptArchive) != 0) word |= kAttrArchive;
  return word;
}


std::shared_ptr<const KnownWords> KnownWordsCache::Get(std::uint64_t device,
                                                       std::uint64_t inode) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Directory& directory : directories_) {
    if (directory.device == device && directory.inode == inode) return directory.words;
  }
  return nullptr;
}

void KnownWordsCache::Put(std::uint64_t device, std::uint64_t inode,
                          std::shared_ptr<const KnownWords> words) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(directories_, [&](const Directory& directory) {
    return directory.device == device && directory.inode == inode;
  });
  if (directories_.size() == kDirectories) directories_.erase(directories_.begin());
  directories_.push_back({device, inode, std::move(words)});
}

KnownWords::Clocks KnownWords::Clocks::Now() {
  const auto nanoseconds = [](clockid_t clock) {
    struct timespec now;
    clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  };
  return {nanoseconds(CLOCK_REALTIME), nanoseconds(CLOCK_BOOTTIME)};
}

bool KnownWords::ClockSetBackSince(const Clocks& now) const {
  // The real-time clock should have gone on as far as the boot clock. Adjustments that
  // only slow it down stay within 0.05 % of the time passed (and a second for a wake-up
  // from suspend): no step back that could reach a ctime kept (2 s before the reading).
  const std::int64_t passed = now.boot - readAt_.boot;
  return now.real < readAt_.real + passed - (passed / 2000 + 1000000000);
}

const KnownWord* KnownWords::Find(std::uint64_t inode, std::size_t position) const {
  constexpr std::size_t kAround = 64;
  if (inode == 0 || words_.empty()) return nullptr;
  const std::size_t from = position > kAround ? position - kAround : 0;
  const std::size_t to = std::min(words_.size(), position + kAround + 1);
  if (position < words_.size() && words_[position].inode == inode) return &words_[position];
  for (std::size_t i = from; i < to; ++i) {
    if (words_[i].inode == inode) return &words_[i];
  }
  return nullptr;
}

std::uint8_t ComposeAttributes(bool directory, bool readOnly, bool dotName,
                               std::optional<std::uint32_t> storedWord) {
  std::uint8_t attr = directory ? kAttrDirectory : 0;
  if (readOnly) attr |= kAttrReadOnly;
  if (dotName) attr |= kAttrHidden;
  if (storedWord) {
    attr |= static_cast<std::uint8_t>(*storedWord & kStoredBits);
  } else if (!directory) {
    attr |= kAttrArchive;
  }
  return attr;
}

EntryId IdOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_ino),
          CompactDevice(static_cast<std::uint32_t>(major(info.st_dev)),
                        static_cast<std::uint32_t>(minor(info.st_dev)))};
}

int DescribeEntry(AttributeSource& source, const char* hostName, bool dotEntry,
                  std::uint64_t parentDevice, SearchResult& result, KnownWord* learned,
                  EntryIdentity* identity) {
  struct statx info;
  if (statx(source.directoryFd, hostName, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxFields,
            &info) != 0) {
    return errno;
  }
  result.isLink = S_ISLNK(info.stx_mode);
  result.isDanglingLink = false;
  if (result.isLink) {
    struct statx target;
    if (statx(source.directoryFd, hostName, AT_NO_AUTOMOUNT, kStatxFields, &target) == 0) {
      info = target;
    } else {
      result.isDanglingLink = true;  // keeps its own data and shows as a file
    }
  }
  const bool directory = S_ISDIR(info.stx_mode);
  const bool mountRoot = (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
                         (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  const std::uint64_t device = makedev(info.stx_dev_major, info.stx_dev_minor);
  if (identity != nullptr) *identity = {device, info.stx_ino};
  result.id = {info.stx_ino, CompactDevice(info.stx_dev_major, info.stx_dev_minor)};
  result.isMountPoint =
      directory && !dotEntry && !result.isLink && (mountRoot || device != parentDevice);
  result.isSpecial = !directory && !S_ISREG(info.stx_mode) && !S_ISLNK(info.stx_mode);

  if (learned != nullptr) learned->inode = 0;
  result.attr = ComposeAttributes(
      directory, (info.stx_mode & S_IWUSR) == 0, !dotEntry && hostName[0] == '.',
      CurrentWord(source, hostName, info, result.isLink, device == parentDevice, learned));
  result.size = directory ? 0 : static_cast<std::int64_t>(info.stx_size);
  if (!source.timeWanted) return 0;
  const std::int64_t modified = info.stx_mtime.tv_sec;
  if (source.packedTimes.empty()) source.packedTimes.resize(AttributeSource::kPackedTimes);
  AttributeSource::PackedTime& slot =
      source.packedTimes[static_cast<std::uint64_t>(modified) % AttributeSource::kPackedTimes];
  if (slot.seconds != modified || modified < 0) {
    slot = {modified, PackedFromHostTime(static_cast<std::time_t>(modified))};
  }
  result.time = slot.packed;
  return 0;
}

namespace {

// The store of StoreDosAttributes over any way of reading and writing the value: by path, or
// through an open file.
template <typename Get, typename Set>
int StoreDosAttributesWith(bool isDirectory, std::uint8_t attr, Get get, Set set) {
  char buffer[kValueMax];
  const ssize_t length = get(buffer);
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
  // What is stored already is not written again: no change of the ctime, and an entry the
  // user may not write keeps the bits it has without a refusal.
  if (length >= 0 && value == existing) return 0;
  if (set(value) != 0) {
    if (errno == EOPNOTSUPP || errno == EPERM) return 0;
    return errno;
  }
  return 0;
}

}  // namespace

std::optional<std::uint32_t> StoredDosValue::Word() const {
  if (length <= 0) return std::nullopt;
  return ParseDosAttrib(std::string_view(value, static_cast<std::size_t>(length)));
}

namespace {

int AtFlags(const ValueAt& at) { return at.link == LinkAtPath::kOwn ? AT_SYMLINK_NOFOLLOW : 0; }

std::string PathOf(const ValueAt& at) {
  if (at.hostPath != nullptr) return *at.hostPath;
  return "/proc/self/fd/" + std::to_string(at.directoryFd) + "/" + at.name;
}

ssize_t GetValue(const ValueAt& at, char* buffer, std::size_t size) {
  return RelativeOrByPath(relativeCallsMissing,
      [&] { return GetValueRelative(at.directoryFd, at.name, AtFlags(at), buffer, size); },
      [&] {
        const std::string path = PathOf(at);
        return at.link == LinkAtPath::kOwn
                   ? lgetxattr(path.c_str(), kDosAttribName, buffer, size)
                   : getxattr(path.c_str(), kDosAttribName, buffer, size);
      });
}

int SetValue(const ValueAt& at, const std::string& value) {
  return static_cast<int>(RelativeOrByPath(relativeCallsMissing,
      [&] { return ssize_t{SetValueRelative(at.directoryFd, at.name, AtFlags(at), value)}; },
      [&] {
        const std::string path = PathOf(at);
        return ssize_t{at.link == LinkAtPath::kOwn
                           ? lsetxattr(path.c_str(), kDosAttribName, value.data(),
                                       value.size(), 0)
                           : setxattr(path.c_str(), kDosAttribName, value.data(),
                                      value.size(), 0)};
      }));
}

}  // namespace

StoredDosValue ReadStoredDosValue(const ValueAt& at) {
  StoredDosValue read;
  read.length = GetValue(at, read.value, sizeof read.value);
  read.error = read.length < 0 ? errno : 0;
  return read;
}

int StoreDosAttributesAfter(const ValueAt& at, bool isDirectory, std::uint8_t attr,
                            const StoredDosValue& before) {
  return StoreDosAttributesWith(
      isDirectory, attr,
      [&](char* buffer) -> ssize_t {
        if (before.length < 0) {
          errno = before.error;
          return -1;
        }
        std::memcpy(buffer, before.value, static_cast<std::size_t>(before.length));
        return before.length;
      },
      [&](const std::string& value) { return SetValue(at, value); });
}

int StoreDosAttributes(const ValueAt& at, bool isDirectory, std::uint8_t attr) {
  return StoreDosAttributesWith(
      isDirectory, attr, [&](char* buffer) { return GetValue(at, buffer, kValueMax); },
      [&](const std::string& value) { return SetValue(at, value); });
}

int StoreDosAttributesOf(int fd, bool isDirectory, std::uint8_t attr, StoredValue stored) {
  return StoreDosAttributesWith(
      isDirectory, attr,
      [&](char* buffer) -> ssize_t {
        if (stored == StoredValue::kNone) {
          errno = ENODATA;
          return -1;
        }
        return fgetxattr(fd, kDosAttribName, buffer, kValueMax);
      },
      [&](const std::string& value) {
        return fsetxattr(fd, kDosAttribName, value.data(), value.size(), 0);
      });
}

}  // namespace fenrik
