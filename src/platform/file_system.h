// The file system as the program sees it: DOS paths ("C:\DIR\NAME.TXT"), DOS attribute
// bytes, packed DOS dates and DOS error codes. Every command, the panes and the start-up
// talk to the disk only through this interface; src/platform/host/ maps it onto Linux and
// tests/support/faulty_file_system.h wraps any implementation to fail chosen calls.
//
// Conventions that hold for every operation below:
// - The result is a DOS code (std::uint16_t, see DosCode), 0 for success. An implementation
//   never throws. Codes other than those listed for an operation can occur (for example 8
//   when memory runs out, 4 when too many files are open, or a platform number above 106
//   that the error report shows as "Fehler-Nummer: N"); callers pass them on unchanged.
// - Paths are UTF-8 in DOS form: an optional drive letter and ':' (either case), then
//   components separated by '\'. A path without a drive letter is on the current drive; one
//   without a leading '\' after the drive is relative to that drive's current directory.
//   "." and ".." components are resolved by the text, never above the drive's root.
//   Components keep their case: the disk is case-sensitive. A host name's characters
//   " * : < > ? \ | appear in a name as U+F000 + their code (U+F05C for '\'), so they
//   cannot be mistaken for a separator or a wildcard; a stand-in that the host name holds
//   itself (and U+F07F) follows the escape U+F07F. Bytes that are not UTF-8 pass through.
// - A path on a drive letter that is not mapped gives 3, as DOS does for a wrong drive part;
//   operations that take a drive number give 15. A path too long for the host (4095 bytes,
//   255 per name) is refused with 3; no path is ever cut. A path holding a NUL byte is
//   refused with 3 before anything is touched (the host would take it as ending there).
// - A drive's root itself ("D:\", "D:") is no file: opening, creating, deleting or copying
//   onto it answers 5 and touches nothing.
// - Outputs are written only on success unless an operation says otherwise.
// - Threads: a file system is used from one thread, with one exception. While nothing else
//   calls it, several threads may run searches at once (FindFirst, and FindNext on the
//   search each got), on paths that begin with a drive letter; the whole-drive count reads
//   directories so. Implementations keep their searches independent of one another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_view.h"

namespace fenrik {

// DOS error codes (and the result codes of file reads and writes) used by the services.
namespace dos {
constexpr std::uint16_t kOk = 0;
constexpr std::uint16_t kInvalidFunction = 1;
constexpr std::uint16_t kFileNotFound = 2;
constexpr std::uint16_t kPathNotFound = 3;
constexpr std::uint16_t kTooManyOpenFiles = 4;
constexpr std::uint16_t kAccessDenied = 5;
constexpr std::uint16_t kInvalidHandle = 6;
constexpr std::uint16_t kNotEnoughMemory = 8;
constexpr std::uint16_t kInvalidDrive = 15;
constexpr std::uint16_t kCurrentDirectory = 16;  // removing a current directory
constexpr std::uint16_t kNotSameDevice = 17;     // rename across drives or file systems
constexpr std::uint16_t kNoMoreFiles = 18;
constexpr std::uint16_t kReadFault = 100;
constexpr std::uint16_t kWriteFault = 101;  // also: disk full, short write
constexpr std::uint16_t kFileNotOpen = 103; // a failed close of a source file
// No DOS code: a move's copy is complete and in place, but its source could not be deleted
// (a read-only file system, a directory that takes no deletions). Both are there.
constexpr std::uint16_t kSourceKept = 200;
// No DOS code: the entry's file system has no trash directory this user may use (none can be
// made, or it lies elsewhere); the entry is where it was.
constexpr std::uint16_t kNoTrash = 201;
// No DOS code: a move's copy is complete and in place, but the source is no longer the file
// that was copied (saved over or written to meanwhile): it stays, with what it holds now.
constexpr std::uint16_t kSourceChanged = 202;
// No DOS code: the user stopped the copy of a file (Abbruch) before its end; nothing of it was
// put in place, and what was at the target is as it was.
constexpr std::uint16_t kCancelled = 203;
}  // namespace dos

using DosCode = std::uint16_t;

// The longest path the host takes, in bytes without the NUL. Every field or prompt that takes
// a path (the panes' path fields, a picked file) accepts this many characters: one cut while
// typed would name another directory, and a longer one the layer refuses with 3 anyway.
constexpr std::size_t kMaxPathLength = 4095;

// DOS attribute bits.
constexpr std::uint8_t kAttrReadOnly = 0x01;
constexpr std::uint8_t kAttrHidden = 0x02;
constexpr std::uint8_t kAttrSystem = 0x04;
constexpr std::uint8_t kAttrVolumeLabel = 0x08;
constexpr std::uint8_t kAttrDirectory = 0x10;
constexpr std::uint8_t kAttrArchive = 0x20;
constexpr std::uint8_t kAttrAll = 0x3F;  // the search mask that finds every entry

// Which entry a search looked at: the inode and the device (numbered as the kernel does,
// major << 20 | minor) of what the entry shows, a link's of what it leads to. Tells an entry
// from another put in its place under the same name. inode 0: not known.
struct EntryId {
  std::uint64_t inode = 0;
  std::uint32_t device = 0;

  bool Known() const { return inode != 0; }
  bool operator==(const EntryId&) const = default;
};

// One directory entry as a search delivers it.
struct SearchResult {
  std::string name;          // the name only (no path), UTF-8 in DOS form, full length and case
  std::uint8_t attr = 0;     // DOS attribute byte; never has 0x08 except for a label entry
  std::uint32_t time = 0;    // packed DOS date and time of the last change (util/dos_date.h)
  std::int64_t size = 0;     // bytes; 0 for directories
  bool isLink = false;       // a symbolic link; attr, time and size are those of its target
                             // (a dangling link: of the link itself, as a file)
  bool isDanglingLink = false;  // a symbolic link whose target cannot be reached
  bool isMountPoint = false; // a directory on another file system than its parent
  bool isSpecial = false;    // a FIFO, socket or device (never opened); attr as a file's
  // Where the search looked the entry up (always for directories and links; for a plain file
  // when its attributes were asked for); otherwise not known.
  EntryId id{};
};

// A directory held open by FileSystem::HoldDirectory, until this is destroyed.
class DirectoryHold {
 public:
  virtual ~DirectoryHold() = default;
};

// The rest of a directory search started by FileSystem::FindFirst.
class DirectorySearch {
 public:
  virtual ~DirectorySearch() = default;

  // The next matching entry into result. 18 when there are no more (result unchanged); any
  // other code is a failure that also ends the search. After a non-zero code every further
  // call answers 18.
  virtual DosCode FindNext(SearchResult& result) = 0;
};

enum class OpenMode {
  kRead,       // the file must exist
  kReadWrite,  // the file must exist; position 0
  kCreate,     // create, or truncate an existing file to 0 bytes; opened for writing
  kCreateNew,  // create a file that does not exist yet; any entry of that name (a dangling
               // link too) gives 5 and is left as it is; opened for writing
};

// An open file. Values are chosen by the implementation; kNoFile is never a valid one.
using FileHandle = std::int32_t;
constexpr FileHandle kNoFile = -1;

// The answer of DOS function 36h, widened: a drive of several terabytes has more clusters
// than 16 bits hold. For an unmapped drive sectorsPerCluster is kInvalidGeometry and every
// other field 0. A file system that reports no blocks (ramfs) gives 0 clusters, never a
// division by zero.
constexpr std::uint32_t kInvalidGeometry = 0xFFFF;
struct DriveGeometry {
  std::uint32_t sectorsPerCluster = kInvalidGeometry;
  std::uint64_t freeClusters = 0;
  std::uint32_t bytesPerSector = 0;
  std::uint64_t totalClusters = 0;
};

// Whether putting an entry at a target may replace what is there.
enum class Replace {
  kNever,     // an entry of that name (a dangling link too) gives 5 and stays as it is
  kExisting,  // a file or link there is replaced in one step; a directory never is
};

// The date a copied link gets (FileSystem::CopyLink).
enum class LinkDate { kNow, kSource };

// Told between the pieces of one file's copy, on the thread that copies, how far it has come:
// done of total bytes (the source's size as the copy began; a hole skipped counts as done).
// It is not told before the first piece nor once everything is copied. Answering false stops
// the copy there (dos::kCancelled). A piece is at most 8 MiB.
using CopyBytesHook = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// One file to copy as a whole (FileSystem::CopyWholeFile).
struct FileCopyJob {
  std::string source;  // DOS paths
  std::string target;
  Replace replace = Replace::kNever;  // what may happen to an entry at target
  std::uint8_t attr = 0;              // read-only, hidden, system and archive of the copy
  std::optional<std::uint32_t> time;  // packed DOS date and time; none: the present moment
  bool deleteSource = false;          // a move: the source goes once the target is in place
  bool clearSourceReadOnly = false;   // its read-only bit is cleared before that
  // The source's directory as the walk that found the source read it (ShareDirectory): the
  // source is opened relative to it and never through a link, on whatever thread the copy
  // runs. None: it is reached by its path.
  std::shared_ptr<const DirectoryHold> sourceDirectory;
  // The target's directory as the walk entered it (HoldTargetDirectory): the pending file,
  // its commit and its date go relative to it, on whatever thread the copy runs, so that the
  // directory swapped for a link meanwhile leads the copy nowhere else. None: the target's
  // directory is one the calling thread holds, or it is reached by its path.
  std::shared_ptr<const DirectoryHold> targetDirectory;
  CopyBytesHook onBytes;              // empty: the copy tells nobody how far it has come
};

// Which directory a copy made or entered at its target (FileSystem::CreateTargetDirectory,
// HoldTargetDirectory): its device and inode, both 0 while unknown.
struct DirectoryIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  bool known() const { return device != 0 || inode != 0; }
  bool operator==(const DirectoryIdentity&) const = default;
};

// What tells one state of an entry from another (FileSystem::StampEntry): which file it is
// and when it last changed. An editor that saves by writing a new file and renaming it over
// the old one gives another inode; a write into the file gives another size or change time.
struct EntryStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t changeSeconds = 0;
  std::int64_t changeNanoseconds = 0;

  bool operator==(const EntryStamp&) const = default;
};

// Which entry of which file system: what stays the same whatever path reaches it.
struct DiskIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  bool operator==(const DiskIdentity&) const = default;
};

// Whether DeleteIfUnchanged removes a read-only file.
enum class ReadOnlyEntry { kRefuse, kDelete };

// Where a copy of an entry would land (FileSystem::PlaceOfTarget).
enum class TargetPlace {
  kElsewhere,
  kSource,  // the target is the source itself
  kInside,  // the target lies inside the source directory
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // --- Directory search -------------------------------------------------------------------

  // Starts a search for pattern: a path whose last component may hold the DOS wildcards
  // '*' (any run of characters, also none) and '?' (exactly one character). "*.*" and "*"
  // find every entry, names without a dot included; a pattern ending in ".*" also finds the
  // name without that dot ("README.*" finds "README"). Wildcard patterns compare a-z without
  // case; a last component without wildcards finds exactly the entry of that name (case
  // kept). Results come in the order the directory holds them; "." and ".." are delivered
  // like other entries, except in a drive's root, which has neither. An entry that is there
  // but cannot be looked at (a mount whose server has gone) is delivered as a file or a
  // directory, as the directory tells, with date kDosTimeMin and size 0.
  //
  // attributeMask selects as DOS does: entries with the hidden, system or directory bit are
  // found only when the mask holds that bit; plain files, read-only and archive always. The
  // mask kAttrVolumeLabel alone finds only the drive's volume label (one entry, named in dot
  // form, attr 0x08, size 0), in any directory of the drive; any other mask never finds it.
  //
  // On success result holds the first entry and search the rest. Codes: 2 no entry matches
  // (also for a label search on a drive without a label), 3 the directory does not exist or
  // the drive is not mapped, 5 the directory cannot be read or cannot be searched (its names
  // readable but no entry, mode r--: not an empty directory), 18 never. On failure search is
  // reset (null) and result unchanged.
  virtual DosCode FindFirst(std::string_view pattern, std::uint8_t attributeMask,
                            SearchResult& result, std::unique_ptr<DirectorySearch>& search) = 0;

  // FindFirst with the mask kAttrAll, for a walk that needs no more than names and kinds:
  // every result has its name, its directory bit (a link's: its target's), isLink and
  // isMountPoint as FindFirst gives them; the other attribute bits, the date and the size may
  // be 0. Cheaper where the host can tell a plain file's kind without looking the file up:
  // a walk over a whole drive then costs little more than reading its directories. Codes as
  // FindFirst. The default is FindFirst.
  virtual DosCode FindFirstNames(std::string_view pattern, SearchResult& result,
                                 std::unique_ptr<DirectorySearch>& search) {
    return FindFirst(pattern, kAttrAll, result, search);
  }

  // FindFirstNames that also gives every entry's read-only bit: what a delete must know of a
  // file it meets. Cheaper than FindFirst where the host can look the entries up ahead of the
  // caller on another thread, while the caller works on those it already has. Codes as
  // FindFirst. The default is FindFirst.
  virtual DosCode FindFirstNamesAndReadOnly(std::string_view pattern, SearchResult& result,
                                            std::unique_ptr<DirectorySearch>& search) {
    return FindFirst(pattern, kAttrAll, result, search);
  }

  // Holds directory open for the work on its entries that follows: while the hold (or a
  // running search of the directory) lives, the lookups, attribute and date changes and
  // deletes of its entries from the same thread go to the directory as it was when held,
  // without finding it again from the drive's root for each entry (a directory of the path
  // renamed meanwhile does not lead them elsewhere). A walk holds the directory whose marked
  // entries it works on. Null when nothing is held (a directory that cannot be opened; the
  // default): the operations then go by path as always.
  virtual std::unique_ptr<DirectoryHold> HoldDirectory(std::string_view directory) {
    static_cast<void>(directory);
    return nullptr;
  }

  // The directory a search on this thread is reading, for copies of its files that other
  // threads make (FileCopyJob::sourceDirectory): it stays the directory that search reads,
  // whatever is renamed or put in its place meanwhile, for as long as a copy holds it. Null
  // when no search of this thread reads it (the default).
  virtual std::shared_ptr<const DirectoryHold> ShareDirectory(std::string_view directory) {
    static_cast<void>(directory);
    return nullptr;
  }

  // Holds directory on this thread as the search that shared it (ShareDirectory) on another
  // thread reads it, until the hold is destroyed: a search of one of its subdirectories from
  // here then opens that relative to it and never through a link, as within a walk (the
  // whole-drive count reads the subdirectories of one directory on several threads). Null
  // when nothing is held (the default).
  virtual std::unique_ptr<DirectoryHold> AdoptDirectory(const DirectoryHold& shared,
                                                        std::string_view directory) {
    static_cast<void>(shared);
    static_cast<void>(directory);
    return nullptr;
  }

  // AdoptDirectory, but only while directory's path still leads to the very directory
  // shared holds: a retry made later on this thread (the walk has gone on meanwhile) works
  // on the directory the walk read or on none. Codes: 5 a link, a file or another directory
  // has taken its place, 3 it is gone. The default holds nothing (null) and answers 0: the
  // calls go by path.
  virtual DosCode AdoptUnchangedDirectory(const DirectoryHold& shared, std::string_view directory,
                                          std::unique_ptr<DirectoryHold>& hold) {
    static_cast<void>(shared);
    static_cast<void>(directory);
    hold = nullptr;
    return dos::kOk;
  }

  // Holds directory as the one a copy or move puts entries into (its parent's entry, held by
  // HoldDirectory or by this call on this thread): opened relative to the parent as held and
  // never through a symbolic link, so that a directory of the target's tree swapped for a
  // link leads no copy outside that tree. When identity is known the directory must be that
  // one (the directory CreateTargetDirectory made, or the one an earlier hold found);
  // otherwise it receives the identity of the directory found. While hold lives, the calls
  // on its entries from this thread go relative to it, and a FileCopyJob carrying it
  // (targetDirectory) does so on any thread. Codes: 5 a link, a file or another directory in
  // its place, 3 it is gone. The default holds nothing (null) and answers 0: the calls go by
  // path.
  virtual DosCode HoldTargetDirectory(std::string_view directory, DirectoryIdentity& identity,
                                      std::shared_ptr<const DirectoryHold>& hold) {
    static_cast<void>(directory);
    static_cast<void>(identity);
    hold = nullptr;
    return dos::kOk;
  }

  // Tells the file system which entry the walk on this thread is about to work on: the
  // entry at path (a marked entry, or a directory the walk is about to read) as a listing
  // showed it, id and whether it was a symbolic link. Until the next call from this thread,
  // a search of path as a directory and the calls on path that change attributes or dates
  // or delete it act only on that very entry: another one put in its place since the
  // listing (a directory or file of the same name, a link where the listing showed none, a
  // link that leads elsewhere now) is refused with 5 and left alone, and where the listing
  // showed no link, none is followed. A link listed is deleted as itself without a check.
  // An empty path, or an id not known, expects nothing. The default does nothing.
  virtual void ExpectListedEntry(std::string_view path, const EntryId& id, bool isLink) {
    static_cast<void>(path);
    static_cast<void>(id);
    static_cast<void>(isLink);
  }

  // --- Attributes and dates ---------------------------------------------------------------

  // The attribute byte of path, as a search would show it. Codes: 2 no such entry, 3 a
  // directory of the path is missing.
  virtual DosCode GetAttributes(std::string_view path, std::uint8_t& attr) = 0;

  // Sets read-only, hidden, system and archive of path to those bits of attr; the directory
  // and label bits are ignored. Hidden cannot be cleared on a name that begins with '.' (no
  // error: the name keeps it hidden). Where the disk cannot store hidden, system and archive
  // (no extended attributes there), only read-only takes effect: not an error. A stored value
  // in a form that cannot be parsed is replaced, so 0 always means the bits are stored. A
  // link that leads nowhere keeps nothing (it has no permission of its own: read-only is 5).
  // Codes: 2, 3 as GetAttributes; 5 the permission cannot be changed, or path is a drive
  // root (whose attributes are never changed).
  virtual DosCode SetAttributes(std::string_view path, std::uint8_t attr) = 0;

  // Changes the attributes of path (a link: the file it leads to) to (old AND keep) OR set in
  // read-only, hidden, system and archive, as GetAttributes and then SetAttributes would, with
  // one look at the entry; nothing is written when nothing changes. attr receives the
  // attributes as GetAttributes shows them afterwards (written only on success). Codes as
  // SetAttributes. The default is that GetAttributes and SetAttributes.
  virtual DosCode ChangeAttributes(std::string_view path, std::uint8_t keep, std::uint8_t set,
                                   std::uint8_t& attr) {
    constexpr std::uint8_t kChangeable = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;
    std::uint8_t old = 0;
    if (const DosCode code = GetAttributes(path, old)) return code;
    const auto wanted =
        static_cast<std::uint8_t>((old & ~kChangeable) | (((old & keep) | set) & kChangeable));
    if (wanted != old) {
      if (const DosCode code = SetAttributes(path, wanted)) return code;
    }
    return GetAttributes(path, attr);
  }

  // Gives an open file the packed DOS date and time (the modification time, local time,
  // even seconds). Codes: 6 not an open handle, 5 refused by the disk or packedTime is no
  // real date (month 13, day 0, ...).
  virtual DosCode SetFileTime(FileHandle file, std::uint32_t packedTime) = 0;

  // Gives the file at path (a symbolic link: the file it leads to) the packed DOS date and
  // time, as opening it for writing, SetFileTime and closing it would, without opening it:
  // what Open would refuse for writing is refused the same. Codes: 2, 3 as Open; 5 a
  // read-only file (also for root), a directory, FIFO, socket or device, refused by the disk,
  // or packedTime is no real date. The default opens, sets and closes.
  virtual DosCode SetFileDate(std::string_view path, std::uint32_t packedTime) {
    FileHandle file = kNoFile;
    if (const DosCode opened = Open(path, OpenMode::kReadWrite, file)) return opened;
    const DosCode timed = SetFileTime(file, packedTime);
    const DosCode closed = Close(file);
    return timed != dos::kOk ? timed : closed;
  }

  // What "Touch" does to one entry, with one look at it: the packed DOS date and time as
  // SetFileDate gives it, and the archive bit set as SetAttributes would. A symbolic link is
  // followed when followLinks says so; otherwise it is left alone: isLink true, nothing
  // changed, 0. attr receives the attributes afterwards (on success). Codes as GetAttributes
  // (followLinks) or LookupEntry (otherwise), then SetFileDate, then SetAttributes. The
  // default makes those calls.
  virtual DosCode TouchEntry(std::string_view path, std::uint32_t packedTime, bool followLinks,
                             std::uint8_t& attr, bool& isLink);

  // --- Names ------------------------------------------------------------------------------

  // Renames or moves oldPath to newPath; a newPath without '\' and ':' is a bare name that
  // stays in oldPath's directory. Never replaces: an existing target (file or directory)
  // gives 5 and leaves both entries as they were. A read-only entry may be renamed. Codes:
  // 2 oldPath does not exist, 3 a directory of either path is missing, 5 the target exists
  // or the rename is refused, 17 the two paths lie on different file systems (the caller then
  // copies and deletes; two drive letters on one file system rename fine).
  virtual DosCode Rename(std::string_view oldPath, std::string_view newPath) = 0;

  // Renames or moves oldPath to newPath as Rename does, but a file or link at newPath is
  // replaced in one step (the user agreed): whatever fails, oldPath is still there or in
  // newPath's place. A directory is never replaced and never moved so: 5. When newPath is
  // another name of the file at oldPath (a hard link), newPath keeps the file and oldPath's
  // name goes; when both are one entry reached by two ways (two drive letters on one
  // directory, a link on the way), nothing changes. Codes as Rename.
  virtual DosCode RenameReplacing(std::string_view oldPath, std::string_view newPath) = 0;

  // Deletes a file (also a FIFO, socket or device entry). A symbolic link is removed itself,
  // whatever it points to, even when it points to a directory. Codes: 2 no such file, 3 a
  // directory of the path is missing, 5 the file is read-only, is a directory, or the disk
  // refuses.
  virtual DosCode DeleteFile(std::string_view path) = 0;

  // The stamp of the entry at path itself (a link is not followed). Codes: 2 no such entry,
  // 3 a directory of the path is missing.
  virtual DosCode StampEntry(std::string_view path, EntryStamp& stamp) = 0;

  // Deletes the file (or link) at path only when it still has stamp: the look and the
  // removal go to the same directory, held open between them, so the file removed is the
  // one looked at. readOnly says whether a read-only file goes too. Codes: kSourceChanged
  // the entry has another stamp (it stays), otherwise as DeleteFile (2: it is gone).
  virtual DosCode DeleteIfUnchanged(std::string_view path, const EntryStamp& stamp,
                                    ReadOnlyEntry readOnly) = 0;

  // DeleteFile for the entry found, which a running search of path's directory on this
  // thread has just delivered: its kind and read-only bit are taken from found instead of
  // looking at the entry again. A found directory or read-only file (not a link) gives 5 and
  // stays. Codes as DeleteFile. The default is DeleteFile.
  virtual DosCode DeleteFoundFile(std::string_view path, const SearchResult& found) {
    static_cast<void>(found);
    return DeleteFile(path);
  }

  // Moves the entry at path (a file, a directory with its contents, a link itself) into the
  // desktop's trash, from where the desktop lists and restores it: the trash of the home
  // directory for an entry on that file system, else the trash in the top directory of the
  // entry's own file system. The entry is only ever renamed, never copied: where no trash on
  // its file system can be used it stays, and the answer is kNoTrash. Read-only entries are
  // moved like others (the caller asks first). Codes: 2, 3 as DeleteFile, 5 a drive's root
  // (of any drive letter), a mount point or refused by the disk, 101 its info file could not
  // be written (a full disk; nothing moved), kNoTrash. The default
  // knows no trash: kNoTrash.
  virtual DosCode MoveToTrash(std::string_view path) {
    static_cast<void>(path);
    return dos::kNoTrash;
  }

  // Before MoveToTrash of many entries: the info files of the entries at paths are written
  // ahead and waited for once, instead of once per entry, so that MoveToTrash of one of them
  // only moves it. An entry that cannot be prepared is moved as any other. The info files of
  // entries not moved by DiscardPreparedTrash (or the file system's end) are taken back out of
  // the trash. Nothing by default.
  virtual void PrepareTrash(const std::vector<std::string>& paths) { static_cast<void>(paths); }
  virtual void DiscardPreparedTrash() {}

  // The directory at path (links on the way followed) and every directory above it as the
  // disk has them, each the ".." of the one before: the directory itself first, the root of
  // its file system tree last. A path that reaches a directory through a link or another
  // spelling gives the same list, so an entry whose identity is in it holds that directory,
  // whatever its path says. Codes: 3 when path is no directory that can be reached. The
  // default knows no identities: an empty list and 0.
  virtual DosCode DirectoryLineage(std::string_view path, std::vector<DiskIdentity>& lineage) {
    static_cast<void>(path);
    lineage.clear();
    return dos::kOk;
  }

  // Codes: 3 the parent directory is missing, 5 an entry of that name exists or the disk
  // refuses.
  virtual DosCode CreateDirectory(std::string_view path) = 0;

  // CreateDirectory for a copy's target, which also says which directory it made (made),
  // for the HoldTargetDirectory that enters it. The default is CreateDirectory, made unknown.
  virtual DosCode CreateTargetDirectory(std::string_view path, DirectoryIdentity& made) {
    made = {};
    return CreateDirectory(path);
  }

  // Removes an empty directory; a symbolic link to a directory is removed itself, a link to a
  // file or a dangling one is no directory and stays. Codes: 3 no such directory, 5 not empty,
  // not a directory (a file, a link to one), a drive root, a mount point or refused, 16 it is
  // the current directory of a drive, by whatever path or drive letter it is named.
  virtual DosCode RemoveDirectory(std::string_view path) = 0;

  // Removes the empty directory at path that a walk emptied, when it is still the directory
  // id and lies in the directory parent (ids not known are not compared): the removal goes
  // to the parent as found, never through a link in the directory's own place, so a
  // directory of the path swapped for a link or another directory since the walk leads
  // nowhere: 5, and nothing is removed. Codes otherwise as RemoveDirectory. The default is
  // RemoveDirectory.
  virtual DosCode RemoveEmptiedDirectory(std::string_view path, const EntryId& id,
                                         const EntryId& parent) {
    static_cast<void>(id);
    static_cast<void>(parent);
    return RemoveDirectory(path);
  }

  // --- File contents ----------------------------------------------------------------------

  // Opens path. A FIFO, socket or device is never opened: 5. Writing modes on a read-only
  // file: 5, also for root. Codes: 2 no such file, 3 a directory of the path is missing,
  // 4 too many open files, 5 a directory, a read-only file for writing, or refused. On
  // failure file is kNoFile.
  virtual DosCode Open(std::string_view path, OpenMode mode, FileHandle& file) = 0;

  // Reads up to capacity bytes; bytesRead 0 is the end of the file. A file of the kernel's
  // pseudo file systems (proc, sys) never blocks: what it does not hold yet reads as the end.
  // Codes: 6 not an open handle, 5 opened with kCreate or kCreateNew (not for reading), 100 the
  // read failed (bytesRead 0).
  virtual DosCode Read(FileHandle file, void* buffer, std::size_t capacity,
                       std::size_t& bytesRead) = 0;

  // Writes all size bytes or fails. Codes: 6 not an open handle, 5 not open for writing,
  // 101 the disk is full or the write failed; bytesWritten then says how much got there.
  virtual DosCode Write(FileHandle file, const void* data, std::size_t size,
                        std::size_t& bytesWritten) = 0;

  // Opens path for a viewer: its size and reads at any offset, the file never read whole and
  // never written. A file whose content is made as it is read (a pseudo file of the kernel, a
  // file that reports no size) is the exception: it is read to its end at once, up to a bound,
  // and viewed as it was then; a read that fails then gives its code. A FIFO, socket or device
  // is never opened: 5. Codes as Open with kRead; on failure file is empty. The default opens
  // nothing: 5.
  virtual DosCode OpenForViewing(std::string_view path, std::unique_ptr<ViewedFile>& file) {
    static_cast<void>(path);
    file.reset();
    return dos::kAccessDenied;
  }

  // Closes file; the handle is invalid afterwards even on failure. Codes: 6 not an open
  // handle, 101 the disk reported a delayed write failure.
  virtual DosCode Close(FileHandle file) = 0;

  // Recreates the symbolic link source at target with the same link text (copy and move
  // copy a link, never what it points to), dated now or with the link's own date (not that of
  // what it points to; a disk that cannot date links keeps the present one: no error). With
  // Replace::kExisting a file or link at target is replaced in one step (the new link is made
  // beside it and renamed over it). Codes:
  // 2 source does not exist, 3 a directory of either path is missing, 5 source is no link,
  // target exists (kNever) or is a directory, or the disk refuses (a file system without
  // links).
  virtual DosCode CopyLink(std::string_view source, std::string_view target, Replace replace,
                           LinkDate date) = 0;

  // --- Copies that never harm a target ----------------------------------------------------
  //
  // A file copy goes into a pending file that no directory shows yet: OpenPendingFile makes
  // it in the target's directory, CopyInto fills it, SetOpenFileAttributes and SetFileTime
  // give it the rest, and CommitPendingFile puts it at the target in one step. Closing a
  // pending file without committing it discards it. So whatever fails (a full disk, a read
  // error, Abbruch, a crash), an existing target is exactly as it was, a new one never
  // appears half-written, and a target that is the source under another name (a hard link,
  // a second drive on the same directory) is never truncated.

  // A pending file that will become target, open for writing (Write, SetFileTime and the
  // calls below take it); target itself is not touched. replace says what the commit may do
  // to an entry at target. With kExisting a symbolic link at target is written through, as
  // every write of this program does: the file it leads to is the target (a link planted in a
  // world-writable sticky directory by another user is not followed: 5), and a file there
  // lends the copy its mode and owner. With kNever target is not looked at (the caller found
  // nothing there): whatever appears meanwhile stays, the commit then fails. Where the disk
  // cannot keep a file without a name, the pending file is a hidden temporary file in the
  // target's directory, which Close removes again. Codes: 3 target's directory is missing or
  // the path is too long, 5 target is a directory or no regular file (kExisting), or the
  // directory takes no new files, 101 the disk is full.
  virtual DosCode OpenPendingFile(std::string_view target, Replace replace,
                                  FileHandle& file) = 0;

  // Copies the whole content of source into the open file. A pending file that will replace
  // a file takes that file's mode and (where the process may give files away) owner; a new
  // one takes source's permission bits as a new file would (less the umask). The kernel
  // copies where it can, otherwise one reused buffer of 128 KiB; the holes of a sparse source
  // stay holes. Codes: 2 source cannot be opened, 5 source is a directory, FIFO, socket or
  // device (never opened), 6 file is no pending file, 101 a read or write failed or the disk
  // is full, 103 source could not be closed. On failure the file holds an unknown part
  // of the data.
  virtual DosCode CopyInto(std::string_view source, FileHandle file) = 0;

  // Sets read-only, hidden, system and archive of an open file as SetAttributes does on a
  // path (hidden is not stored for a pending file whose name begins with '.': the name keeps
  // it hidden). Codes: 6 not an open handle, 5 refused.
  virtual DosCode SetOpenFileAttributes(FileHandle file, std::uint8_t attr) = 0;

  // Puts the pending file at its target as its opening allowed and closes it; the handle is
  // invalid afterwards, also on failure, and a file not put in place is discarded. An
  // existing read-only file is replaced like any other (kExisting). Codes: 6 file is no
  // pending file, 3 the target's directory has gone, 5 the target exists (kNever) or is a
  // directory, or the disk refuses, 101 the disk is full or the close reported a delayed
  // write failure.
  virtual DosCode CommitPendingFile(FileHandle file) = 0;

  // Removes from directory the pending files with temporary names that a copy killed in
  // the middle left behind (where the disk keeps no nameless files: elsewhere there is
  // nothing to look for); the pending files of copies still running, in this or another
  // program, stay. They go as the next search of every name in the directory (the pane's
  // listing, which reads each name anyway) meets them, and that search does not find them.
  // Each directory is looked through once in a run; the copies into a directory look
  // through it before their first named pending file. Nothing is reported. The default does
  // nothing.
  virtual void RemoveLeftoverPendingFiles(std::string_view directory) {
    static_cast<void>(directory);
  }

  // One whole copy of a file as the copy command makes it, in one call: the steps above in
  // their order (a pending file for job.target, the bytes of job.source, job.attr, the date
  // when job.time holds one, the commit) and, for a move, the deletion of the source once the
  // target is in place. The source goes only when it is still the file whose bytes were
  // copied (its stamp as the copy began). job.onBytes is told how far the bytes have come;
  // when it answers false the copy ends with kCancelled, its pending file discarded. Codes:
  // those of the steps; kSourceKept when the source could not be deleted, kSourceChanged when
  // it changed during the copy (the target is in place then, the source stays). The default
  // goes through the calls above (and tells job.onBytes nothing).
  virtual DosCode CopyWholeFile(const FileCopyJob& job);

  // Whether CopyWholeFile may run on several threads at once, beside the calls of one walk
  // (searches, lookups, directories made) on the caller's thread, while nothing changes a
  // drive's current directory. False by default.
  virtual bool CopiesConcurrently() const { return false; }

  // Where a copy of source to target would land, judged by identity (device and inode), not
  // by the paths' text, which two drive letters on one directory, a symbolic link on the way
  // or a directory mounted twice make differ. A link at source is not followed (a link is
  // copied as a link). kSource: target is source itself: the same entry reached by another
  // way, or, for a directory, also a link at target that leads to it (a copy would go into
  // it). kInside: source is a directory, and the directory target would go into, or one
  // above it, is source. Another name of a file (a hard link) is kElsewhere. Codes: 2, 3
  // source cannot be looked at; a target whose directories cannot be looked at is kElsewhere
  // (the copy then meets the reason).
  virtual DosCode PlaceOfTarget(std::string_view source, std::string_view target,
                                TargetPlace& place) = 0;

  // Gives the entry at path (a directory too; a link itself, not what it points to) the
  // packed DOS date and time as its modification time. Codes: 2 no such entry, 3 a
  // directory of the path is missing, 5 refused or packedTime is no real date.
  virtual DosCode SetEntryTime(std::string_view path, std::uint32_t packedTime) = 0;

  // --- Drives -----------------------------------------------------------------------------

  // The current directory of the current drive, "C:\" for a root, "C:\DIR\SUB" otherwise
  // (never a trailing '\'). Cannot fail.
  virtual std::string CurrentDirectory() = 0;

  // The current directory of drive (1 = A:, 2 = B:, ..., 0 = current). Code: 15 unmapped.
  virtual DosCode CurrentDirectoryOf(int drive, std::string& directory) = 0;

  // Makes drive (1 = A:, ...) the current drive; the process working directory follows it.
  // Code: 15 unmapped.
  virtual DosCode SetCurrentDrive(int drive) = 0;

  // Makes path the current directory of its drive and, when path begins with a drive letter
  // and ':', that drive the current drive. The process working directory always equals the
  // current directory of the current drive. Codes: 3 no such directory (a file is none) or
  // the drive is not mapped, 5 a directory one may not enter.
  virtual DosCode ChangeDirectory(std::string_view path) = 0;

  // Free bytes for the user on drive (1 = A:, ..., 0 = current); -1 for an unmapped drive.
  virtual std::int64_t FreeBytes(int drive) = 0;

  // The geometry of drive (1 = A:, ..., 0 = current): 512 bytes per sector, the fragment
  // size in sectors per cluster, blocks and available blocks as clusters. Unmapped drive:
  // sectorsPerCluster kInvalidGeometry.
  virtual DriveGeometry GetDriveGeometry(int drive) = 0;

  // --- Volume labels ----------------------------------------------------------------------

  // The label of drive (1 = A:, ..., 0 = current) in dot form ("DATEN.123"). Codes: 2 the
  // drive has no label, 15 unmapped.
  virtual DosCode GetVolumeLabel(int drive, std::string& label) = 0;

  // Gives drive the label typed as text. The text is taken as DOS takes a label: a '.'
  // moves to the 9th position, at most 8 + 3 characters are kept, case is kept; the label is
  // stored in dot form. An empty text removes the label. Codes: 15 unmapped, 5 the label
  // store cannot be written (the old label then stays).
  virtual DosCode SetVolumeLabel(int drive, std::string_view text) = 0;

  // Removes the label of drive; no label is no error. Codes as SetVolumeLabel.
  virtual DosCode RemoveVolumeLabel(int drive) = 0;

  // --- Host paths -------------------------------------------------------------------------

  // The DOS form of a host path (starting with '/'), on the drive whose root is the longest
  // that contains it. False when no drive contains it (dosPath unchanged).
  virtual bool HostToDos(std::string_view hostPath, std::string& dosPath) = 0;

  // The host path of a DOS path, for handing it to a program or a platform dialog. Codes:
  // 3 the drive is not mapped or the path is too long.
  virtual DosCode DosToHost(std::string_view dosPath, std::string& hostPath) = 0;
};

// The end of a move's copy: the source at job.source goes when it still has stamp (as its
// copy began). 0 also when someone else removed it meanwhile; kSourceChanged when it changed
// (it stays); kSourceKept when it cannot be deleted.
DosCode DeleteCopiedSource(FileSystem& files, const FileCopyJob& job, const EntryStamp& stamp);
// What DeleteCopiedSource answers for the code of the DeleteIfUnchanged it made.
DosCode CopiedSourceCode(DosCode deleted);

// Looks up one path with every attribute (the "look up S with all attributes" of the
// commands): 0 and entry filled, or the search's code (2, 3, ...).
inline DosCode LookupEntry(FileSystem& files, std::string_view path, SearchResult& entry) {
  std::unique_ptr<DirectorySearch> search;
  return files.FindFirst(path, kAttrAll, entry, search);
}

}  // namespace fenrik
