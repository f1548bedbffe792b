#include "platform/file_system.h"

namespace fenrik {

DosCode FileSystem::CopyWholeFile(const FileCopyJob& job) {
  EntryStamp stamp;
  if (job.deleteSource) {
    if (const DosCode code = StampEntry(job.source, stamp)) return code;
  }
  FileHandle file = kNoFile;
  if (const DosCode code = OpenPendingFile(job.target, job.replace, file)) return code;
  DosCode code = CopyInto(job.source, file);
  if (code == dos::kOk) code = SetOpenFileAttributes(file, job.attr);
  if (code == dos::kOk && job.time) code = SetFileTime(file, *job.time);
  if (code != dos::kOk) {
    Close(file);  // discards the pending file
    return code;
  }
  if (const DosCode committed = CommitPendingFile(file)) return committed;
  if (!job.deleteSource) return dos::kOk;
  return DeleteCopiedSource(*this, job, stamp);
}

DosCode FileSystem::TouchEntry(std::string_view path, std::uint32_t packedTime,
                               bool followLinks, std::uint8_t& attr, bool& isLink) {
  isLink = false;
  std::uint8_t old = 0;
  if (followLinks) {
    if (const DosCode code = GetAttributes(path, old)) return code;
  } else {
    SearchResult entry;
    if (const DosCode code = LookupEntry(*this, path, entry)) return code;
    isLink = entry.isLink;
    if (isLink) return dos::kOk;
    old = entry.attr;
  }
  // As if opened for writing: a read-only file refuses as it would refuse a change.
  if (const DosCode code = SetFileDate(path, packedTime)) return code;
  const auto touched = static_cast<std::uint8_t>(old | kAttrArchive);
  if (touched != old) {
    if (const DosCode code = SetAttributes(path, touched)) return code;
  }
  attr = touched;
  return dos::kOk;
}

DosCode DeleteCopiedSource(FileSystem& files, const FileCopyJob& job, const EntryStamp& stamp) {
  const ReadOnlyEntry readOnly =
      job.clearSourceReadOnly ? ReadOnlyEntry::kDelete : ReadOnlyEntry::kRefuse;
  return CopiedSourceCode(files.DeleteIfUnchanged(job.source, stamp, readOnly));
}

DosCode CopiedSourceCode(DosCode deleted) {
  if (deleted == dos::kOk || deleted == dos::kSourceChanged) return deleted;
  // Removed by someone else: the copy in place is all that is left of it, as a move leaves it.
  return deleted == dos::kFileNotFound ? dos::kOk : dos::kSourceKept;
}

}  // namespace fenrik
