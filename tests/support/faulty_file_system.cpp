/*
 * Puts a counting gate in front of each forwarded operation that can be made to fail. A test
 * registers faults by call number; NextFault then counts and logs the call under mutex_ and picks
 * the matching fault, and Run uses its timing to skip the wrapped call or to replace its result.
 * Open, Read, Write, Close and CommitPendingFile add handling of their own, so that handles and
 * byte counts agree with the reported code. FindFirst wraps the search it gets in a FaultySearch,
 * which sends its later steps through the same counters and log.
 */
#include "support/faulty_file_system.h"

namespace fenrik {

namespace {

// Keeps a reference to the file system that made it, so that object must outlive every search it
// handed out.
class FaultySearch final : public DirectorySearch {
 public:
  FaultySearch(FaultyFileSystem& owner, std::unique_ptr<DirectorySearch> inner,
               std::string_view pattern)
      : owner_(owner), inner_(std::move(inner)), pattern_(pattern) {}

  DosCode FindNext(SearchResult& result) override {
    // An ended search answers here without asking NextFault, so repeated calls after the end
    // change neither the count nor the log.
    if (ended_) return dos::kNoMoreFiles;
    const FaultyFileSystem::Injected injected = owner_.NextFault(FsOperation::kFindNext);
    DosCode code = injected.code;
    // With a kAfter fault the wrapped search still moves on and may fill result, but the injected
    // code is what the caller sees.
    if (code == dos::kOk || injected.timing == FaultTiming::kAfter) {
      const DosCode found = inner_->FindNext(result);
      if (code == dos::kOk) code = found;
      // Tests the wrapped search's own answer, not code, so the hook also runs when a kAfter fault
      // hides the real end.
      if (found == dos::kNoMoreFiles) owner_.SearchEnded(pattern_);
    }
    // An injected failure ends the search for good too: if the second call fails, the third
    // returns kNoMoreFiles even though entries may remain.
    if (code != dos::kOk) ended_ = true;
    return code;
  }

 private:
  FaultyFileSystem& owner_;
  std::unique_ptr<DirectorySearch> inner_;
  // An owned copy, because the view given to FindFirst need not live as long as the search.
  std::string pattern_;
  bool ended_ = false;
};

}  // namespace

// Turns the relative n into an absolute call number: after 2 writes, n = 3 stores 5, so the fifth
// write fails. n counts from 1; with 0 the stored number is already past and the fault never
// fires.
void FaultyFileSystem::FailCall(FsOperation operation, int n, DosCode code, FaultTiming timing) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.push_back({operation, calls_[Index(operation)] + n, false, code, timing});
}

void FaultyFileSystem::FailFrom(FsOperation operation, int n, DosCode code, FaultTiming timing) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.push_back({operation, calls_[Index(operation)] + n, true, code, timing});
}

// Drops the faults but keeps the counts and the log. Faults added later still count from the calls
// already made.
void FaultyFileSystem::ClearFaults() {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.clear();
}

// Counting, logging and matching happen under one lock, so two threads never get the same call
// number. The lock is released on return, before the wrapped call or a hook runs.
FaultyFileSystem::Injected FaultyFileSystem::NextFault(FsOperation operation) {
  std::lock_guard<std::mutex> lock(mutex_);
  const int call = ++calls_[Index(operation)];
  log_.push_back(operation);
  // Faults are tried in the order they were added and the first match wins; one that has fired
  // stays in the list.
  for (const Fault& fault : faults_) {
    if (fault.operation != operation) continue;
    // With firstCall 5, a single fault matches call 5 only, while a sticky one matches 5, 6, 7 and
    // so on.
    if (call == fault.firstCall || (fault.sticky && call > fault.firstCall)) {
      return {fault.code, fault.timing};
    }
  }
  return {};
}

// Being a template defined here, it can serve only callers in this source file. An injected kAfter
// code also replaces a failure of the wrapped call itself.
template <typename Call>
DosCode FaultyFileSystem::Run(FsOperation operation, Call call) {
  const Injected injected = NextFault(operation);
  if (injected.code != dos::kOk && injected.timing == FaultTiming::kBefore) return injected.code;
  const DosCode code = call();
  return injected.code != dos::kOk ? injected.code : code;
}

DosCode FaultyFileSystem::FindFirst(std::string_view pattern, std::uint8_t attributeMask,
                                    SearchResult& result,
                                    std::unique_ptr<DirectorySearch>& search) {
  // Cleared first, so a failed call leaves the caller with no search rather than an earlier one.
  search.reset();
  // Runs before the call is counted, and so even for a call that a fault then stops. mutex_ does
  // not cover the hooks: set them while no other thread is using this object.
  if (findFirstHook_) findFirstHook_(pattern);
  // The search keeps the pattern as the caller gave it, so the search-end hook sees that one and
  // not the rewritten one.
  const std::string asked(pattern);
  const std::string rewritten = findFirstRewrite_ ? findFirstRewrite_(pattern) : std::string();
  // pattern now views rewritten, which therefore has to stay alive until the wrapped call has
  // returned.
  if (findFirstRewrite_) pattern = rewritten;
  std::unique_ptr<DirectorySearch> inner;
  // The wrapped search goes into a local first. When a kAfter fault reports failure, it is
  // destroyed on return and never reaches the caller.
  const DosCode code = Run(FsOperation::kFindFirst,
                           [&] { return inner_.FindFirst(pattern, attributeMask, result, inner); });
  if (code == dos::kOk) search = std::make_unique<FaultySearch>(*this, std::move(inner), asked);
  return code;
}

// As in the other plain forwarders, a kBefore fault leaves the output argument untouched, while a
// kAfter fault may leave it filled despite the failure code.
DosCode FaultyFileSystem::GetAttributes(std::string_view path, std::uint8_t& attr) {
  return Run(FsOperation::kGetAttributes, [&] { return inner_.GetAttributes(path, attr); });
}

DosCode FaultyFileSystem::SetAttributes(std::string_view path, std::uint8_t attr) {
  return Run(FsOperation::kSetAttributes, [&] { return inner_.SetAttributes(path, attr); });
}

DosCode FaultyFileSystem::SetFileTime(FileHandle file, std::uint32_t packedTime) {
  return Run(FsOperation::kSetFileTime, [&] { return inner_.SetFileTime(file, packedTime); });
}

DosCode FaultyFileSystem::Rename(std::string_view oldPath, std::string_view newPath) {
  return Run(FsOperation::kRename, [&] { return inner_.Rename(oldPath, newPath); });
}

// Counted apart from Rename, so a fault on kRename does not affect it.
DosCode FaultyFileSystem::RenameReplacing(std::string_view oldPath, std::string_view newPath) {
  return Run(FsOperation::kRenameReplacing,
             [&] { return inner_.RenameReplacing(oldPath, newPath); });
}

DosCode FaultyFileSystem::DeleteFile(std::string_view path) {
  return Run(FsOperation::kDeleteFile, [&] { return inner_.DeleteFile(path); });
}

DosCode FaultyFileSystem::MoveToTrash(std::string_view path) {
  return Run(FsOperation::kMoveToTrash, [&] { return inner_.MoveToTrash(path); });
}

DosCode FaultyFileSystem::StampEntry(std::string_view path, EntryStamp& stamp) {
  return Run(FsOperation::kStampEntry, [&] { return inner_.StampEntry(path, stamp); });
}

DosCode FaultyFileSystem::DeleteIfUnchanged(std::string_view path, const EntryStamp& stamp,
                                            ReadOnlyEntry readOnly) {
  return Run(FsOperation::kDeleteIfUnchanged,
             [&] { return inner_.DeleteIfUnchanged(path, stamp, readOnly); });
}

DosCode FaultyFileSystem::CreateDirectory(std::string_view path) {
  return Run(FsOperation::kCreateDirectory, [&] { return inner_.CreateDirectory(path); });
}

// Shares its count with CreateDirectory: after one call of each, the next of either is number 3.
// made is emptied first, so a stopped call leaves no old identity in it.
DosCode FaultyFileSystem::CreateTargetDirectory(std::string_view path, DirectoryIdentity& made) {
  made = {};
  return Run(FsOperation::kCreateDirectory,
             [&] { return inner_.CreateTargetDirectory(path, made); });
}

DosCode FaultyFileSystem::RemoveDirectory(std::string_view path) {
  return Run(FsOperation::kRemoveDirectory, [&] { return inner_.RemoveDirectory(path); });
}

DosCode FaultyFileSystem::RemoveEmptiedDirectory(std::string_view path, const EntryId& id,
                                                 const EntryId& parent) {
  return Run(FsOperation::kRemoveDirectory,
             [&] { return inner_.RemoveEmptiedDirectory(path, id, parent); });
}

// Draws on the same count as Open, so a fault on the second kOpen may hit either method, whichever
// is called second.
DosCode FaultyFileSystem::OpenForViewing(std::string_view path,
                                         std::unique_ptr<ViewedFile>& file) {
  file.reset();
  const DosCode code =
      Run(FsOperation::kOpen, [&] { return inner_.OpenForViewing(path, file); });
  if (code != dos::kOk) file.reset();
  return code;
}

DosCode FaultyFileSystem::Open(std::string_view path, OpenMode mode, FileHandle& file) {
  file = kNoFile;
  const DosCode code = Run(FsOperation::kOpen, [&] { return inner_.Open(path, mode, file); });
  // Closes through inner_ and not through Close above it, so this cleanup is neither counted as a
  // kClose nor open to a fault of its own.
  if (code != dos::kOk && file != kNoFile) {
    inner_.Close(file);  // opened (and so created or truncated), but reported as failed
    file = kNoFile;
  }
  return code;
}

DosCode FaultyFileSystem::Read(FileHandle file, void* buffer, std::size_t capacity,
                               std::size_t& bytesRead) {
  bytesRead = 0;
  const DosCode code =
      Run(FsOperation::kRead, [&] { return inner_.Read(file, buffer, capacity, bytesRead); });
  // After a kAfter fault the buffer may already hold data, but the caller is told that none was
  // read.
  if (code != dos::kOk) bytesRead = 0;
  return code;
}

// Does without Run because a kAfter fault changes the size passed on: 5 bytes become 2, and 1
// becomes 0. The result of that shortened write is dropped in favour of the injected code.
DosCode FaultyFileSystem::Write(FileHandle file, const void* data, std::size_t size,
                                std::size_t& bytesWritten) {
  bytesWritten = 0;
  const Injected injected = NextFault(FsOperation::kWrite);
  if (injected.code == dos::kOk) return inner_.Write(file, data, size, bytesWritten);
  if (injected.timing == FaultTiming::kAfter) inner_.Write(file, data, size / 2, bytesWritten);
  return injected.code;
}

DosCode FaultyFileSystem::Close(FileHandle file) {
  // NextCall gives only the code, since the timing makes no difference here: the handle is closed
  // either way.
  const DosCode injected = NextCall(FsOperation::kClose);
  const DosCode code = inner_.Close(file);
  return injected != dos::kOk ? injected : code;
}

DosCode FaultyFileSystem::CopyLink(std::string_view source, std::string_view target,
                                   Replace replace, LinkDate date) {
  return Run(FsOperation::kCopyLink,
             [&] { return inner_.CopyLink(source, target, replace, date); });
}

DosCode FaultyFileSystem::OpenPendingFile(std::string_view target, Replace replace,
                                          FileHandle& file) {
  file = kNoFile;
  const DosCode code = Run(FsOperation::kOpenPendingFile,
                           [&] { return inner_.OpenPendingFile(target, replace, file); });
  if (code != dos::kOk && file != kNoFile) {
    inner_.Close(file);  // made, but reported as failed: discarded
    file = kNoFile;
  }
  return code;
}

DosCode FaultyFileSystem::CopyInto(std::string_view source, FileHandle file) {
  return Run(FsOperation::kCopyInto, [&] {
    const DosCode code = inner_.CopyInto(source, file);
    // Runs whatever code the wrapped copy returned, but not when a kBefore fault skips the copy.
    if (copyIntoHook_) copyIntoHook_(source);
    return code;
  });
}

DosCode FaultyFileSystem::SetOpenFileAttributes(FileHandle file, std::uint8_t attr) {
  return Run(FsOperation::kSetOpenFileAttributes,
             [&] { return inner_.SetOpenFileAttributes(file, attr); });
}

// Cannot use Run, which would return on a kBefore fault and leave the pending file open.
DosCode FaultyFileSystem::CommitPendingFile(FileHandle file) {
  const Injected injected = NextFault(FsOperation::kCommitPendingFile);
  if (injected.code != dos::kOk && injected.timing == FaultTiming::kBefore) {
    inner_.Close(file);  // a failed commit discards the pending file
    return injected.code;
  }
  const DosCode code = inner_.CommitPendingFile(file);
  return injected.code != dos::kOk ? injected.code : code;
}

DosCode FaultyFileSystem::CopyWholeFile(const FileCopyJob& job) {
  // On this path kCopyWholeFile is not counted, its faults do not fire and its hook is not called;
  // faults belong on the single steps instead.
  if (!concurrentCopies_) return FileSystem::CopyWholeFile(job);  // through the calls above
  return Run(FsOperation::kCopyWholeFile, [&] {
    if (copyWholeFileHook_) copyWholeFileHook_(job);
    return inner_.CopyWholeFile(job);
  });
}

DosCode FaultyFileSystem::PlaceOfTarget(std::string_view source, std::string_view target,
                                        TargetPlace& place) {
  // Gives place a defined value even when a fault stops the call.
  place = TargetPlace::kElsewhere;
  return Run(FsOperation::kPlaceOfTarget,
             [&] { return inner_.PlaceOfTarget(source, target, place); });
}

DosCode FaultyFileSystem::SetEntryTime(std::string_view path, std::uint32_t packedTime) {
  return Run(FsOperation::kSetEntryTime, [&] { return inner_.SetEntryTime(path, packedTime); });
}

DosCode FaultyFileSystem::CurrentDirectoryOf(int drive, std::string& directory) {
  return Run(FsOperation::kCurrentDirectoryOf,
             [&] { return inner_.CurrentDirectoryOf(drive, directory); });
}

DosCode FaultyFileSystem::SetCurrentDrive(int drive) {
  return Run(FsOperation::kSetCurrentDrive, [&] { return inner_.SetCurrentDrive(drive); });
}

DosCode FaultyFileSystem::ChangeDirectory(std::string_view path) {
  return Run(FsOperation::kChangeDirectory, [&] { return inner_.ChangeDirectory(path); });
}

std::int64_t FaultyFileSystem::FreeBytes(int drive) {
  // Tests whether an answer is set, not its value, so a fixed 0 does report a full disk.
  return freeBytes_ ? *freeBytes_ : inner_.FreeBytes(drive);
}

// With an answer set for drive 1 and a general one as well, drive 1 gets its own and drive 3 the
// general one; only without either is the wrapped file system asked.
DriveGeometry FaultyFileSystem::GetDriveGeometry(int drive) {
  if (const auto found = driveGeometry_.find(drive); found != driveGeometry_.end()) {
    return found->second;
  }
  return geometry_ ? *geometry_ : inner_.GetDriveGeometry(drive);
}

DosCode FaultyFileSystem::GetVolumeLabel(int drive, std::string& label) {
  return Run(FsOperation::kGetVolumeLabel, [&] { return inner_.GetVolumeLabel(drive, label); });
}

DosCode FaultyFileSystem::SetVolumeLabel(int drive, std::string_view text) {
  return Run(FsOperation::kSetVolumeLabel, [&] { return inner_.SetVolumeLabel(drive, text); });
}

DosCode FaultyFileSystem::RemoveVolumeLabel(int drive) {
  return Run(FsOperation::kRemoveVolumeLabel, [&] { return inner_.RemoveVolumeLabel(drive); });
}

DosCode FaultyFileSystem::DosToHost(std::string_view dosPath, std::string& hostPath) {
  return Run(FsOperation::kDosToHost, [&] { return inner_.DosToHost(dosPath, hostPath); });
}

}  // namespace fenrik
