/*
 * Gathers the figures for the disk and system messages and shows them. For a disk, the pane's path
 * gives a drive number, the drive's geometry starts the counters, CountDrive adds the entries to
 * them, and the report is built from the result. The geometry has to come first because clusters
 * are counted with its sizes.
 */
#include "commands/disk_info.h"

#include <memory>
#include <string>

#include "commands/drive_count.h"

namespace fenrik {

namespace {

bool HasDriveLetter(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

void ShowInformation(CommandContext& context, const std::string& text) {
  context.services.windows.messageBox(context.panes.mainWindow, text, "Fenrik-Information",
                                      MessageButtons::Ok, MessageIcon::None);
}

}  // namespace

// "c:\TEMP" gives 'c' - 'a' + 1 = 3, "1:\" gives -1 and a path without a colon 0.
int DriveNumberOfPath(std::string_view path) {
  if (!HasDriveLetter(path)) return 0;
  const char letter = path[0];
  if (letter >= 'a' && letter <= 'z') return letter - 'a' + 1;
  if (letter >= 'A' && letter <= 'Z') return letter - 'A' + 1;
  return -1;
}

DiskCounters ResetAndQuery(CommandContext& context, int pane) {
  const int drive = DriveNumberOfPath(GetPathText(context.panes, pane));
  if (drive < 0) return DiskCounters{};
  return CountersForGeometry(context.services.files.GetDriveGeometry(drive));
}

void ShowDiskReport(CommandContext& context, const DiskCounters& counters, ReportDisk disk) {
  std::optional<DiskPart> part;
  if (disk == ReportDisk::Yes) {
    part.emplace();
    const std::string path = GetPathText(context.panes, ActivePane(context));
    part->hasDriveLetter = HasDriveLetter(path);
    SearchResult label;
    std::unique_ptr<DirectorySearch> search;
    // Only the drive part of the path is searched: for C:\TEMP the pattern is C:\*.*. If nothing
    // is found, label stays unset and the report prints its placeholder.
    if (part->hasDriveLetter &&
        context.services.files.FindFirst(path.substr(0, 2) + "\\*.*", kAttrVolumeLabel, label,
                                         search) == dos::kOk) {
      part->label = label.name;
    }
  }
  ShowInformation(context, DiskReportText(counters, part));
}

void DiskInfoCommand(CommandContext& context) {
  DiskCounters counters = ResetAndQuery(context, ActivePane(context));
  const std::string path = GetPathText(context.panes, ActivePane(context));
  // Without a drive letter no entries are counted, while the capacity lines still use the geometry
  // asked for drive 0.
  if (HasDriveLetter(path)) {
    // Abbruch shows what was counted so far, as the report says nothing else.
    CountDrive(context, path.substr(0, 2), counters);
  }
  ShowDiskReport(context, counters, ReportDisk::Yes);
}

void SystemInfoCommand(CommandContext& context) {
  SystemInfo& system = context.services.system;
  const MemoryState memory = system.Memory();
  ShowInformation(context, SystemReportText(system.Now(), memory.available,
                                            FreeMemoryPercent(memory.available, memory.total)));
}

}  // namespace fenrik
