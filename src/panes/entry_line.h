// The texts a pane shows: one line per entry in the columns of the display order, and the
// status line with the counts and the free space of the pane's drive. Pure functions, so
// that fenrik-tool prints exactly what a pane shows without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "panes/dir_entry.h"

namespace fenrik {

// The columns of order's letters N E G D Z A, one blank between two letters (also after a
// letter that is none of them). Nothing is cut: a long name widens its column, and an order
// text with repeated letters is used in full.
std::string FormatEntryLine(const DirEntry& entry, std::string_view order);

// Appends the line to out, which is cleared first; the form FillList uses for big lists.
void AppendEntryLine(std::string& out, const DirEntry& entry, std::string_view order);

// The number of characters of a line as the list shows them (UTF-8 code points; a byte that
// is not valid UTF-8 counts as one).
std::size_t DisplayLength(std::string_view text);

struct PaneCounts {
  int dirCount = 0;
  int fileCount = 0;
  int markedDirs = 0;
  int markedFiles = 0;
};

// "002/014 Dirs 005/131 Files 12,4MB Free"; without freeBytes (no drive letter in the path,
// or a drive whose free space cannot be told) the text ends after " Files ".
std::string FormatStatusLine(const PaneCounts& counts, std::optional<std::uint64_t> freeBytes);

// The drive number of a path that begins with a letter and ':' (A: = 1), or 0.
int DriveOfPath(std::string_view path);

}  // namespace fenrik
