#include "commands/copy_entry.h"

#include "commands/file_step.h"
#include "commands/new_name.h"
#include "commands/same_name.h"
#include "panes/batch_walk.h"
#include "panes/shown_names.h"
#include "util/path.h"

namespace fenrik {

namespace {

char FoldLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Two DOS paths name the same entry: the drive letter without regard to case, the rest
// exactly (the disk is case-sensitive).
bool SamePath(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const std::size_t drive = a.size() >= 2 && a[1] == ':' ? 1 : 0;
  if (drive == 1 && FoldLetter(a[0]) != FoldLetter(b[0])) return false;
  return a.substr(drive) == b.substr(drive);
}

const char* PromptOf(const CopyKind& kind) {
  if (kind.move) return "Verschiebe als";
  return kind.duplicate ? "Dupliziere als" : "Kopiere als";
}

// The name the entry gets at the target: the one the user types (a text that is no single
// name is refused and asked for again), or name itself after Cancel.
std::string AskTargetName(CopyRun& run, const std::string& name) {
  std::string typed;
  const NameAnswer answer =
      AskNewName(run.context, PromptOf(run.kind), ShownPath(name), EmptyName::Refused, typed);
  return answer == NameAnswer::Typed ? typed : name;
}

struct Attempt {
  DosCode code = dos::kOk;
  // The entry can never be copied (a FIFO, socket or device): a retry cannot help, so the
  // report offers none and the walk goes on with the next entry.
  bool never = false;
};

DosCode TransferLink(CopyRun& run, const std::string& source, const std::string& target,
                     const SearchResult* existing) {
  FileSystem& files = run.context.services.files;
  const Replace replace = existing != nullptr ? Replace::kExisting : Replace::kNever;
  if (!run.kind.move) return files.CopyLink(source, target, replace);
  if (MoveTriesRename(source, target, existing != nullptr)) {
    const DosCode code = files.Rename(source, target);
    if (code != dos::kNotSameDevice) return code;
  }
  if (const DosCode code = files.CopyLink(source, target, replace)) return code;
  return files.DeleteFile(source) == dos::kOk ? dos::kOk : dos::kAccessDenied;
}

// A FIFO, socket or device is never opened; a move on one file system renames it.
Attempt TransferSpecial(CopyRun& run, const std::string& source, const std::string& target,
                        const SearchResult* existing) {
  if (run.kind.move && MoveTriesRename(source, target, existing != nullptr)) {
    const DosCode code = run.context.services.files.Rename(source, target);
    if (code != dos::kNotSameDevice) return {code};
  }
  return {dos::kAccessDenied, true};
}

DosCode MakeTargetDirectory(CopyRun& run, const std::string& source, const std::string& target,
                            const SearchResult& entry, bool wholeMove, bool& movedWhole) {
  FileSystem& files = run.context.services.files;
  // Anything that keeps the one rename from working (another file system, the target inside
  // the source) leaves the move to the walk.
  if (wholeMove && files.Rename(source, target) == dos::kOk) {
    movedWhole = true;
    return dos::kOk;
  }
  const DosCode code = files.CreateDirectory(target);
  if (code == dos::kOk && run.switches.keepDate) {
    run.createdDirectories.push_back({target, entry.time});
  }
  return code;
}

Attempt TryEntry(CopyRun& run, const std::string& source, const std::string& target,
                 bool topLevel) {
  FileSystem& files = run.context.services.files;
  SearchResult entry;
  if (const DosCode code = LookupEntry(files, source, entry)) return {code};
  const SameNameAnswer same = SameNameRule(run.context, entry, target, run.params);
  const SearchResult* existing = same.existing ? &*same.existing : nullptr;
  const bool directory = (entry.attr & kAttrDirectory) != 0 && !entry.isLink;
  bool movedWhole = false;
  DosCode code = dos::kOk;
  if (same.proceed) {
    if (entry.isLink) {
      code = TransferLink(run, source, target, existing);
    } else if (directory) {
      const bool wholeMove = run.wholeDirectoryMoves && topLevel && existing == nullptr &&
                             !entry.isMountPoint;
      code = MakeTargetDirectory(run, source, target, entry, wholeMove, movedWhole);
    } else if (entry.isSpecial) {
      return TransferSpecial(run, source, target, existing);
    } else {
      code = CopyFileData(run.context, source, target, run.switches,
                          {.source = &entry, .targetLookedUp = true, .existingTarget = existing});
    }
  }
  // Also when the directory was found at the target already: the walk empties it.
  if (code == dos::kOk && run.kind.move && directory && !movedWhole) {
    AddToRemovalList(run.removals, source);
  }
  return {code};
}

}  // namespace

std::uint8_t CopyOneEntry(CopyRun& run, const std::string& source) {
  if (run.prefixLength == 0) {
    run.prefixLength = PathSplit(source).directory.size();
    if (run.prefixLength < source.size() && source[run.prefixLength] == '\\') ++run.prefixLength;
  }
  const std::string relative = source.substr(std::min(run.prefixLength, source.size()));
  std::string target = PathJoin(run.targetDirectory, relative);
  if (run.kind.askNewName) {
    const SplitPath split = PathSplit(target);
    target = PathJoin(split.directory, AskTargetName(run, split.name));
  }
  if (SamePath(target, source)) return WalkContinue;
  const bool topLevel = relative.find('\\') == std::string::npos;
  FileErrorState& error = run.context.state.fileError;
  for (;;) {
    const Attempt attempt = TryEntry(run, source, target, topLevel);
    error.fileErrorCode = attempt.code;
    if (attempt.code == dos::kOk) return WalkContinue;
    const RetryOffer retry = attempt.never ? RetryOffer::No : RetryOffer::Yes;
    const FileErrorAnswer answer =
        ReportFileError(run.context.dialogs, error, ShownName(source), retry);
    if (attempt.never) return WalkContinue;
    if (answer != FileErrorAnswer::Retry) return WalkStopKeepMark;
  }
}

void DateCreatedDirectories(CopyRun& run) {
  FileSystem& files = run.context.services.files;
  // Their contents are all in place: nothing changes these dates any more.
  for (auto it = run.createdDirectories.rbegin(); it != run.createdDirectories.rend(); ++it) {
    const DosCode code = RetryFileStep(run.context, ShownName(it->path), [&] {
      return files.SetEntryTime(it->path, it->time);
    });
    if (code != dos::kOk) break;
  }
  run.createdDirectories.clear();
}

}  // namespace fenrik
