#include "commands/create_commands.h"

#include <string>

#include "commands/file_step.h"
#include "commands/new_name.h"
#include "panes/shown_names.h"
#include "util/path.h"

namespace fenrik {

namespace {

// The new entry joins the active pane's list at its sorted place; the directory is not read
// again.
void ShowNewEntry(CommandContext& context, const std::string& path) {
  const int pane = ActivePane(context);
  AddNamedEntry(context.panes, pane, path);
  SortEntries(context.panes.panes[static_cast<std::size_t>(pane)]);
  FillList(context.panes, pane);
  UpdateStatus(context.panes, pane, 0, 0, Recount::Yes);
}

// Asks for the name of a new entry in the active pane's directory. False on Cancel or an
// empty name; otherwise path is the new entry's full path and name its typed name.
bool AskNewEntry(CommandContext& context, std::string_view prompt, std::string& path,
                 std::string& name) {
  const std::string directory = GetPathText(context.panes, ActivePane(context));
  if (AskNewName(context, prompt, "", EmptyName::Ends, name) != NameAnswer::Typed) {
    return false;
  }
  path = PathJoin(directory, name);
  return true;
}

DosCode CreateEmptyFile(FileSystem& files, const std::string& path) {
  FileHandle file = kNoFile;
  // Never truncates: an entry that appeared since the name was tested makes this fail.
  if (const DosCode code = files.Open(path, OpenMode::kCreateNew, file)) return code;
  return files.Close(file);
}

}  // namespace

bool NameIsFree(CommandContext& context, std::string_view path) {
  SearchResult entry;
  if (LookupEntry(context.services.files, path, entry) != dos::kOk) return true;
  ShowCommandError(context, (entry.attr & kAttrDirectory) != 0
                                ? "Ein Verzeichnis dieses Namens existiert bereits!"
                                : "Eine Datei dieses Namens existiert bereits!");
  return false;
}

void CreateDirectoryCommand(CommandContext& context, ShowNewDirectory show) {
  std::string path;
  std::string name;
  if (!AskNewEntry(context, "Name des neuen Verzeichnisses:", path, name)) return;
  if (NameIsFree(context, path)) {
    FileSystem& files = context.services.files;
    const DosCode code = RetryFileStep(context, ShownName(name),
                                       [&files, &path] { return files.CreateDirectory(path); });
    if (code == dos::kOk) ShowNewEntry(context, path);
  }
  // The target pane goes to the name also when it existed already or could not be made.
  if (show != ShowNewDirectory::No) {
    const int target = show == ShowNewDirectory::InLeftPane ? 0 : 1;
    SetPathText(context.panes, target, path);
    ReloadPane(context.panes, target);
  }
}

void CreateFileCommand(CommandContext& context) {
  std::string path;
  std::string name;
  if (!AskNewEntry(context, "Name der neuen Datei", path, name)) return;
  if (!NameIsFree(context, path)) return;
  FileSystem& files = context.services.files;
  const DosCode code = RetryFileStep(context, ShownName(name),
                                     [&files, &path] { return CreateEmptyFile(files, path); });
  if (code == dos::kOk) ShowNewEntry(context, path);
}

}  // namespace fenrik
