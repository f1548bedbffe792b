// One entry's DOS view (attribute byte, packed date, size, link and mount flags) from the
// host's statx and user.DOSATTRIB, and the writing of user.DOSATTRIB. Shared by the search
// and the attribute operations so that both always agree.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace fenrik {

// The stored DOS attributes of one directory's entries as an earlier search read them, by
// inode, each with the change time that vouches for it: setting or removing an extended
// attribute changes the inode's ctime, so while the ctime is the same, so is the value, and
// a search need not read it again (one kernel path lookup per entry less, the half of what
// a listing costs). Only values whose ctime lay well before the reading are kept, so that a
// change in the same clock tick as the reading cannot hide behind an equal ctime, and only
// where nothing else can: on the disk file systems of this kernel (whose ctimes come from
// this machine's clock), a link's as the value of the very file it led to, read relative to
// the open directory or by a path that still leads to it. A clock set back since the reading
// could give a later change the ctime of an earlier one: then nothing kept is taken.
// 16 bytes, as a listing keeps one per entry: the inode, the ctime (seconds, and the
// nanoseconds to 4 ns; a change comes seconds after a kept value's ctime anyway), and of the
// stored value only what an entry shows of it (hidden, system, archive) and whether there is
// one. inode 0 means nothing is kept.
struct KnownWord {
  std::uint64_t inode = 0;
  std::uint32_t changeSeconds = 0;
  std::uint32_t changeFraction = 0;  // bits 4-31: nanoseconds / 4; bits 0-3: the value

  // Nothing when the ctime lies outside what the fields hold (before 1970, after 2105).
  static std::optional<KnownWord> Make(std::uint64_t inode, std::int64_t seconds,
                                       std::uint32_t nanoseconds,
                                       std::optional<std::uint32_t> word);
  bool SameChange(std::int64_t seconds, std::uint32_t nanoseconds) const;
  // The stored word as far as it is kept (its hidden, system and archive bits), or nothing.
  std::optional<std::uint32_t> Word() const;
};

// One per entry in the order the directory gave them, which stays the same from listing to
// listing while the directory does not change, so an entry is found at its own position or
// near it (a few names created or removed meanwhile) without an index to keep.
class KnownWords {
 public:
  // The clocks (CLOCK_REALTIME and CLOCK_BOOTTIME, nanoseconds) when the values were read.
  struct Clocks {
    std::int64_t real = 0;
    std::int64_t boot = 0;
    static Clocks Now();
  };
  explicit KnownWords(Clocks readAt) : readAt_(readAt) {}
  // Whether the real-time clock was set back since the reading, so that a change made
  // since may carry the ctime of one before it (a clock that is only slowed down never
  // gives a ctime twice).
  bool ClockSetBackSince(const Clocks& now) const;

  // The next entry's; inode 0 where nothing is kept, so that positions stay aligned.
  void Add(const KnownWord& known) { words_.push_back(known); }
  // Done adding: gives back the room the list did not need.
  void Seal() { words_.shrink_to_fit(); }
  // The entry of inode, looked for at position and a little around it; null when not there.
  const KnownWord* Find(std::uint64_t inode, std::size_t position) const;
  std::size_t Size() const { return words_.size(); }

 private:
  Clocks readAt_;
  std::vector<KnownWord> words_;
};

// The KnownWords of the last few directories listed in full (the two panes' and a walk's),
// by the directory's device and inode. Searches that run on several threads at once (the
// whole-drive count) share it, so it locks.
class KnownWordsCache {
 public:
  std::shared_ptr<const KnownWords> Get(std::uint64_t device, std::uint64_t inode) const;
  void Put(std::uint64_t device, std::uint64_t inode, std::shared_ptr<const KnownWords> words);

 private:
  static constexpr std::size_t kDirectories = 4;
  struct Directory {
    std::uint64_t device;
    std::uint64_t inode;
    std::shared_ptr<const KnownWords> words;
  };
  mutable std::mutex mutex_;
  std::vector<Directory> directories_;  // the most recent last
};

// Where the stored attributes of entries in one directory are read. The first refusal of
// the directory's own file system (no user extended attributes there) turns reading off for
// the rest of the directory: one failed call instead of one per entry. A mount point or a
// link that refuses speaks only for itself.
struct AttributeSource {
  int directoryFd = -1;
  std::string directoryPath;  // host path of the directory, for the path-based fallback
  bool supported = true;
  bool relativeCall = true;  // false once the kernel turned out to lack getxattrat
  const KnownWords* known = nullptr;  // of an earlier search of this directory, or none
  std::int64_t trustedBefore = 0;     // a ctime (seconds) before this may vouch for a value
  std::size_t position = 0;           // of the entry described next, in the listing
  bool timeWanted = true;  // false: the caller needs no date (result.time is left alone)
  bool lastHadValue = false;  // the entry looked at last had stored DOS attributes
  // Modification times already converted, by their seconds: entries made together share
  // them, and the conversion (localtime_r, under a lock the threads share) is dear. Room for
  // a few hundred: the files of a system directory such as /usr/bin carry fewer than 200
  // different times, those of one package the same. Made with the first date converted: a
  // look at one entry that wants none (an attribute read) does not pay for clearing them.
  struct PackedTime {
    std::int64_t seconds = -1;
    std::uint32_t packed = 0;
  };
  static constexpr std::size_t kPackedTimes = 256;
  std::vector<PackedTime> packedTimes;
};

// Fills attr, time (where source.timeWanted), size, isLink, isMountPoint and isSpecial of
// result for the entry hostName of the source's directory. dotEntry: "." or "..", never
// hidden and never a mount point.
// parentDevice: the st_dev of the directory (a directory entry on another device is a mount
// point). learned, when given, receives what a later search may take from source.known
// (learned->inode 0: nothing to keep). Returns 0 or the errno of the failed statx.
// identity, when given, receives the device and inode of what the entry shows (a link's:
// those of its target).
// The device of an EntryId: the kernel's own 32-bit numbering (12 bits of major, 20 of
// minor), so it holds every device there is.
inline std::uint32_t CompactDevice(std::uint32_t major, std::uint32_t minor) {
  return (major << 20) | (minor & 0xFFFFF);
}
// The EntryId of what a stat shows.
EntryId IdOf(const struct stat& info);

struct EntryIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};
int DescribeEntry(AttributeSource& source, const char* hostName, bool dotEntry,
                  std::uint64_t parentDevice, SearchResult& result,
                  KnownWord* learned = nullptr, EntryIdentity* identity = nullptr);

// Whether a link at a host path stands for its target (the value is its target's) or for
// itself (a link keeps no value: reading finds none, writing is refused and keeps nothing).
enum class LinkAtPath { kFollow, kOwn };

// Where the stored value of one entry is read and written: name relative to the open
// directory directoryFd (AT_FDCWD: name is a whole host path), a link followed or not. The
// kernel is asked relative to the descriptor (getxattrat, setxattrat: one lookup of one
// name); one without those calls gets a path: hostPath, or, when that is null, the open
// directory's name in /proc and name.
struct ValueAt {
  int directoryFd = -1;
  const char* name = nullptr;
  const std::string* hostPath = nullptr;
  LinkAtPath link = LinkAtPath::kFollow;
};

// Stores hidden, system and archive of attr for the entry at (a link: its target, unless
// at.link is kOwn). Nothing is written when the entry has no stored value and attr is what
// no value means; a file system without user extended attributes keeps nothing and that is
// no error. Returns 0 or an errno.
int StoreDosAttributes(const ValueAt& at, bool isDirectory, std::uint8_t attr);

// The attribute byte an entry shows: directory from its type, read-only from the owner's
// missing write permission, hidden from a leading '.' of its name or from the stored word,
// system and archive from the stored word; without a stored word a file shows archive.
std::uint8_t ComposeAttributes(bool directory, bool readOnly, bool dotName,
                               std::optional<std::uint32_t> storedWord);

// One read of the user.DOSATTRIB of the entry at.
struct StoredDosValue {
  static constexpr std::size_t kCapacity = 512;
  long length = -1;     // bytes in value; -1 when the read failed
  int error = 0;        // the errno of a failed read (ENODATA: there is none)
  char value[kCapacity];
  // The word it holds when it is there in a form that can be parsed.
  std::optional<std::uint32_t> Word() const;
};
StoredDosValue ReadStoredDosValue(const ValueAt& at);

// StoreDosAttributes for an entry whose stored value was just read as before.
int StoreDosAttributesAfter(const ValueAt& at, bool isDirectory, std::uint8_t attr,
                            const StoredDosValue& before);

// Whether the file may already hold a stored value (kNone: a file just made, which cannot;
// the value is then not read first).
enum class StoredValue { kUnknown, kNone };

// StoreDosAttributes for an open file.
int StoreDosAttributesOf(int fd, bool isDirectory, std::uint8_t attr, StoredValue stored);

}  // namespace fenrik
