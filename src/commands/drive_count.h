// The count of a whole drive for "Info Disk": every entry below the root (the totals do not
// depend on the order in which directories are read). It never descends into a symbolic link or a mount point (a link
// counts as an empty file, a mount point as a directory of its own), so C: = / counts one
// file system, as `du -x` does. On a large drive it takes seconds: once it has run half a
// second it shows the progress window ("Bytes werden gezählt"), whose Abbruch ends the count
// with what was counted so far.
//
// The count readers read directories on a few threads at once (each entry costs the host one
// path lookup more than `du` makes, for the stored DOS attributes); the program's thread only
// watches them and handles the events. The file system is used by nothing else meanwhile:
// the count marks the panes' walk as running, so the main window takes no commands.
#pragma once

#include <string_view>

#include "commands/command_context.h"
#include "commands/count_readers.h"
#include "commands/disk_report.h"

namespace fenrik {

// Counts everything below drive ("C:") into counters, whose geometry gives the cluster size.
// A directory that cannot be read (or is no longer the one its parent listed) ends only its
// own part of the count; how many there were is in counters.unreadableDirectories.
CountEnd CountDrive(CommandContext& context, std::string_view drive, DiskCounters& counters);

// How long the count runs before its progress window shows (afterwards it is brought up to
// date every kCountProgressEveryMs).
inline constexpr std::int64_t kCountProgressAfterMs = 500;

}  // namespace fenrik
