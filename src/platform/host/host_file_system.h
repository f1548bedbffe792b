// FileSystem on Linux: the drive table maps letters onto host directories, host names get
// their DOS form (dos_names.h), attributes live in the permissions and user.DOSATTRIB, and
// errno becomes a DOS code in errno_map.cpp. The implementation is spread over a few files:
//   host_file_system.cpp  construction, drives, current directories, labels, host paths
//   host_search.cpp       FindFirst and the search object
//   worker_pool.cpp       the helper threads of the searches
//   look_ahead.cpp        the helper that looks a walk's entries up ahead of it
//   search_directories.h  the directories running searches hold open, for work on their entries
//   host_entries.cpp      attributes, file dates by path, rename, delete, directories, links
//   host_files.cpp        open, read, write, close, file times
//   host_trash.cpp        moving entries to the desktop's trash (trash_rules.h decides),
//                         the directories above a pane's (DirectoryLineage)
//   host_copy.cpp         pending files (copies that replace a target in one step), CopyInto,
//                         links put over a target, entry times
//   entry_info.cpp        one entry's attribute byte, date and size (shared by search and
//                         GetAttributes), user.DOSATTRIB on disk
//   host_paths.cpp        DOS paths to host paths over the drive table, and back
//   dos_names.cpp         host names in DOS form, DOS wildcards
//   dos_attrib.cpp        the forms of user.DOSATTRIB
//   host_time.cpp         host times to packed DOS dates and back
//   atomic_file.cpp       replacing a file in one step (the configuration, Fenrik.INI)
//   no_replace_rename.cpp, ini_file.cpp, errno_map.cpp   small helpers
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/drive_table.h"
#include "platform/file_system.h"
#include "platform/host/entry_info.h"
#include "platform/host/host_copy.h"
#include "platform/host/host_paths.h"
#include "platform/host/listed_entries.h"
#include "platform/host/look_ahead.h"
#include "platform/host/search_directories.h"
#include "platform/host/worker_pool.h"

namespace fenrik {

struct PreparedTrash;   // host_trash.cpp
class DirectorySizes;  // host_trash.cpp

class HostFileSystem final : public FileSystem {
 public:
  // Drives from table (a table without any drive maps C: to "/"); a root that exists but is
  // no directory is left unmapped. When hostCurrentDirectory lies on no drive, the first
  // free letter from D: on is mapped to it. The current drive and its directory are taken
  // from hostCurrentDirectory, which becomes the process working directory; every other
  // drive starts at its root. With every letter taken and none holding
  // hostCurrentDirectory, the root of the first mapped drive from C: on is current, and the
  // process working directory too. Labels that change are written back to iniPath (empty:
  // they are kept in memory only) through ReplaceFileAtomically.
  HostFileSystem(DriveTable table, std::string iniPath, const std::string& hostCurrentDirectory);

  // The file system of a program started in startDirectory: its Fenrik.INI when there is
  // one that ReadIniFile accepts (a regular file of bounded size), otherwise C: = "/".
  static std::unique_ptr<HostFileSystem> ForStartDirectory(const std::string& startDirectory);

  ~HostFileSystem() override;  // closes the files left open
  HostFileSystem(const HostFileSystem&) = delete;
  HostFileSystem& operator=(const HostFileSystem&) = delete;

  const DriveTable& drives() const { return state_.table; }

  // Pending files get a hidden temporary name even where the disk could keep them nameless:
  // the way taken on file systems without O_TMPFILE, which tests have no other way to reach.
  void UseNamedPendingFiles(bool named) { namedPendingFiles_ = named; }
  // The call that names a nameless pending file at its commit (null: the kernel's), for
  // tests of a link that reports failure after it was made.
  void UseLinkCall(LinkCall link) { linkCall_ = link; }

  DosCode FindFirst(std::string_view pattern, std::uint8_t attributeMask, SearchResult& result,
                    std::unique_ptr<DirectorySearch>& search) override;
  DosCode FindFirstNames(std::string_view pattern, SearchResult& result,
                         std::unique_ptr<DirectorySearch>& search) override;
  DosCode FindFirstNamesAndReadOnly(std::string_view pattern, SearchResult& result,
                                    std::unique_ptr<DirectorySearch>& search) override;
  std::unique_ptr<DirectoryHold> HoldDirectory(std::string_view directory) override;
  std::shared_ptr<const DirectoryHold> ShareDirectory(std::string_view directory) override;
  std::unique_ptr<DirectoryHold> AdoptDirectory(const DirectoryHold& shared,
                                                std::string_view directory) override;
  DosCode AdoptUnchangedDirectory(const DirectoryHold& shared, std::string_view directory,
                                  std::unique_ptr<DirectoryHold>& hold) override;
  DosCode HoldTargetDirectory(std::string_view directory, DirectoryIdentity& identity,
                              std::shared_ptr<const DirectoryHold>& hold) override;
  void ExpectListedEntry(std::string_view path, const EntryId& id, bool isLink) override {
    listed_.Expect(path, id, isLink);
  }
  DosCode GetAttributes(std::string_view path, std::uint8_t& attr) override;
  DosCode SetAttributes(std::string_view path, std::uint8_t attr) override;
  DosCode ChangeAttributes(std::string_view path, std::uint8_t keep, std::uint8_t set,
                           std::uint8_t& attr) override;
  DosCode SetFileTime(FileHandle file, std::uint32_t packedTime) override;
  DosCode SetFileDate(std::string_view path, std::uint32_t packedTime) override;
  DosCode TouchEntry(std::string_view path, std::uint32_t packedTime, bool followLinks,
                     std::uint8_t& attr, bool& isLink) override;
  DosCode Rename(std::string_view oldPath, std::string_view newPath) override;
  DosCode RenameReplacing(std::string_view oldPath, std::string_view newPath) override;
  DosCode DeleteFile(std::string_view path) override;
  void RemoveLeftoverPendingFiles(std::string_view directory) override;
  DosCode StampEntry(std::string_view path, EntryStamp& stamp) override;
  DosCode DeleteIfUnchanged(std::string_view path, const EntryStamp& stamp,
                            ReadOnlyEntry readOnly) override;
  DosCode DeleteFoundFile(std::string_view path, const SearchResult& found) override;
  DosCode MoveToTrash(std::string_view path) override;
  void PrepareTrash(const std::vector<std::string>& paths) override;
  void DiscardPreparedTrash() override;
  // Waits until the sizes of the directories moved to a trash so far are in its
  // directorysizes (they are counted on a thread of their own).
  void WaitForDirectorySizes();
  DosCode DirectoryLineage(std::string_view path, std::vector<DiskIdentity>& lineage) override;
  DosCode CreateDirectory(std::string_view path) override;
  DosCode CreateTargetDirectory(std::string_view path, DirectoryIdentity& made) override;
  DosCode RemoveDirectory(std::string_view path) override;
  DosCode RemoveEmptiedDirectory(std::string_view path, const EntryId& id,
                                 const EntryId& parent) override;
  DosCode Open(std::string_view path, OpenMode mode, FileHandle& file) override;
  DosCode Read(FileHandle file, void* buffer, std::size_t capacity,
               std::size_t& bytesRead) override;
  DosCode Write(FileHandle file, const void* data, std::size_t size,
                std::size_t& bytesWritten) override;
  DosCode Close(FileHandle file) override;
  DosCode OpenForViewing(std::string_view path, std::unique_ptr<ViewedFile>& file) override;
  DosCode CopyLink(std::string_view source, std::string_view target, Replace replace,
                   LinkDate date) override;
  DosCode OpenPendingFile(std::string_view target, Replace replace, FileHandle& file) override;
  DosCode CopyInto(std::string_view source, FileHandle file) override;
  DosCode SetOpenFileAttributes(FileHandle file, std::uint8_t attr) override;
  DosCode CommitPendingFile(FileHandle file) override;
  DosCode CopyWholeFile(const FileCopyJob& job) override;
  bool CopiesConcurrently() const override { return true; }
  DosCode PlaceOfTarget(std::string_view source, std::string_view target,
                        TargetPlace& place) override;
  DosCode SetEntryTime(std::string_view path, std::uint32_t packedTime) override;
  std::string CurrentDirectory() override;
  DosCode CurrentDirectoryOf(int drive, std::string& directory) override;
  DosCode SetCurrentDrive(int drive) override;
  DosCode ChangeDirectory(std::string_view path) override;
  std::int64_t FreeBytes(int drive) override;
  DriveGeometry GetDriveGeometry(int drive) override;
  DosCode GetVolumeLabel(int drive, std::string& label) override;
  DosCode SetVolumeLabel(int drive, std::string_view text) override;
  DosCode RemoveVolumeLabel(int drive) override;
  bool HostToDos(std::string_view hostPath, std::string& dosPath) override;
  DosCode DosToHost(std::string_view dosPath, std::string& hostPath) override;

 private:
  // Drive number (0 = current, 1 = A:) to index 0..25, or -1 when unmapped.
  int DriveIndexOf(int drive) const;
  DosCode StoreLabel(int index, std::string label);
  DosCode EnterCurrentDirectory();
  DosCode ResolveRename(std::string_view oldPath, std::string_view newPath, ResolvedPath& from,
                        ResolvedPath& to);

  // Closes (unless closed says Close did it) and removes what a pending file left on disk.
  void ForgetPending(int fd, bool closed);
  PendingRules Rules() {
    return {.umask = umask_, .named = namedPendingFiles_, .link = linkCall_, .sweeps = &sweeps_};
  }

  DriveState state_;
  std::string iniPath_;
  std::unordered_map<int, OpenMode> openFiles_;
  std::unordered_map<int, PendingFile> pendingFiles_;
  std::vector<char> copyBuffer_;  // the read/write fallback of the copies, reused
  unsigned umask_ = 022;          // the process's, read once
  bool namedPendingFiles_ = false;
  LinkCall linkCall_ = nullptr;
  LeftoverSweeps sweeps_;  // the directories cleared of what killed copies left
  // What the directory searches share (they must not outlive this file system): their
  // helper threads, and the stored attributes the last listings read.
  WorkerPool pool_{SearchHelpers()};
  KnownWordsCache knownWords_;
  SearchDirectories searchDirectories_;  // what the operations on their entries work relative to
  ListedEntries listed_;  // what the walks on each thread expect to meet
  LookAhead lookAhead_;  // the helper of the searches for names, kinds and read-only bits
  // The directory of the last DeleteFoundFile: its DOS part of the path (ending in '\') and
  // its host path. Paths with a drive letter resolve by the drive table alone, which never
  // changes.
  struct ResolvedDirectory {
    bool valid = false;
    std::string dos;
    std::string host;
  };
  ResolvedDirectory deletedFrom_;
  // The info files PrepareTrash wrote ahead of their entries' moves (host_trash.cpp).
  std::shared_ptr<PreparedTrash> preparedTrash_;
  std::shared_ptr<DirectorySizes> directorySizes_;  // made with the first directory trashed
  DirectorySizes& Sizes();

  static unsigned SearchHelpers();
};

}  // namespace fenrik
