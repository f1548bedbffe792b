/*
 * Builds the copy in a pending file, commits it, and only then deletes a moved source, so a
 * failure before the commit leaves the target as it was.
 */
#include "platform/file_system.h"

namespace fenrik {

DosCode FileSystem::CopyWholeFile(const FileCopyJob& job) {
  FileHandle file = kNoFile;
  if (const DosCode code = OpenPendingFile(job.target, job.replace, file)) return code;
  DosCode code = CopyInto(job.source, file);
  if (code == dos::kOk) code = SetOpenFileAttributes(file, job.attr);
  if (code == dos::kOk && job.time) code = SetFileTime(file, *job.time);
  if (code != dos::kOk) {
    Close(file);  // discards the pending file
    return code;
  }
  // No Close follows: the commit ends the handle even when it fails.
  if (const DosCode committed = CommitPendingFile(file)) return committed;
  if (!job.deleteSource) return dos::kOk;
  if (job.clearSourceReadOnly) SetAttributes(job.source, 0);  // the delete reports what matters
  return DeleteFile(job.source) == dos::kOk ? dos::kOk : dos::kSourceKept;
}

}  // namespace fenrik
