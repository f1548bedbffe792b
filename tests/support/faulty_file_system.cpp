#include "support/faulty_file_system.h"

namespace fenrik {

namespace {

class FaultySearch final : public DirectorySearch {
 public:
  FaultySearch(FaultyFileSystem& owner, std::unique_ptr<DirectorySearch> inner)
      : owner_(owner), inner_(std::move(inner)) {}

  DosCode FindNext(SearchResult& result) override {
    if (ended_) return dos::kNoMoreFiles;
    DosCode code = owner_.NextCall(FsOperation::kFindNext);
    if (code == dos::kOk) code = inner_->FindNext(result);
    if (code != dos::kOk) ended_ = true;
    return code;
  }

 private:
  FaultyFileSystem& owner_;
  std::unique_ptr<DirectorySearch> inner_;
  bool ended_ = false;
};

}  // namespace

void FaultyFileSystem::FailCall(FsOperation operation, int n, DosCode code) {
  faults_.push_back({operation, calls_[Index(operation)] + n, false, code});
}

void FaultyFileSystem::FailFrom(FsOperation operation, int n, DosCode code) {
  faults_.push_back({operation, calls_[Index(operation)] + n, true, code});
}

void FaultyFileSystem::ClearFaults() { faults_.clear(); }

DosCode FaultyFileSystem::NextCall(FsOperation operation) {
  const int call = ++calls_[Index(operation)];
  for (const Fault& fault : faults_) {
    if (fault.operation != operation) continue;
    if (call == fault.firstCall || (fault.sticky && call > fault.firstCall)) return fault.code;
  }
  return dos::kOk;
}

DosCode FaultyFileSystem::FindFirst(std::string_view pattern, std::uint8_t attributeMask,
                                    SearchResult& result,
                                    std::unique_ptr<DirectorySearch>& search) {
  search.reset();
  if (const DosCode code = NextCall(FsOperation::kFindFirst)) return code;
  std::unique_ptr<DirectorySearch> inner;
  const DosCode code = inner_.FindFirst(pattern, attributeMask, result, inner);
  if (code == dos::kOk) search = std::make_unique<FaultySearch>(*this, std::move(inner));
  return code;
}

DosCode FaultyFileSystem::GetAttributes(std::string_view path, std::uint8_t& attr) {
  if (const DosCode code = NextCall(FsOperation::kGetAttributes)) return code;
  return inner_.GetAttributes(path, attr);
}

DosCode FaultyFileSystem::SetAttributes(std::string_view path, std::uint8_t attr) {
  if (const DosCode code = NextCall(FsOperation::kSetAttributes)) return code;
  return inner_.SetAttributes(path, attr);
}

DosCode FaultyFileSystem::SetFileTime(FileHandle file, std::uint32_t packedTime) {
  if (const DosCode code = NextCall(FsOperation::kSetFileTime)) return code;
  return inner_.SetFileTime(file, packedTime);
}

DosCode FaultyFileSystem::Rename(std::string_view oldPath, std::string_view newPath) {
  if (const DosCode code = NextCall(FsOperation::kRename)) return code;
  return inner_.Rename(oldPath, newPath);
}

DosCode FaultyFileSystem::DeleteFile(std::string_view path) {
  if (const DosCode code = NextCall(FsOperation::kDeleteFile)) return code;
  return inner_.DeleteFile(path);
}

DosCode FaultyFileSystem::CreateDirectory(std::string_view path) {
  if (const DosCode code = NextCall(FsOperation::kCreateDirectory)) return code;
  return inner_.CreateDirectory(path);
}

DosCode FaultyFileSystem::RemoveDirectory(std::string_view path) {
  if (const DosCode code = NextCall(FsOperation::kRemoveDirectory)) return code;
  return inner_.RemoveDirectory(path);
}

DosCode FaultyFileSystem::Open(std::string_view path, OpenMode mode, FileHandle& file) {
  file = kNoFile;
  if (const DosCode code = NextCall(FsOperation::kOpen)) return code;
  return inner_.Open(path, mode, file);
}

DosCode FaultyFileSystem::Read(FileHandle file, void* buffer, std::size_t capacity,
                               std::size_t& bytesRead) {
  bytesRead = 0;
  if (const DosCode code = NextCall(FsOperation::kRead)) return code;
  return inner_.Read(file, buffer, capacity, bytesRead);
}

DosCode FaultyFileSystem::Write(FileHandle file, const void* data, std::size_t size,
                                std::size_t& bytesWritten) {
  bytesWritten = 0;
  if (const DosCode code = NextCall(FsOperation::kWrite)) return code;
  return inner_.Write(file, data, size, bytesWritten);
}

DosCode FaultyFileSystem::Close(FileHandle file) {
  const DosCode injected = NextCall(FsOperation::kClose);
  const DosCode code = inner_.Close(file);
  return injected != dos::kOk ? injected : code;
}

DosCode FaultyFileSystem::CopyLink(std::string_view source, std::string_view target) {
  if (const DosCode code = NextCall(FsOperation::kCopyLink)) return code;
  return inner_.CopyLink(source, target);
}

DosCode FaultyFileSystem::CopyFileData(std::string_view source, std::string_view target,
                                       PartialTarget partial) {
  if (const DosCode code = NextCall(FsOperation::kCopyFileData)) return code;
  return inner_.CopyFileData(source, target, partial);
}

DosCode FaultyFileSystem::CurrentDirectoryOf(int drive, std::string& directory) {
  if (const DosCode code = NextCall(FsOperation::kCurrentDirectoryOf)) return code;
  return inner_.CurrentDirectoryOf(drive, directory);
}

DosCode FaultyFileSystem::SetCurrentDrive(int drive) {
  if (const DosCode code = NextCall(FsOperation::kSetCurrentDrive)) return code;
  return inner_.SetCurrentDrive(drive);
}

DosCode FaultyFileSystem::ChangeDirectory(std::string_view path) {
  if (const DosCode code = NextCall(FsOperation::kChangeDirectory)) return code;
  return inner_.ChangeDirectory(path);
}

std::int64_t FaultyFileSystem::FreeBytes(int drive) {
  return freeBytes_ ? *freeBytes_ : inner_.FreeBytes(drive);
}

DriveGeometry FaultyFileSystem::GetDriveGeometry(int drive) {
  if (const auto found = driveGeometry_.find(drive); found != driveGeometry_.end()) {
    return found->second;
  }
  return geometry_ ? *geometry_ : inner_.GetDriveGeometry(drive);
}

DosCode FaultyFileSystem::GetVolumeLabel(int drive, std::string& label) {
  if (const DosCode code = NextCall(FsOperation::kGetVolumeLabel)) return code;
  return inner_.GetVolumeLabel(drive, label);
}

DosCode FaultyFileSystem::SetVolumeLabel(int drive, std::string_view text) {
  if (const DosCode code = NextCall(FsOperation::kSetVolumeLabel)) return code;
  return inner_.SetVolumeLabel(drive, text);
}

DosCode FaultyFileSystem::RemoveVolumeLabel(int drive) {
  if (const DosCode code = NextCall(FsOperation::kRemoveVolumeLabel)) return code;
  return inner_.RemoveVolumeLabel(drive);
}

DosCode FaultyFileSystem::DosToHost(std::string_view dosPath, std::string& hostPath) {
  if (const DosCode code = NextCall(FsOperation::kDosToHost)) return code;
  return inner_.DosToHost(dosPath, hostPath);
}

}  // namespace fenrik
