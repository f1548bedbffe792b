#include "commands/search_commands.h"

#include <string>

#include "dialogs/message_dialogs.h"
#include "panes/batch_walk.h"
#include "panes/marking.h"
#include "pattern/pattern.h"
#include "util/format.h"
#include "util/path.h"

namespace fenrik {
namespace {

constexpr std::size_t kPatternLimit = 255;

bool HasDriveLetter(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// The name part of a full path, without copying: the walk tests every entry of a drive.
std::string_view NamePart(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\:");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// Puts the pane at the root of its drive with every entry marked.
void PrepareWholeDrive(CommandContext& context, int pane) {
  // A host path typed into the field becomes its DOS form when the pane is read.
  if (!HasDriveLetter(GetPathText(context.panes, pane))) ReloadPane(context.panes, pane);
  const std::string path = GetPathText(context.panes, pane);
  const std::string root = DriveRootOf(path);
  if (!root.empty() && root != path) {
    SetPathText(context.panes, pane, root);
    ReloadPane(context.panes, pane);
  }
  SetAllMarks(context.panes, pane, true);
}

}  // namespace

std::string DriveRootOf(std::string_view path) {
  if (!HasDriveLetter(path)) return {};
  return std::string(path.substr(0, 2)) + '\\';
}

bool FindFirstMatch(PanesContext& panes, int pane, std::string_view pattern, SearchKinds kinds,
                    std::size_t* unreadable) {
  CompiledPattern compiled = CompilePattern(pattern);
  bool found = false;
  std::size_t passed = 0;
  const EntryOperation test = [&](const std::string& path) -> std::uint8_t {
    if (!MatchCompiled(compiled, NamePart(path))) return WalkContinue;
    SetPathText(panes, pane, PathSplit(path).directory);
    found = true;
    return WalkStopKeepMark;
  };
  BatchWalk(panes, pane, test,
            {.applyToFiles = kinds.files,
             .applyToDirs = kinds.dirs,
             .recurse = true,
             .progressDelayMs = kSearchProgressDelayMs,
             // A question for every closed directory of a system drive would be worse than
             // none: they are counted and told once at the end. One that went away since its
             // parent was read held nothing to find.
             .unreadable = [&passed](const std::string&, DosCode code) {
               if (code != dos::kPathNotFound) ++passed;
               return UnreadableStep::Pass;
             }},
            "Suchen");
  ReleasePattern(compiled);
  if (unreadable != nullptr) *unreadable = passed;
  return found;
}

void SearchCommand(CommandContext& context, SearchKinds kinds) {
  const int pane = ActivePane(context);
  std::string pattern;
  // The answer does not matter: after Cancel the text is empty too.
  InputDialog(context.dialogs, "Suchmuster", pattern, kPatternLimit, true);
  if (pattern.empty()) return;
  if (kinds.wholeDrive) PrepareWholeDrive(context, pane);

  PanesContext& panes = context.panes;
  std::size_t unreadable = 0;
  const bool found = FindFirstMatch(panes, pane, pattern, kinds, &unreadable);
  ReloadPane(panes, pane);
  MarkByName(panes, pane, pattern, true, true);
  UpdateStatus(panes, pane, 0, 0, Recount::Yes);
  if (!found && unreadable > 0) {
    context.services.windows.messageBox(panes.mainWindow, UnsearchedText(unreadable),
                                        "Fenrik-Information", MessageButtons::Ok,
                                        MessageIcon::None);
  }
}

std::string UnsearchedText(std::size_t directories) {
  return directories == 1 ? std::string("1 Verzeichnis konnte nicht durchsucht werden.")
                          : FormatDecimal(directories) +
                                " Verzeichnisse konnten nicht durchsucht werden.";
}

}  // namespace fenrik
