// The disk report of the active pane's drive and the system report, and the two pieces the
// byte count shares with them: the counters reset for a pane's drive, and the report.
#pragma once

#include "commands/command_context.h"
#include "commands/disk_report.h"

namespace fenrik {

void DiskInfoCommand(CommandContext& context);    // 37 "Info Disk"
void SystemInfoCommand(CommandContext& context);  // 43 "Info System"

// The drive number of a DOS path (1 = A:, ...): its first character when the second is ':',
// 0 (the current drive) otherwise; -1 for a "drive" that is no letter.
int DriveNumberOfPath(std::string_view path);

// Counters at 0 with the geometry of the drive of pane's path field (ResetAndQuery).
DiskCounters ResetAndQuery(CommandContext& context, int pane);

enum class ReportDisk { No, Yes };

// Shows the report of counters over the main window ("Fenrik-Information"); with the disk
// part, the active pane's drive gives the label line.
void ShowDiskReport(CommandContext& context, const DiskCounters& counters, ReportDisk disk);

}  // namespace fenrik
