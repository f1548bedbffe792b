#include "commands/copy_file_data.h"

#include "commands/entry_commands.h"

namespace fenrik {

namespace {

constexpr std::uint8_t kCopiedBits = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;

char FoldLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Both paths start with the same drive letter ("C:\").
bool SameDrive(std::string_view a, std::string_view b) {
  if (a.size() < 3 || b.size() < 3 || a[1] != ':') return false;
  for (std::size_t i = 0; i < 3; ++i) {
    if (FoldLetter(a[i]) != FoldLetter(b[i])) return false;
  }
  return true;
}

std::uint8_t WithArchiveRule(std::uint8_t attr, const CopySwitches& switches) {
  if (switches.keepArchive) return attr;
  return switches.clearArchive ? static_cast<std::uint8_t>(attr & ~kAttrArchive)
                               : static_cast<std::uint8_t>(attr | kAttrArchive);
}

// What a rename leaves to do: the present date (the touch sets the archive bit too) and the
// archive rule.
DosCode AfterRename(CommandContext& context, std::string_view target,
                    const CopySwitches& switches) {
  FileSystem& files = context.services.files;
  if (!switches.keepDate && TouchFile(context, target, OnLink::Skip) != dos::kOk) {
    return dos::kAccessDenied;
  }
  if (switches.keepArchive) return dos::kOk;
  std::uint8_t attr = 0;
  if (const DosCode code = files.GetAttributes(target, attr)) return code;
  const std::uint8_t wanted = WithArchiveRule(attr, switches);
  return wanted == attr ? dos::kOk : files.SetAttributes(target, wanted);
}

// The bytes into a pending file, its attributes and date, then the one step that puts it
// in place. The source goes only after that, for a move.
DosCode CopyThroughPendingFile(CommandContext& context, std::string_view source,
                               std::string_view target, const CopySwitches& switches,
                               const SearchResult& sourceEntry, const SearchResult* existing) {
  FileSystem& files = context.services.files;
  if (existing != nullptr) {
    // A directory is never replaced by a file; a read-only file only when the caller allows.
    if ((existing->attr & kAttrDirectory) != 0 && !existing->isLink) return dos::kAccessDenied;
    if ((existing->attr & kAttrReadOnly) != 0 && !switches.clearAttributes && !existing->isLink) {
      return dos::kAccessDenied;
    }
  }
  FileHandle file = kNoFile;
  if (const DosCode code = files.OpenPendingFile(target, file)) return code;
  DosCode code = files.CopyInto(source, file);
  if (code == dos::kOk) {
    code = files.SetOpenFileAttributes(
        file, WithArchiveRule(sourceEntry.attr & kCopiedBits, switches));
  }
  if (code == dos::kOk && switches.keepDate) code = files.SetFileTime(file, sourceEntry.time);
  if (code != dos::kOk) {
    files.Close(file);  // discards the pending file
    return code;
  }
  code = files.CommitPendingFile(file, existing != nullptr ? Replace::kExisting : Replace::kNever);
  if (code != dos::kOk || !switches.move) return code;
  if (switches.clearAttributes && (sourceEntry.attr & kAttrReadOnly) != 0) {
    files.SetAttributes(source, 0);  // the delete below reports what matters
  }
  return files.DeleteFile(source) == dos::kOk ? dos::kOk : dos::kAccessDenied;
}

DosCode CopyOrMove(CommandContext& context, std::string_view source, std::string_view target,
                   const CopySwitches& switches, const KnownEntries& known) {
  FileSystem& files = context.services.files;
  SearchResult found;
  const SearchResult* existing = known.existingTarget;
  if (!known.targetLookedUp && LookupEntry(files, target, found) == dos::kOk) existing = &found;
  if (switches.move && switches.allowRename &&
      MoveTriesRename(source, target, existing != nullptr)) {
    const DosCode code = files.Rename(source, target);
    if (code == dos::kOk) return AfterRename(context, target, switches);
    // Two file systems: the copy takes over.
    if (code != dos::kNotSameDevice) return code;
  }
  SearchResult sourceFound;
  const SearchResult* sourceEntry = known.source;
  if (sourceEntry == nullptr) {
    if (LookupEntry(files, source, sourceFound) != dos::kOk) return dos::kFileNotFound;
    sourceEntry = &sourceFound;
  }
  return CopyThroughPendingFile(context, source, target, switches, *sourceEntry, existing);
}

}  // namespace

bool MoveTriesRename(std::string_view source, std::string_view target, bool targetExists) {
  return !targetExists || SameDrive(source, target);
}

DosCode CopyFileData(CommandContext& context, std::string_view source, std::string_view target,
                     const CopySwitches& switches, const KnownEntries& known) {
  context.state.fileError.fileErrorCode = dos::kOk;
  const DosCode code = CopyOrMove(context, source, target, switches, known);
  context.state.fileError.fileErrorCode = code;
  return code;
}

}  // namespace fenrik
