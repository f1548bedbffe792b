/*
 * Carries out a copy or move of one file by settling every choice first and then handing the file
 * system a single job. CopyFileData wraps CopyOrMove and records its result in the context;
 * CopyOrMove tries RenameForMove when the switches allow it and otherwise has PlanFileCopy fill a
 * FileCopyJob for CopyWholeFile. Both routes apply the archive bit through WithArchiveRule.
 * PlanFileCopy uses only its arguments, with no disk access or context.
 */
#include "commands/copy_file_data.h"

#include "commands/entry_commands.h"

namespace fenrik {

namespace {

constexpr std::uint8_t kCopiedBits = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;

char FoldLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// keepArchive wins over clearArchive. With neither set the bit is switched on, so a read-only file
// without it ends up read-only plus archive.
std::uint8_t WithArchiveRule(std::uint8_t attr, const CopySwitches& switches) {
  if (switches.keepArchive) return attr;
  return switches.clearArchive ? static_cast<std::uint8_t>(attr & ~kAttrArchive)
                               : static_cast<std::uint8_t>(attr | kAttrArchive);
}

// What a rename leaves to do: the present date (the touch sets the archive bit too) and the
// archive rule. A link and a FIFO, socket or device have neither a date nor bits of their own
// to change.
DosCode AfterRename(CommandContext& context, std::string_view target,
                    const CopySwitches& switches) {
  FileSystem& files = context.services.files;
  // The renamed entry still has its own date and bits, so with both kept even the lookup is
  // spared.
  if (switches.keepDate && switches.keepArchive) return dos::kOk;
  SearchResult moved;
  if (const DosCode code = LookupEntry(files, target, moved)) return code;
  if (moved.isLink || moved.isSpecial) return dos::kOk;
  if (!switches.keepDate && TouchFile(context, target, OnLink::Skip) != dos::kOk) {
    return dos::kAccessDenied;
  }
  if (switches.keepArchive) return dos::kOk;
  // Read afresh after the touch, because moved.attr may lack the archive bit the touch sets;
  // clearing the bit any earlier would be undone by it.
  std::uint8_t attr = 0;
  if (const DosCode code = files.GetAttributes(target, attr)) return code;
  const std::uint8_t wanted = WithArchiveRule(attr, switches);
  return wanted == attr ? dos::kOk : files.SetAttributes(target, wanted);
}

DosCode CopyOrMove(CommandContext& context, std::string_view source, std::string_view target,
                   const CopySwitches& switches, const KnownEntries& known,
                   const CopyBytesHook& onBytes) {
  FileSystem& files = context.services.files;
  SearchResult found;
  const SearchResult* existing = known.existingTarget;
  // Any failed lookup counts as no target, which leads to Replace::kNever below. existing may
  // point into found, so found has to outlive the planning step.
  if (!known.targetLookedUp && LookupEntry(files, target, found) == dos::kOk) existing = &found;
  if (switches.move && switches.allowRename) {
    const DosCode code = RenameForMove(context, source, target, switches,
                                       existing != nullptr ? Replace::kExisting : Replace::kNever);
    // Any other failure ends the move here without falling back to a copy.
    if (code != dos::kNotSameDevice) return code;  // 17: two file systems, the copy takes over
  }
  // Looked up only now, so a move settled by the rename never pays for it.
  SearchResult sourceFound;
  const SearchResult* sourceEntry = known.source;
  if (sourceEntry == nullptr) {
    if (LookupEntry(files, source, sourceFound) != dos::kOk) return dos::kFileNotFound;
    sourceEntry = &sourceFound;
  }
  FileCopyJob job;
  if (const DosCode code = PlanFileCopy(source, target, switches, *sourceEntry, existing, job)) {
    return code;
  }
  job.onBytes = onBytes;
  return files.CopyWholeFile(job);
}

}  // namespace

DosCode PlanFileCopy(std::string_view source, std::string_view target,
                     const CopySwitches& switches, const SearchResult& sourceEntry,
                     const SearchResult* existing, FileCopyJob& job) {
  if (existing != nullptr) {
    // A directory is never replaced by a file; a read-only file only when the caller allows.
    if ((existing->attr & kAttrDirectory) != 0 && !existing->isLink) return dos::kAccessDenied;
    // An existing link passes both tests, whatever its attribute bits say.
    if ((existing->attr & kAttrReadOnly) != 0 && !switches.clearAttributes && !existing->isLink) {
      return dos::kAccessDenied;
    }
  }
  job.source = std::string(source);
  job.target = std::string(target);
  job.replace = existing != nullptr ? Replace::kExisting : Replace::kNever;
  // The mask keeps bits such as the directory bit out of the new file; the archive rule comes
  // after it and has the last word.
  job.attr = WithArchiveRule(sourceEntry.attr & kCopiedBits, switches);
  job.time = switches.keepDate ? std::optional<std::uint32_t>(sourceEntry.time) : std::nullopt;
  job.deleteSource = switches.move;
  job.clearSourceReadOnly =
      switches.move && switches.clearAttributes && (sourceEntry.attr & kAttrReadOnly) != 0;
  return dos::kOk;
}

bool SameDrive(std::string_view a, std::string_view b) {
  // b[1] needs no test of its own, since the loop compares it with the colon in a. "c:\x" and
  // "C:\y" match, while a bare "C:" is too short and gives false.
  if (a.size() < 3 || b.size() < 3 || a[1] != ':') return false;
  for (std::size_t i = 0; i < 3; ++i) {
    if (FoldLetter(a[i]) != FoldLetter(b[i])) return false;
  }
  return true;
}

DosCode RenameForMove(CommandContext& context, std::string_view source, std::string_view target,
                      const CopySwitches& switches, Replace replace) {
  FileSystem& files = context.services.files;
  const DosCode code = replace == Replace::kExisting ? files.RenameReplacing(source, target)
                                                     : files.Rename(source, target);
  // AfterRename looks the entry up under its new name, so it can only follow a successful rename.
  return code == dos::kOk ? AfterRename(context, target, switches) : code;
}

DosCode CopyFileData(CommandContext& context, std::string_view source, std::string_view target,
                     const CopySwitches& switches, const KnownEntries& known,
                     const CopyBytesHook& onBytes) {
  context.state.fileError.fileErrorCode = dos::kOk;
  const DosCode code = CopyOrMove(context, source, target, switches, known, onBytes);
  // Stored on success too, so the record and the return value agree.
  context.state.fileError.fileErrorCode = code;
  return code;
}

}  // namespace fenrik
