// The texts a pane shows: one line per entry in the columns of the display order, and the
// status line with the counts and the free space of the pane's drive. Pure functions, so
// that fenrik-tool prints exactly what a pane shows without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panes/dir_entry.h"

namespace fenrik {

// The widths, in characters, of the name (N) and extension (E) columns of a list's lines.
struct ColumnWidths {
  std::size_t name = 8;
  std::size_t extension = 3;

  bool operator==(const ColumnWidths&) const = default;
};

// Host names are long: the columns of a list are as wide as its longest shown base name and
// extension, but at least 8 and 3 and at most 40 and 10 characters, so that size, date and
// attributes line up in almost every directory while one very long name does not push every
// line. Removed slots do not count.
ColumnWidths MeasureColumns(const std::vector<DirEntry>& entries);

// The columns of order's letters N E G D Z A, one blank between two letters (also after a
// letter that is none of them). Names are shown as ShownName gives them. Nothing is cut: a
// name longer than its column pushes the rest of its own line, and an order text with
// repeated letters is used in full.
std::string FormatEntryLine(const DirEntry& entry, std::string_view order,
                            ColumnWidths widths = {});

// Appends the line to out, which is cleared first; the form FillList uses for big lists.
// Returns the line's length in characters (DisplayLength of out).
std::size_t AppendEntryLine(std::string& out, const DirEntry& entry, std::string_view order,
                            ColumnWidths widths = {});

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
