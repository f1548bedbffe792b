// A FileSystem decorator for tests of error paths: it passes every call to the file system
// it wraps and fails chosen calls with a chosen DOS code, so "the third write ends with a
// full disk" is one line of a test on a real directory.
//
// An injected failure does not reach the wrapped file system (no partial effect), except for
// Close, which still closes the file (a handle is invalid after a failed close) and then
// reports the code, and CommitPendingFile, which still discards the pending file (its handle
// is invalid after a failed commit too). With FaultTiming::kAfter the call does reach the
// wrapped file system and the code is reported afterwards, whatever the call achieved: a
// rename that happened but reports failure, a write of which only the first half reached the
// disk (bytesWritten says so). FreeBytes, GetDriveGeometry, CurrentDirectory and HostToDos
// cannot fail; the first two can be given fixed answers instead. Searches may run on several
// threads at once, as the file-system contract allows; the call counts stay exact.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace fenrik {

enum class FsOperation {
  kFindFirst,
  kFindNext,
  kGetAttributes,
  kSetAttributes,
  kSetFileTime,
  kRename,
  kDeleteFile,
  kCreateDirectory,
  kRemoveDirectory,
  kOpen,
  kRead,
  kWrite,
  kClose,
  kCopyLink,
  kCurrentDirectoryOf,
  kSetCurrentDrive,
  kChangeDirectory,
  kGetVolumeLabel,
  kSetVolumeLabel,
  kRemoveVolumeLabel,
  kDosToHost,
  kOpenPendingFile,
  kCopyInto,
  kSetOpenFileAttributes,
  kCommitPendingFile,
  kSetEntryTime,
  kCopyWholeFile,
  kPlaceOfTarget,
  kRenameReplacing,
  kMoveToTrash,
  kStampEntry,
  kDeleteIfUnchanged,
  kCount
};

// Whether an injected failure stops the call (kBefore) or follows it (kAfter).
enum class FaultTiming { kBefore, kAfter };

class FaultyFileSystem final : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  // The n-th call of operation from now on (1 = the next one) fails with code.
  void FailCall(FsOperation operation, int n, DosCode code,
                FaultTiming timing = FaultTiming::kBefore);
  // Every call of operation from the n-th on fails with code, until ClearFaults.
  void FailFrom(FsOperation operation, int n, DosCode code,
                FaultTiming timing = FaultTiming::kBefore);
  void ClearFaults();

  // Calls of operation so far, failed ones included.
  int Calls(FsOperation operation) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_[Index(operation)];
  }
  // Every call so far (the calls of search objects included), in order.
  std::vector<FsOperation> CallLog() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
  }

  // Called with the pattern of every FindFirst before it reaches the wrapped file system, on
  // the caller's thread; a test may hold a search there until it lets it go on.
  void SetFindFirstHook(std::function<void(std::string_view)> hook) { findFirstHook_ = hook; }

  // Called with the pattern of a search whose FindNext has just found no more entries, on the
  // caller's thread: the reading has passed every place in the directory and has not ended
  // yet, and a test may change the directory there as another program would.
  void SetSearchEndHook(std::function<void(std::string_view)> hook) { searchEndHook_ = hook; }
  // The hook above, for the search objects this file system hands out.
  void SearchEnded(std::string_view pattern) {
    if (searchEndHook_) searchEndHook_(pattern);
  }

  // Gives every FindFirst the pattern rewrite returns for the one it was called with, after
  // the hook above: a lookup of BRIEF.TXT that finds brief.txt, as a disk ignoring case does.
  void SetFindFirstRewrite(std::function<std::string(std::string_view)> rewrite) {
    findFirstRewrite_ = rewrite;
  }

  // Called with the source of every CopyInto once the wrapped file system has filled the
  // pending file, on the caller's thread: a test may change the source there, as an editor
  // saving it in the middle of a copy does.
  void SetCopyIntoHook(std::function<void(std::string_view)> hook) { copyIntoHook_ = hook; }
  // Called with the job of every CopyWholeFile that goes to the wrapped file system as one
  // call, before it does, on the thread that makes the copy: a test may hold a copy there.
  void SetCopyWholeFileHook(std::function<void(const FileCopyJob&)> hook) {
    copyWholeFileHook_ = std::move(hook);
  }

  // Lets CopyWholeFile go to the wrapped file system as one call that may run on several
  // threads (as the wrapped one allows). Off by default: a whole copy then runs as the calls
  // it is made of, each of which can fail on its own.
  void SetConcurrentCopies(bool concurrent) { concurrentCopies_ = concurrent; }

  void SetFreeBytes(std::optional<std::int64_t> bytes) { freeBytes_ = bytes; }
  void SetGeometry(std::optional<DriveGeometry> geometry) { geometry_ = geometry; }
  // The answer for one drive number (1 = A:); it goes before the answer for all drives.
  void SetDriveGeometry(int drive, DriveGeometry geometry) { driveGeometry_[drive] = geometry; }

  // The code the call about to be made must fail with, or 0; counts the call. Used by the
  // search objects this file system hands out.
  DosCode NextCall(FsOperation operation) { return NextFault(operation).code; }

  struct Injected {
    DosCode code = dos::kOk;
    FaultTiming timing = FaultTiming::kBefore;
  };
  // The fault for the call about to be made (code 0: none); counts the call.
  Injected NextFault(FsOperation operation);

  DosCode FindFirst(std::string_view pattern, std::uint8_t attributeMask, SearchResult& result,
                    std::unique_ptr<DirectorySearch>& search) override;
  // Holds cannot fail on their own (a null hold only means the calls go by path).
  std::unique_ptr<DirectoryHold> HoldDirectory(std::string_view directory) override {
    return inner_.HoldDirectory(directory);
  }
  std::shared_ptr<const DirectoryHold> ShareDirectory(std::string_view directory) override {
    return inner_.ShareDirectory(directory);
  }
  std::unique_ptr<DirectoryHold> AdoptDirectory(const DirectoryHold& shared,
                                                std::string_view directory) override {
    return inner_.AdoptDirectory(shared, directory);
  }
  DosCode AdoptUnchangedDirectory(const DirectoryHold& shared, std::string_view directory,
                                  std::unique_ptr<DirectoryHold>& hold) override {
    return inner_.AdoptUnchangedDirectory(shared, directory, hold);
  }
  DosCode HoldTargetDirectory(std::string_view directory, DirectoryIdentity& identity,
                              std::shared_ptr<const DirectoryHold>& hold) override {
    return inner_.HoldTargetDirectory(directory, identity, hold);
  }
  DosCode GetAttributes(std::string_view path, std::uint8_t& attr) override;
  DosCode SetAttributes(std::string_view path, std::uint8_t attr) override;
  DosCode SetFileTime(FileHandle file, std::uint32_t packedTime) override;
  DosCode Rename(std::string_view oldPath, std::string_view newPath) override;
  DosCode RenameReplacing(std::string_view oldPath, std::string_view newPath) override;
  DosCode DeleteFile(std::string_view path) override;
  DosCode MoveToTrash(std::string_view path) override;
  void PrepareTrash(const std::vector<std::string>& paths) override {
    inner_.PrepareTrash(paths);
  }
  void DiscardPreparedTrash() override { inner_.DiscardPreparedTrash(); }
  DosCode DirectoryLineage(std::string_view path, std::vector<DiskIdentity>& lineage) override {
    return inner_.DirectoryLineage(path, lineage);
  }
  void RemoveLeftoverPendingFiles(std::string_view directory) override {
    inner_.RemoveLeftoverPendingFiles(directory);
  }
  DosCode StampEntry(std::string_view path, EntryStamp& stamp) override;
  DosCode DeleteIfUnchanged(std::string_view path, const EntryStamp& stamp,
                            ReadOnlyEntry readOnly) override;
  DosCode CreateDirectory(std::string_view path) override;
  // Fails as a CreateDirectory would (FsOperation::kCreateDirectory).
  DosCode CreateTargetDirectory(std::string_view path, DirectoryIdentity& made) override;
  DosCode RemoveDirectory(std::string_view path) override;
  // Fails as a RemoveDirectory would (FsOperation::kRemoveDirectory).
  DosCode RemoveEmptiedDirectory(std::string_view path, const EntryId& id,
                                 const EntryId& parent) override;
  void ExpectListedEntry(std::string_view path, const EntryId& id, bool isLink) override {
    inner_.ExpectListedEntry(path, id, isLink);
  }
  DosCode Open(std::string_view path, OpenMode mode, FileHandle& file) override;
  // Fails as an Open would (FsOperation::kOpen).
  DosCode OpenForViewing(std::string_view path, std::unique_ptr<ViewedFile>& file) override;
  DosCode Read(FileHandle file, void* buffer, std::size_t capacity,
               std::size_t& bytesRead) override;
  DosCode Write(FileHandle file, const void* data, std::size_t size,
                std::size_t& bytesWritten) override;
  DosCode Close(FileHandle file) override;
  DosCode CopyLink(std::string_view source, std::string_view target, Replace replace,
                   LinkDate date) override;
  DosCode OpenPendingFile(std::string_view target, Replace replace, FileHandle& file) override;
  DosCode CopyInto(std::string_view source, FileHandle file) override;
  DosCode SetOpenFileAttributes(FileHandle file, std::uint8_t attr) override;
  DosCode CommitPendingFile(FileHandle file) override;
  DosCode SetEntryTime(std::string_view path, std::uint32_t packedTime) override;
  DosCode CopyWholeFile(const FileCopyJob& job) override;
  DosCode PlaceOfTarget(std::string_view source, std::string_view target,
                        TargetPlace& place) override;
  bool CopiesConcurrently() const override {
    return concurrentCopies_ && inner_.CopiesConcurrently();
  }
  std::string CurrentDirectory() override { return inner_.CurrentDirectory(); }
  DosCode CurrentDirectoryOf(int drive, std::string& directory) override;
  DosCode SetCurrentDrive(int drive) override;
  DosCode ChangeDirectory(std::string_view path) override;
  std::int64_t FreeBytes(int drive) override;
  DriveGeometry GetDriveGeometry(int drive) override;
  DosCode GetVolumeLabel(int drive, std::string& label) override;
  DosCode SetVolumeLabel(int drive, std::string_view text) override;
  DosCode RemoveVolumeLabel(int drive) override;
  bool HostToDos(std::string_view hostPath, std::string& dosPath) override {
    return inner_.HostToDos(hostPath, dosPath);
  }
  DosCode DosToHost(std::string_view dosPath, std::string& hostPath) override;

 private:
  struct Fault {
    FsOperation operation;
    int firstCall;  // absolute call number, from 1
    bool sticky;    // every call from firstCall on
    DosCode code;
    FaultTiming timing;
  };

  // Runs call unless a fault stops it before; reports the fault's code when there is one.
  template <typename Call>
  DosCode Run(FsOperation operation, Call call);

  static std::size_t Index(FsOperation operation) { return static_cast<std::size_t>(operation); }

  FileSystem& inner_;
  mutable std::mutex mutex_;  // guards calls_, faults_ and log_
  std::function<void(std::string_view)> findFirstHook_;
  std::function<void(std::string_view)> searchEndHook_;
  std::function<std::string(std::string_view)> findFirstRewrite_;
  std::function<void(std::string_view)> copyIntoHook_;
  std::function<void(const FileCopyJob&)> copyWholeFileHook_;
  std::array<int, static_cast<std::size_t>(FsOperation::kCount)> calls_{};
  std::vector<Fault> faults_;
  std::vector<FsOperation> log_;
  bool concurrentCopies_ = false;
  std::optional<std::int64_t> freeBytes_;
  std::optional<DriveGeometry> geometry_;
  std::map<int, DriveGeometry> driveGeometry_;
};

}  // namespace fenrik
