/*
 * Gives the marked entries new names from a mask and a target text, with a dialog that checks
 * every keystroke's worth of text against the disk before a rename is made. A PatternRun first
 * takes a snapshot of the marks, the listing and how the disk treats case. Both dialog handlers
 * and the final run go through Propose, which works out requests and plan afresh and changes
 * nothing. Execute then takes the plan's steps in order and records the outcome per request;
 * Finish depends on those records to set the marks and report failures.
 */
#include "commands/pattern_rename.h"

#include <cstddef>
#include <optional>
#include <unordered_set>

#include "commands/rename_pattern.h"
#include "dialogs/file_error.h"
#include "dialogs/pattern_rename_dialog.h"
#include "panes/shown_names.h"
#include "util/path.h"

namespace fenrik {

namespace {

constexpr std::size_t kPreviewLines = 12;
constexpr std::size_t kReportLines = 15;

struct MarkedNames {
  std::vector<std::string> names;  // in list order
};

// Copies the names, so the run does not lean on the listing once the pane is reloaded. Lines
// without an entry and entries flagged as removed are left out.
MarkedNames CollectMarked(CommandContext& context, int pane) {
  PaneState& state = context.panes.panes[static_cast<std::size_t>(pane)];
  MarkedNames marked;
  for (const int line : context.services.windows.selectedLines(state.list)) {
    const DirEntry* entry = EntryAtLine(state, line);
    if (entry != nullptr && !entry->removed) marked.names.push_back(entry->name);
  }
  return marked;
}

// A directory that does not tell names apart by case answers for a name in another case with
// the entry itself: asked with one of its entries' names changed in case that no listed entry
// has. What answers must be that very entry; another one (hidden, or not let through by the
// pane's filter) shows that the disk tells the two names apart.
NameCase ProbeNameCase(FileSystem& files, const std::string& directory,
                       const std::vector<DirEntry>& entries) {
  std::unordered_set<std::string> names;
  for (const DirEntry& entry : entries) names.insert(entry.name);
  for (const DirEntry& entry : entries) {
    std::string other = UpperName(entry.name);
    // "Notes.txt" is asked as "NOTES.TXT", and "README", already in capitals, as "readme". A name
    // like "2024" is the same both ways and cannot serve as a probe.
    if (other == entry.name) other = LowerName(entry.name);
    if (other == entry.name || names.count(other) != 0) continue;
    EntryStamp asked;
    if (files.StampEntry(PathJoin(directory, other), asked) != dos::kOk) {
      return NameCase::Sensitive;
    }
    EntryStamp itself;
    // Without the entry's own stamp there is nothing to compare, so the next entry is tried.
    if (files.StampEntry(PathJoin(directory, entry.name), itself) != dos::kOk) continue;
    return asked.device == itself.device && asked.inode == itself.inode ? NameCase::Insensitive
                                                                        : NameCase::Sensitive;
  }
  // No entry could settle it, as in an empty listing or one of digits only.
  return NameCase::Sensitive;
}

std::string Quoted(std::string_view name) { return "\"" + ShownName(name) + "\""; }

// The conflict holds indexes into the requests its plan was made from, so both must come from the
// same Proposal. The second index is read for SameTarget only.
std::string ConflictText(const RenameConflict& conflict,
                         const std::vector<RenameRequest>& requests) {
  const RenameRequest& request = requests[conflict.request];
  const std::string arrow = Quoted(request.oldName) + " → " + Quoted(request.newName);
  switch (conflict.kind) {
    case RenameConflict::Kind::SameTarget:
      return arrow + ": denselben Namen erhält schon " + Quoted(requests[conflict.other].oldName);
    case RenameConflict::Kind::TargetExists:
      return arrow + ": der Name ist schon vergeben";
    case RenameConflict::Kind::InvalidName:
      return arrow + ": " + conflict.reason;
  }
  return arrow;
}

// One pass over the texts as the dialog holds them: the requests and their plan.
struct Proposal {
  // When this is not empty, no plan was made: an empty conflict list then means nothing, so
  // callers test the error first.
  std::string error;
  std::vector<RenameRequest> requests;
  RenamePlan plan;
};

class PatternRun {
 public:
  PatternRun(CommandContext& context, int pane)
      : context_(context),
        pane_(pane),
        directory_(GetPathText(context.panes, pane)),
        marked_(CollectMarked(context, pane)) {
    const PaneState& state = context.panes.panes[static_cast<std::size_t>(pane)];
    for (const DirEntry& entry : state.entries) {
      if (!entry.removed) listed_.push_back(entry.name);
    }
    nameCase_ = ProbeNameCase(context.services.files, directory_, state.entries);
  }

  bool HasMarks() const { return !marked_.names.empty(); }

  // Works from the snapshot plus fresh lookups on the disk, so two calls with the same texts can
  // differ if the directory changed between them. It only reads, which lets the dialog call it as
  // often as it likes.
  Proposal Propose(const PatternRenameTexts& texts) {
    Proposal proposal;
    proposal.requests = PatternRequests(marked_.names, texts.mask, texts.target, proposal.error);
    if (!proposal.error.empty()) return proposal;
    std::vector<std::string> existing = listed_;
    // The pane may hide entries (its filter, hidden files): a new name is looked up on the disk.
    for (const RenameRequest& request : proposal.requests) {
      // An unchanged name would find the entry itself. An invalid one must not reach PathJoin:
      // "a/b" would be looked up in another directory.
      if (request.newName == request.oldName || !InvalidNameReason(request.newName).empty()) {
        continue;
      }
      std::uint8_t attr = 0;
      if (context_.services.files.GetAttributes(PathJoin(directory_, request.newName), attr) ==
          dos::kOk) {
        existing.push_back(request.newName);
      }
    }
    proposal.plan = PlanRenames(proposal.requests, existing, nameCase_);
    return proposal;
  }

  std::string Preview(const PatternRenameTexts& texts) {
    const Proposal proposal = Propose(texts);
    if (!proposal.error.empty()) return proposal.error;
    std::string text = std::to_string(proposal.requests.size()) + " von " +
                       std::to_string(marked_.names.size()) +
                       " markierten Einträgen passen zur Maske.";
    if (!proposal.plan.conflicts.empty()) {
      text += "\r\nSo nicht möglich:";
      for (std::size_t i = 0; i < proposal.plan.conflicts.size() && i < kPreviewLines; ++i) {
        text += "\r\n" + ConflictText(proposal.plan.conflicts[i], proposal.requests);
      }
      return text;
    }
    for (std::size_t i = 0; i < proposal.requests.size() && i < kPreviewLines; ++i) {
      const RenameRequest& request = proposal.requests[i];
      text += "\r\n" + ShownName(request.oldName) + " → " + ShownName(request.newName);
    }
    // With 20 requests, 12 are listed and this line says "… und 8 weitere".
    if (proposal.requests.size() > kPreviewLines) {
      text += "\r\n… und " + std::to_string(proposal.requests.size() - kPreviewLines) + " weitere";
    }
    return text;
  }

  // An empty result means the renames may go ahead. A mask that takes no marked entry is refused
  // here, while Preview merely counts 0.
  std::string Refusal(const PatternRenameTexts& texts) {
    const Proposal proposal = Propose(texts);
    if (!proposal.error.empty()) return proposal.error;
    if (proposal.requests.empty()) return "Die Quellmaske passt auf keinen markierten Eintrag.";
    if (proposal.plan.conflicts.empty()) return {};
    std::string text = "Nichts wurde umbenannt:";
    for (std::size_t i = 0; i < proposal.plan.conflicts.size() && i < kReportLines; ++i) {
      text += "\r\n" + ConflictText(proposal.plan.conflicts[i], proposal.requests);
    }
    return text;
  }

  // Plans once more from the final texts, as the disk may have changed since the dialog's check;
  // if a conflict has come up, nothing is renamed.
  void Carry(const PatternRenameTexts& texts) {
    const Proposal proposal = Propose(texts);
    if (!proposal.error.empty() || !proposal.plan.conflicts.empty()) return;  // checked on OK
    Execute(proposal);
    Finish(proposal);
  }

 private:
  std::string PathOf(const std::string& name) const { return PathJoin(directory_, name); }

  void Fail(const RenameRequest& request, std::string why) {
    failures_.push_back(Quoted(request.oldName) + " → " + Quoted(request.newName) + ": " + why);
  }

  // Takes the steps strictly in plan order, since a later one may need a name that an earlier one
  // frees. A request can have two steps, first to a temporary name and then to its new one: with a
  // → b and b → a, one entry has to step aside before the other can move. One failure does not
  // stop the rest, only the requests that depend on it.
  void Execute(const Proposal& proposal) {
    FileSystem& files = context_.services.files;
    failed_.assign(proposal.requests.size(), false);
    renamed_.assign(proposal.requests.size(), false);
    parked_.assign(proposal.requests.size(), std::string());
    for (const RenameStep& step : proposal.plan.steps) {
      const RenameRequest& request = proposal.requests[step.request];
      // Already reported, and put back if it was parked; its remaining steps must not run.
      if (failed_[step.request]) continue;
      // kNoRequest is no index, so it is ruled out before the lookup. The waiting request is
      // marked failed as well, which carries the failure down a chain: if a cannot move, neither
      // can b waiting for a, nor c waiting for b.
      if (step.waitsFor != kNoRequest && failed_[step.waitsFor]) {
        // Its new name is still taken by the entry that could not move away.
        failed_[step.request] = true;
        Fail(request, "der Name bleibt belegt, weil " +
                          Quoted(proposal.requests[step.waitsFor].oldName) +
                          " nicht umbenannt werden konnte");
        RestoreParked(step.request, request);
        continue;
      }
      // The source is a full path, the target a bare name within the same directory.
      const DosCode code = files.Rename(PathOf(step.from), step.to);
      if (code == dos::kOk) {
        if (step.toTemporary) {
          parked_[step.request] = step.to;
        } else {
          // Only the step to the final name counts as renamed; an entry under its temporary name
          // is still on the way.
          renamed_[step.request] = true;
          parked_[step.request].clear();
        }
        continue;
      }
      failed_[step.request] = true;
      Fail(request, DosErrorText(code));
      RestoreParked(step.request, request);
    }
  }

  // An entry parked under a temporary name whose last step cannot be made goes back to its
  // old name, which is free unless another entry took it meanwhile.
  void RestoreParked(std::size_t index, const RenameRequest& request) {
    // Nothing to undo: the entry never left its old name.
    if (parked_[index].empty()) return;
    if (context_.services.files.Rename(PathOf(parked_[index]), request.oldName) == dos::kOk) {
      parked_[index].clear();
      return;
    }
    // parked_ keeps the temporary name here, so that Finish can mark the entry where it now lies.
    // The user gets this line in addition to the reason for the failure.
    failures_.push_back(Quoted(request.oldName) + " liegt jetzt unter dem Namen " +
                        Quoted(parked_[index]));
  }

  // Needs the vectors Execute has filled, one element per request. Marked entries the mask did not
  // take are in no request and so keep their marks.
  void Finish(const Proposal& proposal) {
    // What was not renamed keeps its mark (under the name it has now), so the user sees it.
    std::unordered_set<std::string> keepMarked(marked_.names.begin(), marked_.names.end());
    for (std::size_t i = 0; i < proposal.requests.size(); ++i) {
      if (renamed_[i]) keepMarked.erase(proposal.requests[i].oldName);
      if (!parked_[i].empty()) {
        keepMarked.erase(proposal.requests[i].oldName);
        keepMarked.insert(parked_[i]);
      }
    }
    // Lines are numbered by the new listing, so the marks can only be set after the reload, and
    // the recount has to wait for the marks.
    ReloadPane(context_.panes, pane_);
    PaneState& state = context_.panes.panes[static_cast<std::size_t>(pane_)];
    for (std::size_t line = 0; line < state.entries.size(); ++line) {
      if (keepMarked.count(state.entries[line].name) != 0) {
        context_.services.windows.setLineSelected(state.list, static_cast<int>(line), true);
      }
    }
    UpdateStatus(context_.panes, pane_, 0, 0, Recount::Yes);
    if (failures_.empty()) return;
    std::string text = "Nicht umbenannt:";
    for (std::size_t i = 0; i < failures_.size() && i < kReportLines; ++i) {
      text += "\r\n" + failures_[i];
    }
    if (failures_.size() > kReportLines) {
      text += "\r\n… und " + std::to_string(failures_.size() - kReportLines) + " weitere";
    }
    context_.services.windows.messageBox(context_.panes.mainWindow, text, "Fenrik Fehlermeldung",
                                         MessageButtons::Ok, MessageIcon::Stop);
  }

  CommandContext& context_;
  int pane_;
  std::string directory_;
  MarkedNames marked_;
  // Names of the listed entries not flagged as removed, marked or not; Propose starts from a copy
  // of them and adds what it finds on the disk.
  std::vector<std::string> listed_;
  NameCase nameCase_ = NameCase::Sensitive;
  // This and the next two are indexed by request, not by marked name.
  std::vector<bool> failed_;
  std::vector<bool> renamed_;
  // The temporary name an entry has at the moment, or "" when it has none.
  std::vector<std::string> parked_;
  std::vector<std::string> failures_;
};

}  // namespace

std::vector<RenameRequest> PatternRequests(const std::vector<std::string>& names,
                                           const std::string& mask, const std::string& target,
                                           std::string& error) {
  // Propose takes a non-empty error for a failure, so a message from earlier texts must not
  // linger.
  error.clear();
  const std::optional<TargetPattern> pattern = ParseTargetPattern(target, error);
  if (!pattern) return {};
  std::vector<RenameRequest> requests;
  long counter = 0;
  for (const std::string& name : names) {
    const std::optional<MaskCaptures> captures = MatchRenameMask(mask, name);
    if (!captures) continue;
    // The counter steps only for names the mask takes: with "*.txt", the names a.txt, b.jpg and
    // c.txt give a.txt 1 and c.txt 2.
    requests.push_back({name, MakeTargetName(*pattern, name, *captures, ++counter)});
  }
  return requests;
}

void PatternRenameCommand(CommandContext& context) {
  PatternRun run(context, ActivePane(context));
  if (!run.HasMarks()) {
    context.services.windows.messageBox(context.panes.mainWindow, "Keine Einträge markiert.",
                                        "Fenrik-Information", MessageButtons::Ok,
                                        MessageIcon::None);
    return;
  }
  // A reference into the command state, not a copy: what the dialog leaves in it is what Carry
  // works with, and it is still there after this call.
  PatternRenameTexts& texts = context.state.patternRename;
  const PatternRenameHandlers handlers{
      [&run](const PatternRenameTexts& typed) { return run.Preview(typed); },
      [&run](const PatternRenameTexts& typed) { return run.Refusal(typed); }};
  if (!PatternRenameDialog(context.dialogs, texts, handlers)) return;
  run.Carry(texts);
}

}  // namespace fenrik
