#include "commands/copy_entry.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "commands/file_step.h"
#include "commands/new_name.h"
#include "commands/same_name.h"
#include "panes/batch_walk.h"
#include "panes/progress_window.h"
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
  // The failing step concerned the target (a directory that cannot be made, a file that
  // cannot be put there): the report names it instead of the source.
  bool atTarget = false;
  bool whole = false;       // a directory moved by one rename: nothing to walk in it
  bool notEntered = false;  // a directory whose target is no directory: its tree stays out
};

bool SourceOpens(FileSystem& files, const std::string& source) {
  FileHandle file = kNoFile;
  if (files.Open(source, OpenMode::kRead, file) != dos::kOk) return false;
  files.Close(file);
  return true;
}

// The failed copy of a file, with the entry its report names.
Attempt FailedFileCopy(FileSystem& files, const std::string& source, DosCode code) {
  if (code == dos::kOk) return {code};
  const bool opens = (code == dos::kAccessDenied) && SourceOpens(files, source);
  return {.code = code,
          .never = false,
          .atTarget = EntryOfCopyFailure(code, opens) == ReportedEntry::Target};
}

// Whether the pane lists the source as something that is no directory: for a marked entry
// its line tells (as the listing saw it), for an entry inside a walked directory nothing does.
bool ListedAsNoDirectory(CopyRun& run, const std::string& source) {
  const int active = ActivePane(run.context);
  const PaneState& pane = run.context.panes.panes[static_cast<std::size_t>(active)];
  if (pane.current >= pane.entries.size()) return false;
  const DirEntry& entry = pane.entries[pane.current];
  const std::size_t slash = source.find_last_of("\\:");
  const std::string_view name =
      std::string_view(source).substr(slash == std::string::npos ? 0 : slash + 1);
  return entry.name == name && (!entry.IsDir() || entry.isLink);
}

// A marked directory whose target is itself or lies inside it, by whatever names (another
// drive letter on the same directory, a link on the way): the walk would meet what it made and
// go on until the path is too long. It is refused, with a word why; the walk goes on.
bool RefusedIntoItself(CopyRun& run, const std::string& source, const std::string& target) {
  TargetPlace place = TargetPlace::kElsewhere;
  if (run.context.services.files.PlaceOfTarget(source, target, place) != dos::kOk ||
      place == TargetPlace::kElsewhere) {
    return false;  // a source that cannot be looked at is reported by the attempt
  }
  // An entry no list showed (one handed over by another program) may be a file whose target
  // is itself by another way: the same-name decision leaves that as it is, with nothing said.
  SearchResult entry;
  if (LookupEntry(run.context.services.files, source, entry) == dos::kOk &&
      ((entry.attr & kAttrDirectory) == 0 || entry.isLink)) {
    return false;
  }
  ShowCommandError(run.context, "Das Verzeichnis\r\n\r\n" + ShownName(source) +
                                    "\r\n\r\nkann nicht " +
                                    (place == TargetPlace::kSource ? "auf" : "in") +
                                    " sich selbst " +
                                    (run.kind.move ? "verschoben" : "kopiert") + " werden.");
  return true;
}

bool IsDirectory(const SearchResult& entry) {
  return (entry.attr & kAttrDirectory) != 0 && !entry.isLink;
}

// The rename a move tries first, replacing an entry at target only where the same-name rule
// agreed to (existing).
DosCode RenameMoved(FileSystem& files, const std::string& source, const std::string& target,
                    const SearchResult* existing) {
  return existing != nullptr ? files.RenameReplacing(source, target)
                             : files.Rename(source, target);
}

DosCode TransferLink(CopyRun& run, const std::string& source, const std::string& target,
                     const SearchResult* existing, bool renameTried) {
  FileSystem& files = run.context.services.files;
  const Replace replace = existing != nullptr ? Replace::kExisting : Replace::kNever;
  const LinkDate date = run.switches.keepDate ? LinkDate::kSource : LinkDate::kNow;
  if (!run.kind.move) return files.CopyLink(source, target, replace, date);
  if (!renameTried) {
    const DosCode code = RenameMoved(files, source, target, existing);
    if (code != dos::kNotSameDevice) return code;
  }
  // Only the link that was copied goes: one put in its place meanwhile stays.
  EntryStamp stamp;
  if (const DosCode code = files.StampEntry(source, stamp)) return code;
  if (const DosCode code = files.CopyLink(source, target, replace, date)) return code;
  FileCopyJob job;
  job.source = source;
  return DeleteCopiedSource(files, job, stamp);
}

// A FIFO, socket or device is never opened; a move on one file system renames it.
Attempt TransferSpecial(CopyRun& run, const std::string& source, const std::string& target,
                        const SearchResult* existing, bool renameTried) {
  if (run.kind.move && !renameTried) {
    const DosCode code = RenameMoved(run.context.services.files, source, target, existing);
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
  DirectoryIdentity made;
  const DosCode code = files.CreateTargetDirectory(target, made);
  if (code != dos::kOk) return code;
  run.madeDirectories.insert(target);
  if (made.known()) run.targetIdentities[target] = made;
  if (run.switches.keepDate) run.createdDirectories.push_back({target, entry.time});
  return code;
}

// The same-name decision, unless the target's directory is one this run made: it holds only
// what the run put there, so nothing of the target's name can be there (should something
// appear meanwhile, the copy does not replace it). An entry that is no directory and whose
// target is itself, reached by another way (the other pane shows its directory through a
// link or another drive letter), is left as it is, whatever the rules say: there is nothing
// to ask, and a move would delete what it had just put there.
SameNameAnswer DecideTarget(CopyRun& run, const std::string& source, const SearchResult& entry,
                            const std::string& target) {
  if (run.madeDirectories.count(PathSplit(target).directory) != 0) return {};
  std::optional<SearchResult> existing = LookupTarget(run.context, target);
  // A link at the target is never entered as a directory, whoever planted it and wherever it
  // leads: it is an entry that is no directory, which a directory cannot replace.
  if (existing && existing->isLink) {
    existing->attr = static_cast<std::uint8_t>(existing->attr & ~kAttrDirectory);
  }
  if (existing && existing->name == entry.name && !IsDirectory(entry)) {
    TargetPlace place = TargetPlace::kElsewhere;
    if (run.context.services.files.PlaceOfTarget(source, target, place) == dos::kOk &&
        place == TargetPlace::kSource) {
      return {.proceed = false, .existing = std::move(existing)};
    }
  }
  return ApplySameNameRule(run.context, entry, std::move(existing), run.params, run.answers);
}

// A move on one drive renames what is no directory before it asks anything: where the rename
// works nothing of that name was there (the same-name rule would have found nothing), and
// where a target is in the way the rule is asked then; when it agrees, the rename replaces
// the target in one step (never a directory). renamed is false when the rename needs the
// copy (another file system). entry: the source as looked up, or null when it was not.
Attempt RenameFirst(CopyRun& run, const std::string& source, const std::string& target,
                    const SearchResult* entry, bool& renamed) {
  renamed = false;
  const DosCode code = RenameForMove(run.context, source, target, run.switches, Replace::kNever);
  if (code == dos::kNotSameDevice) return {code};
  renamed = true;
  if (code != dos::kAccessDenied) return {code};
  SearchResult found;
  if (entry == nullptr) {
    if (const DosCode looked = LookupEntry(run.context.services.files, source, found)) {
      return {looked};
    }
    entry = &found;
  }
  const SameNameAnswer same = DecideTarget(run, source, *entry, target);
  if (!same.proceed) return {dos::kOk};
  // Nothing in the way (the rename was refused for another reason), or a directory.
  if (!same.existing || IsDirectory(*same.existing)) return {code};
  return {RenameForMove(run.context, source, target, run.switches, Replace::kExisting)};
}

// The copy of a file handed over to the run's threads: the rename a move tries first is made
// here, the copy there; its failure is told later.
DosCode HandOver(CopyRun& run, const std::string& source, const std::string& target,
                 const CopySwitches& switches, const SearchResult& entry,
                 const SearchResult* existing) {
  if (switches.move && switches.allowRename) {
    const DosCode code = RenameForMove(run.context, source, target, switches,
                                       existing != nullptr ? Replace::kExisting : Replace::kNever);
    if (code != dos::kNotSameDevice) return code;
  }
  FileCopyJob job;
  if (const DosCode code = PlanFileCopy(source, target, switches, entry, existing, job)) {
    return code;
  }
  // The thread opens the source in the directory the walk reads, not by its path: a directory
  // of the path swapped for a link meanwhile leads it nowhere else.
  const std::string directory = PathSplit(source).directory;
  if (run.sharedSource == nullptr || run.sharedSourcePath != directory) {
    run.sharedSource = run.context.services.files.ShareDirectory(directory);
    run.sharedSourcePath = directory;
  }
  job.sourceDirectory = run.sharedSource;
  // And it puts the copy into the target's directory as the walk entered it.
  job.targetDirectory =
      run.heldTargets.empty() ? run.sharedTargetTop : run.heldTargets.back().hold;
  run.workers->Submit(std::move(job));
  run.handedOver = true;
  return dos::kOk;
}

// Whether the DOS path path is directory or lies below it.
bool AtOrBelow(std::string_view path, std::string_view directory) {
  if (path.size() < directory.size() || path.compare(0, directory.size(), directory) != 0) {
    return false;
  }
  return path.size() == directory.size() || directory.back() == '\\' ||
         path[directory.size()] == '\\';
}

// Holds the target directory directory and those between it and the run's target directory
// that are not held yet, each relative to the one above it and checked to be the directory
// the run made or found there; what the walk has left is let go. failed: the directory that
// could not be held.
DosCode HoldTargetPath(CopyRun& run, const std::string& directory, std::string& failed) {
  while (!run.heldTargets.empty() && !AtOrBelow(directory, run.heldTargets.back().path)) {
    run.heldTargets.pop_back();
  }
  const std::string& from =
      run.heldTargets.empty() ? run.targetDirectory : run.heldTargets.back().path;
  if (directory.size() <= from.size() || !AtOrBelow(directory, from)) return dos::kOk;
  std::vector<std::string> levels;  // the innermost first
  for (std::string level = directory; level.size() > from.size();
       level = PathSplit(level).directory) {
    levels.push_back(level);
  }
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    DirectoryIdentity& identity = run.targetIdentities[*level];  // unknown when new
    std::shared_ptr<const DirectoryHold> hold;
    if (const DosCode code =
            run.context.services.files.HoldTargetDirectory(*level, identity, hold)) {
      failed = *level;
      return code;
    }
    run.heldTargets.push_back({*level, std::move(hold)});
  }
  return dos::kOk;
}

// Enters the target directory an entry goes into (HoldTargetPath). One that is no longer the
// directory the run made or found there (a link put in its place) is reported under its
// name: Retry looks again, a skip passes it by with everything that would go below it, so
// that nothing is written through what took its place. Returns WalkContinue when entered.
std::uint8_t EnterTargetDirectory(CopyRun& run, const std::string& directory) {
  for (const std::string& passed : run.passedTargets) {
    if (AtOrBelow(directory, passed)) return WalkPassKeepMark;
  }
  FileErrorState& error = run.context.state.fileError;
  for (;;) {
    std::string failed;
    const DosCode code = HoldTargetPath(run, directory, failed);
    if (code == dos::kOk) return WalkContinue;
    error.fileErrorCode = code;
    FailureStep step = FailureStep::Pass;
    if (!run.answers.skipFailures) {
      const FileErrorAnswer answer = ReportFileError(run.context.dialogs, error, ShownName(failed),
                                                     RetryOffer::Yes, SkipOffer::Yes);
      step = TakeFailureAnswer(run.answers, answer);
    }
    switch (step) {
      case FailureStep::Retry: break;
      case FailureStep::Pass: run.passedTargets.push_back(failed); return WalkPassKeepMark;
      case FailureStep::StopWalk: return WalkStopKeepMark;
    }
  }
}

Attempt TryEntry(CopyRun& run, const std::string& source, const std::string& target,
                 bool topLevel, bool listedAsNoDirectory, bool handOver) {
  FileSystem& files = run.context.services.files;
  SearchResult entry;
  bool lookedUp = false;
  bool renameTried = false;
  if (run.kind.move && SameDrive(source, target)) {
    if (!listedAsNoDirectory) {
      if (const DosCode code = LookupEntry(files, source, entry)) return {code};
      lookedUp = true;
    }
    if (!lookedUp || !IsDirectory(entry)) {
      bool renamed = false;
      const Attempt attempt =
          RenameFirst(run, source, target, lookedUp ? &entry : nullptr, renamed);
      if (renamed) return attempt;
      renameTried = true;
    }
  }
  if (!lookedUp) {
    if (const DosCode code = LookupEntry(files, source, entry)) return {code};
  }
  const SameNameAnswer same = DecideTarget(run, source, entry, target);
  const SearchResult* existing = same.existing ? &*same.existing : nullptr;
  const bool directory = IsDirectory(entry);
  bool movedWhole = false;
  DosCode code = dos::kOk;
  if (same.proceed) {
    if (entry.isLink) {
      code = TransferLink(run, source, target, existing, renameTried);
    } else if (directory) {
      const bool wholeMove = run.wholeDirectoryMoves && topLevel && existing == nullptr &&
                             !entry.isMountPoint;
      code = MakeTargetDirectory(run, source, target, entry, wholeMove, movedWhole);
      if (code != dos::kOk) return {.code = code, .never = false, .atTarget = true};
      if (movedWhole) return {.whole = true};
    } else if (entry.isSpecial) {
      return TransferSpecial(run, source, target, existing, renameTried);
    } else {
      CopySwitches switches = run.switches;
      switches.allowRename = !renameTried;
      if (handOver && run.workers != nullptr) {
        code = HandOver(run, source, target, switches, entry, existing);
      } else {
        // A large file is copied in pieces; between them the window is looked at, so that it
        // shows how far the file has come and "Abbruch" ends the copy at once.
        code = CopyFileData(run.context, source, target, switches,
                            {.source = &entry, .targetLookedUp = true, .existingTarget = existing},
                            [&run](std::uint64_t done, std::uint64_t total) {
                              return ShowFileBytes(run.context.panes, done, total);
                            });
      }
      // A move within one file system renamed: its failure is the source's, as before.
      const bool renamed = run.kind.move && switches.allowRename && SameDrive(source, target);
      if (!renamed) return FailedFileCopy(files, source, code);
    }
  }
  // A directory not copied onto what is no directory there (the rules kept that entry): the
  // walk must not put its contents below that entry's name.
  if (directory && !same.proceed && (existing == nullptr || !IsDirectory(*existing))) {
    return {.notEntered = true};
  }
  // Also when the directory was found at the target already: the walk empties it.
  if (code == dos::kOk && run.kind.move && directory && !movedWhole) {
    // A marked directory is the one the list shows.
    const EntryId listed =
        topLevel ? CurrentEntryId(run.context.panes.panes[static_cast<std::size_t>(
                       ActivePane(run.context))])
                 : EntryId{};
    AddToRemovalList(run.removals, source, listed.Known() ? listed : entry.id);
  }
  return {code};
}

// Tells a copy that failed on a thread as the walk tells its own failures; Retry makes the
// whole attempt again, here. False when the user gave up.
bool TellFailedCopy(CopyRun& run, const CopyWorkers::Failure& failure) {
  if (failure.code == dos::kCancelled) return false;  // the user stopped it: nothing to tell
  FileSystem& files = run.context.services.files;
  FileErrorState& error = run.context.state.fileError;
  const std::string& source = failure.job.source;
  const SplitPath relative = PathSplit(source.substr(std::min(run.prefixLength, source.size())));
  const ShownEntry shown(run.context.panes, relative.directory, relative.name);
  // The walk has gone on since the copy failed: the looks at the source and the retries go to
  // its directory as the walk read it, and only while its path still leads there. A link or
  // another directory put in its place meanwhile is reported under its name.
  std::unique_ptr<DirectoryHold> held;
  std::string changed;
  const auto holdSource = [&]() -> DosCode {
    held.reset();
    changed.clear();
    if (failure.job.sourceDirectory == nullptr) return dos::kOk;
    const std::string directory = PathSplit(source).directory;
    const DosCode code =
        files.AdoptUnchangedDirectory(*failure.job.sourceDirectory, directory, held);
    if (code != dos::kOk) changed = directory;
    return code;
  };
  // The failure itself is told as it came, whatever changed since.
  Attempt attempt = holdSource() == dos::kOk ? FailedFileCopy(files, source, failure.code)
                                             : Attempt{.code = failure.code};
  changed.clear();
  for (;;) {
    error.fileErrorCode = attempt.code;
    if (run.answers.skipFailures) {
      if (!attempt.never) {
        run.passedInTree = true;
        PassedByInWalk(run.removals, source);
      }
      return true;
    }
    const RetryOffer retry = attempt.never ? RetryOffer::No : RetryOffer::Yes;
    const std::string& named =
        !changed.empty() ? changed : attempt.atTarget ? failure.job.target : source;
    const FileErrorAnswer answer =
        ReportFileError(run.context.dialogs, error, ShownName(named), retry, SkipOffer::Yes);
    if (attempt.never) return true;
    switch (TakeFailureAnswer(run.answers, answer)) {
      case FailureStep::Retry: break;
      case FailureStep::Pass:
        run.passedInTree = true;
        PassedByInWalk(run.removals, source);
        return true;
      case FailureStep::StopWalk: return false;
    }
    // Again into the target's directory as the walk entered it.
    const std::uint8_t entered =
        EnterTargetDirectory(run, PathSplit(failure.job.target).directory);
    if (entered == WalkStopKeepMark) return false;
    if (entered != WalkContinue) {
      run.passedInTree = true;
      return true;
    }
    if (const DosCode code = holdSource()) {
      attempt = {.code = code};
      continue;
    }
    attempt = TryEntry(run, source, failure.job.target, false, false, false);
    if (attempt.code == dos::kOk) return true;
  }
}

// Tells every copy that failed so far. False when the user gave up: the copies stop as at
// "Abbruch" (those not begun are dropped, those running end with nothing of them left), and
// what fails meanwhile is not told any more.
bool TellFailedCopies(CopyRun& run) {
  if (run.workers == nullptr) return true;
  for (;;) {
    const std::vector<CopyWorkers::Failure> failures = run.workers->TakeFailures();
    if (failures.empty()) return true;
    for (const CopyWorkers::Failure& failure : failures) {
      if (TellFailedCopy(run, failure)) continue;
      run.workers->Stop();
      run.workers->Finish();
      run.workers->TakeFailures();
      return false;
    }
  }
}

}  // namespace

std::uint8_t CopyOneEntry(CopyRun& run, const std::string& source) {
  if (run.prefixLength == 0) {
    run.prefixLength = PathSplit(source).directory.size();
    if (run.prefixLength < source.size() && source[run.prefixLength] == '\\') ++run.prefixLength;
  }
  const std::string relative = source.substr(std::min(run.prefixLength, source.size()));
  const bool topLevel = relative.find('\\') == std::string::npos;
  if (run.workers != nullptr && run.handedOver) {
    // A marked entry is done here and now, after everything before it: its mark tells how it
    // went. A failure of an earlier copy is told first and can stop the walk here.
    if (topLevel) run.workers->Finish();
    if (!TellFailedCopies(run) || run.workers->Stopped()) return WalkStopKeepMark;
  }
  std::string target = PathJoin(run.targetDirectory, relative);
  if (run.kind.askNewName) {
    const SplitPath split = PathSplit(source);
    const auto parent = run.askedTargets.find(split.directory);
    const std::string directory =
        parent != run.askedTargets.end() ? parent->second : PathSplit(target).directory;
    target = PathJoin(directory, AskTargetName(run, split.name));
    run.askedTargets[source] = target;
  }
  if (SamePath(target, source)) return WalkContinue;
  if (const std::uint8_t entered = EnterTargetDirectory(run, PathSplit(target).directory);
      entered != WalkContinue) {
    return entered;
  }
  FileErrorState& error = run.context.state.fileError;
  // The first attempt takes the kind the pane lists; a retry looks again.
  bool listed = ListedAsNoDirectory(run, source);
  if (topLevel && !listed && RefusedIntoItself(run, source, target)) return WalkPassKeepMark;
  for (;;) {
    const Attempt attempt = TryEntry(run, source, target, topLevel, listed, !topLevel);
    if (attempt.code == dos::kCancelled) {
      error.fileErrorCode = dos::kOk;  // "Abbruch" is no failure: the entry stays marked
      return WalkStopKeepMark;
    }
    error.fileErrorCode = attempt.code;
    if (attempt.whole) return WalkDoneWhole;
    if (attempt.notEntered) return WalkPassKeepMark;
    if (attempt.code == dos::kOk) return WalkContinue;
    // After "Alle überspringen" a failed entry stays as it is without a word.
    if (run.answers.skipFailures) {
      PassedByInWalk(run.removals, source);
      return WalkPassKeepMark;
    }
    const RetryOffer retry = attempt.never ? RetryOffer::No : RetryOffer::Yes;
    const FileErrorAnswer answer = ReportFileError(
        run.context.dialogs, error, ShownName(attempt.atTarget ? target : source), retry,
        SkipOffer::Yes);
    if (attempt.never) {
      // Nothing to retry, and nothing was copied: the walk goes on past the entry, which stays
      // marked (and so does the marked tree it lies in), as one passed by.
      PassedByInWalk(run.removals, source);
      return WalkPassKeepMark;
    }
    switch (TakeFailureAnswer(run.answers, answer)) {
      case FailureStep::Retry: break;
      case FailureStep::Pass: PassedByInWalk(run.removals, source); return WalkPassKeepMark;
      case FailureStep::StopWalk: return WalkStopKeepMark;
    }
    listed = false;
  }
}

namespace {

// The walk of a run, its copies on a few threads where the file system allows that, and the
// dates of the directories it made. walk runs the walk with the operation and options given.
void RunCopyWalkWith(
    CopyRun& run, std::string_view title,
    const std::function<void(const EntryOperation&, const WalkOptions&)>& walk) {
  FileSystem& files = run.context.services.files;
  std::unique_ptr<CopyWorkers> workers;
  const unsigned threads = run.copyThreads != 0
                               ? run.copyThreads
                               : CopyWorkers::ThreadsFor(run.context.services.system.Processors());
  if (files.CopiesConcurrently() && threads > 0) {
    // A queue long enough that the walk, which hands copies over faster than they are made,
    // waits once for every few of them.
    workers = std::make_unique<CopyWorkers>(files, threads, 16 * threads);
  }
  run.workers = workers.get();
  // The entries go into the target directory through it held open, as they come from the
  // walked one: a move within one file system renames between the two descriptors.
  const std::unique_ptr<DirectoryHold> heldTarget = files.HoldDirectory(run.targetDirectory);
  run.sharedTargetTop = files.ShareDirectory(run.targetDirectory);
  // The window stays until the last copy handed to the threads has ended, so that one that
  // outlasts the walk (a large file in the last directory) can still be watched and stopped;
  // the walk's rule against commands holds as long.
  PanesContext& panes = run.context.panes;
  const bool ownsProgress = !title.empty() && panes.progress.window == kNoHandle;
  if (ownsProgress) OpenProgress(panes, title);
  const bool wasRunning = std::exchange(panes.walkRunning, true);
  // A click in the window reaches the copies on the threads at once: "Pause" holds them where
  // they are until "Weiter", "Abbruch" stops them (a window of another walk keeps its own
  // handling of clicks as well).
  struct RestoreClicked {
    ProgressWindow& progress;
    std::function<void()> outer;
    ~RestoreClicked() { progress.clicked = std::move(outer); }
  } restoreClicked{panes.progress, panes.progress.clicked};
  if (workers != nullptr) {
    CopyWorkers& copies = *workers;
    panes.progress.clicked = [&panes, &copies, outer = restoreClicked.outer] {
      if (!panes.progress.goOn) copies.Stop();
      copies.Hold(panes.progress.paused);
      if (outer) outer();
    };
    workers->SetWaitHook([&panes, &copies] {
      const bool goOn = PumpProgress(panes);
      // The pause is over when PumpProgress returns, also where its window went meanwhile.
      copies.Hold(false);
      return goOn;
    });
  }
  walk(
      [&run](const std::string& path) { return CopyOneEntry(run, path); },
      {.applyToFiles = true,
       .applyToDirs = true,
       .recurse = true,
       .unmarkDone = true,
       .skipOtherPanePath = true,
       .unreadable = NotingPassedDirectories(run.removals,
                                             ReportUnreadable(run.context, run.answers)),
       // A marked directory is done when every copy of its tree is: the failures of those
       // handed over to the threads are told before its mark goes, and one passed by keeps
       // it, as a failure passed by on this thread does.
       .treeDone = [&run](const std::string&) -> std::uint8_t {
         if (run.workers == nullptr || !run.handedOver) return WalkContinue;
         run.workers->Finish();
         // "Abbruch" while the walk waited for the copies dropped those not begun: the tree is
         // not done, even where no copy running then failed.
         if (!TellFailedCopies(run) || run.workers->Stopped()) return WalkStopKeepMark;
         return std::exchange(run.passedInTree, false) ? WalkPassKeepMark : WalkContinue;
       }});
  if (workers != nullptr) {
    panes.windows.setCursor(CursorShape::Wait);
    workers->Finish();
    TellFailedCopies(run);
    panes.windows.setCursor(CursorShape::Arrow);
  }
  if (ownsProgress) CloseProgress(panes);
  panes.walkRunning = wasRunning;
  run.workers = nullptr;
  DateCreatedDirectories(run);
  run.heldTargets.clear();
  run.sharedTargetTop.reset();
}

}  // namespace

void RunCopyWalk(CopyRun& run, std::string_view title) {
  RunCopyWalkWith(run, title, [&](const EntryOperation& operation, const WalkOptions& options) {
    BatchWalk(run.context.panes, ActivePane(run.context), operation, options, title);
  });
}

void RunCopyWalkOver(CopyRun& run, std::string_view title,
                     const std::vector<NamedSources>& groups) {
  RunCopyWalkWith(run, title, [&](const EntryOperation& operation, const WalkOptions& options) {
    for (const NamedSources& group : groups) {
      // Each group's entries are top-level entries of their own directory.
      run.prefixLength = 0;
      if (!BatchWalkNamed(run.context.panes, group.directory, group.names, operation, options,
                          title)) {
        break;  // the user stopped it
      }
    }
  });
}

void DateCreatedDirectories(CopyRun& run) {
  FileSystem& files = run.context.services.files;
  // Their contents are all in place: nothing changes these dates any more.
  // Each through the directory it lies in as the walk entered it.
  for (auto it = run.createdDirectories.rbegin(); it != run.createdDirectories.rend(); ++it) {
    const DosCode code = RetryFileStep(run.context, ShownName(it->path), [&] {
      std::string failed;
      if (const DosCode held = HoldTargetPath(run, PathSplit(it->path).directory, failed)) {
        return held;
      }
      return files.SetEntryTime(it->path, it->time);
    });
    if (code != dos::kOk) break;
  }
  run.createdDirectories.clear();
}

}  // namespace fenrik
