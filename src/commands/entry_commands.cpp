// Sections: helpers; rename; delete; set attributes; attribute dialog; touch.
#include "commands/entry_commands.h"

#include <string>

#include "commands/create_commands.h"
#include "commands/dir_removal.h"
#include "commands/file_step.h"
#include "commands/kept_marks.h"
#include "commands/new_name.h"
#include "dialogs/attribute_dialogs.h"
#include "dialogs/message_dialogs.h"
#include "panes/batch_walk.h"
#include "panes/shown_names.h"
#include "util/path.h"

namespace fenrik {

namespace {

// ---- Helpers -----------------------------------------------------------------------------

// The walks that descend into marked trees show their progress window only after this long:
// a small tree is done before a window could be read, and a walk with a window at once
// would search every directory twice, once to count its entries for the bars.
constexpr int kTreeWalkProgressDelayMs = 500;

PaneState& Active(CommandContext& context) {
  return context.panes.panes[static_cast<std::size_t>(ActivePane(context))];
}

// The name part of a path as messages show it.
std::string ShownNameOf(std::string_view path) { return ShownName(PathSplit(path).name); }

// The walk's operation works on a marked entry itself (the pane names it as current), not on
// something found inside a marked directory.
bool AtTopLevel(CommandContext& context) { return Active(context).current != kNoEntry; }

// The attributes a search shows after attr was written: a name that begins with '.' is
// hidden whatever was written.
std::uint8_t AttributesAfterSet(std::string_view path, std::uint8_t attr) {
  // The name is what follows the last '\\' or ':'; only its first character matters.
  const std::size_t separator = path.find_last_of("\\:");
  const std::size_t start = separator == std::string_view::npos ? 0 : separator + 1;
  return start < path.size() && path[start] == '.' ? static_cast<std::uint8_t>(attr | kAttrHidden)
                                                   : attr;
}

std::uint8_t WalkAnswer(DosCode code) { return code == dos::kOk ? WalkContinue : WalkStopKeepMark; }

// ---- Rename ------------------------------------------------------------------------------

std::uint8_t RenameOne(CommandContext& context, const std::string& path) {
  const SplitPath split = PathSplit(path);
  std::string shown = ShownPath(split.name);
  std::string typed;
  for (;;) {
    if (AskNewName(context, "Neuer Dateiname", shown, EmptyName::Refused, typed) ==
        NameAnswer::Cancelled) {
      return WalkStopKeepMark;
    }
    if (typed == split.name) return WalkContinue;
    if (NameIsFree(context, PathJoin(split.directory, typed))) break;
    shown = ShownPath(typed);
  }
  // A bare name: the entry stays in its directory.
  const DosCode code = context.services.files.Rename(path, typed);
  if (code != dos::kOk) {
    ReportFileFailure(context, ShownName(split.name), code);
    return WalkStopKeepMark;
  }
  SetCurrentName(Active(context), typed);
  return WalkContinue;
}

// ---- Delete ------------------------------------------------------------------------------

// A directory the walk is about to empty: removed after the walk, once its contents are
// gone; a mount point is refused then.
std::uint8_t CollectDirectory(CommandContext& context, DirRemovalList& removals,
                              const std::string& path, const EntryId& found) {
  // A marked directory is the one the list shows.
  const EntryId listed = CurrentEntryId(Active(context));
  AddToRemovalList(removals, path, listed.Known() ? listed : found);
  RemoveCurrentEntry(Active(context));
  return WalkContinue;
}

std::uint8_t DeleteOne(CommandContext& context, DirRemovalList& removals, WalkAnswers& answers,
                       const std::string& path) {
  FileSystem& files = context.services.files;
  // Within a walked directory the walk's search has looked at the entry already.
  const SearchResult* const found = context.panes.walkedEntry;
  if (found != nullptr && (found->attr & kAttrDirectory) != 0 && !found->isLink) {
    return CollectDirectory(context, removals, path, found->id);
  }
  // Most entries are plain files the file system deletes at once; it refuses directories and
  // read-only files itself, and removes a link itself. Only a refusal needs the full look at
  // the entry that decides what to do, which would otherwise cost more than the delete itself.
  const DosCode first =
      found != nullptr ? files.DeleteFoundFile(path, *found) : files.DeleteFile(path);
  if (first == dos::kOk) {
    RemoveCurrentEntry(Active(context));
    return WalkContinue;
  }
  const std::string name = ShownNameOf(path);
  SearchResult entry;
  bool skipped = false;
  const DosCode looked = RetryWalkStep(context, name, answers, skipped,
                                       [&] { return LookupEntry(files, path, entry); });
  if (looked != dos::kOk) return WalkAnswerAfter(looked, skipped);
  if ((entry.attr & kAttrDirectory) != 0 && !entry.isLink) {
    return CollectDirectory(context, removals, path, entry.id);
  }
  // A link is removed itself. The attributes it shows are those of what it points to, which
  // the delete neither asks about nor changes.
  std::uint8_t attr = entry.attr;
  if (!entry.isLink && (attr & kAttrReadOnly) != 0) {
    if (!AskDialog(context.dialogs, "\r\nDie Datei", name,
                   "ist schreibgeschützt. Trotzdem Löschen?", true)) {
      return WalkContinue;  // the file stays, and so does its mark
    }
    attr = static_cast<std::uint8_t>(attr & ~kAttrReadOnly);
  }
  const DosCode code = RetryWalkStep(context, name, answers, skipped, [&] {
    if (attr != entry.attr) {
      if (const DosCode set = files.SetAttributes(path, attr)) return set;
    }
    return files.DeleteFile(path);
  });
  if (code != dos::kOk) return WalkAnswerAfter(code, skipped);
  RemoveCurrentEntry(Active(context));
  return WalkContinue;
}

// ---- Set attributes ----------------------------------------------------------------------

std::uint8_t SetAttributesOne(CommandContext& context, WalkAnswers& answers,
                              const std::string& path) {
  // The step's state in one record, which the step refers to: a step of one reference is
  // kept without the heap (a walk over many files makes one per file).
  struct Step {
    FileSystem& files;
    const std::string& path;
    SetAttrMasks masks;
    // A link the user marked stands for its file; one met inside a marked directory may
    // point anywhere outside it and is left alone.
    bool followLinks;
    bool skipped = false;
    std::uint8_t changed = 0;
    DosCode operator()() {
      if (!followLinks) {
        SearchResult entry;
        if (const DosCode read = LookupEntry(files, path, entry)) return read;
        skipped = entry.isLink;
        if (skipped) return dos::kOk;
      }
      return files.ChangeAttributes(path, static_cast<std::uint8_t>(masks.keep),
                                    static_cast<std::uint8_t>(masks.set), changed);
    }
  } step{context.services.files, path, context.state.setAttrMasks, AtTopLevel(context)};
  bool passed = false;
  const DosCode code = RetryWalkStepOn(context, path, answers, passed, [&step] { return step(); });
  if (code == dos::kOk && !step.skipped) SetCurrentAttr(Active(context), step.changed);
  return WalkAnswerAfter(code, passed);
}

// ---- Attribute dialog --------------------------------------------------------------------

std::uint8_t AttributeDialogOne(CommandContext& context, const std::string& path) {
  FileSystem& files = context.services.files;
  const std::string name = ShownNameOf(path);
  std::uint8_t attr = 0;
  if (RetryFileStep(context, name, [&] { return files.GetAttributes(path, attr); }) != dos::kOk) {
    return WalkStopKeepMark;
  }
  std::uint16_t word = attr;
  if (!FileAttributesDialog(context.dialogs, path, word)) return WalkStopKeepMark;
  const auto written = static_cast<std::uint8_t>(word);
  const DosCode code =
      RetryFileStep(context, name, [&] { return files.SetAttributes(path, written); });
  if (code == dos::kOk) SetCurrentAttr(Active(context), AttributesAfterSet(path, written));
  return WalkAnswer(code);
}

}  // namespace

// ---- Touch -------------------------------------------------------------------------------

DosCode TouchFile(CommandContext& context, std::string_view path, OnLink onLink,
                  TouchStamp* stamp, WalkAnswers* answers, bool* skippedByUser) {
  // As in SetAttributesOne: one record the step refers to, kept without the heap.
  struct Step {
    FileSystem& files;
    std::string_view path;
    bool followLinks;
    TouchStamp touched;
    bool skipped = false;
    DosCode operator()() {
      return files.TouchEntry(path, touched.time, followLinks, touched.attr, skipped);
    }
  } step{context.services.files, path, onLink == OnLink::Follow,
         TouchStamp{PackDosDateTime(context.services.system.Now()), 0}};
  const auto run = [&step] { return step(); };
  bool passed = false;
  const DosCode code = answers != nullptr ? RetryWalkStepOn(context, path, *answers, passed, run)
                                          : RetryFileStepOn(context, path, run);
  if (skippedByUser != nullptr) *skippedByUser = passed;
  if (code == dos::kOk && !step.skipped && stamp != nullptr) *stamp = step.touched;
  return code;
}

// ---- Commands ----------------------------------------------------------------------------

void RenameCommand(CommandContext& context) {
  BatchWalk(
      context.panes, ActivePane(context),
      [&context](const std::string& path) { return RenameOne(context, path); },
      {.applyToFiles = true, .applyToDirs = true, .unmarkDone = true, .resortAfter = true},
      "Umbenennen");
}

void DeleteCommand(CommandContext& context) {
  if (!AskDialog(context.dialogs, "", "Markierte Dateien löschen?", "", true)) return;
  const int pane = ActivePane(context);
  DirRemovalList removals;
  WalkAnswers answers;
  BatchWalk(
      context.panes, pane,
      [&context, &removals, &answers](const std::string& path) {
        const std::uint8_t answer = DeleteOne(context, removals, answers, path);
        if (answer == WalkPassKeepMark) PassedByInWalk(removals, path);
        return answer;
      },
      {.applyToFiles = true,
       .applyToDirs = true,
       .recurse = true,
       .progressDelayMs = kTreeWalkProgressDelayMs,
       .readOnlyEntries = true,
       .unreadable = NotingPassedDirectories(removals, ReportUnreadable(context, answers))},
      "Löschen");
  // What the delete left (a read-only file kept, the entry of a failure, what the walk did not
  // reach after Cancel, a directory that could not be removed) keeps its mark, so that the
  // user sees it and can try again.
  const NameSet marked = MarkedLineNames(context, pane);
  ProcessDirRemovalList(context, removals);
  FillList(context.panes, pane);
  MarkNamedLines(context, pane, marked);
  UpdateStatus(context.panes, pane, 0, 0, Recount::Yes);
}

void SetAttributesCommand(CommandContext& context) {
  SetAttrMasks& masks = context.state.setAttrMasks;
  if (!SetAttributesDialog(context.dialogs, masks.keep, masks.set)) return;
  WalkAnswers answers;
  BatchWalk(
      context.panes, ActivePane(context),
      [&context, &answers](const std::string& path) {
        return SetAttributesOne(context, answers, path);
      },
      {.applyToFiles = true,
       .recurse = true,
       .unmarkDone = true,
       .resortAfter = true,
       .progressDelayMs = kTreeWalkProgressDelayMs,
       .unreadable = ReportUnreadable(context, answers)},
      "Attribute setzen");
}

void AttributeDialogCommand(CommandContext& context) {
  BatchWalk(
      context.panes, ActivePane(context),
      [&context](const std::string& path) { return AttributeDialogOne(context, path); },
      {.applyToFiles = true, .unmarkDone = true, .resortAfter = true}, "Attribute ändern");
}

void TouchCommand(CommandContext& context) {
  WalkAnswers answers;
  BatchWalk(
      context.panes, ActivePane(context),
      [&context, &answers](const std::string& path) {
        const bool marked = AtTopLevel(context);
        TouchStamp stamp;
        bool skipped = false;
        const DosCode code = TouchFile(context, path, marked ? OnLink::Follow : OnLink::Skip,
                                       &stamp, &answers, &skipped);
        if (code == dos::kOk && marked) {
          SetCurrentTime(Active(context), stamp.time);
          SetCurrentAttr(Active(context), stamp.attr);
        }
        return WalkAnswerAfter(code, skipped);
      },
      {.applyToFiles = true,
       .recurse = true,
       .unmarkDone = true,
       .resortAfter = true,
       .progressDelayMs = kTreeWalkProgressDelayMs,
       .unreadable = ReportUnreadable(context, answers)},
      "Dateidatum ändern");
}

}  // namespace fenrik
