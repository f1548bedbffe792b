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
