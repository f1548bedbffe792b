#include "commands/volume_label.h"

#include <memory>
#include <string>

#include "commands/disk_info.h"
#include "dialogs/message_dialogs.h"

namespace fenrik {

// The label is kept by the file system (Fenrik.INI on Linux), which replaces it in one step:
// unlike a DOS disk, whose old label entry had to be deleted before the new one could be
// made, a failure here always leaves the old label as it was.
void VolumeLabelCommand(CommandContext& context) {
  const std::string path = GetPathText(context.panes, ActivePane(context));
  const int drive = DriveNumberOfPath(path);
  if (drive <= 0) return;
  FileSystem& files = context.services.files;
  SearchResult label;
  std::unique_ptr<DirectorySearch> search;
  const bool hasLabel =
      files.FindFirst(path.substr(0, 2) + "\\*.*", kAttrVolumeLabel, label, search) == dos::kOk;
  std::string text = hasLabel ? label.name : std::string();
  if (!InputDialog(context.dialogs, "Neuer Diskettenname", text, 12, true)) return;
  DosCode code = dos::kOk;
  if (!text.empty()) {
    code = files.SetVolumeLabel(drive, text);
  } else if (hasLabel) {
    code = files.RemoveVolumeLabel(drive);
  }
  if (code != dos::kOk) {
    context.services.windows.messageBox(context.panes.mainWindow,
                                        "Fehler beim Umbenennen der Diskette",
                                        "Fenrik Fehlermeldung", MessageButtons::Ok,
                                        MessageIcon::Stop);
  }
}

}  // namespace fenrik
