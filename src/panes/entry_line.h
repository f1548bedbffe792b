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

// The widths, in cells of a fixed-pitch line, of the name (N) and extension (E) columns of a
// list's lines. A wide East Asian character or an emoji takes two cells, a combining mark none.
struct ColumnWidths {
  std::size_t name = 8;
  std::size_t extension = 3;

  bool operator==(const ColumnWidths&) const = default;
};

// Host names are long: the columns of a list are as wide as its longest shown base name and
// extension, but at least 8 and 3 and at most 40 and 10 cells, so that size, date and
// attributes line up in almost every directory while one very long name does not push every
// line. Removed slots do not count.
ColumnWidths MeasureColumns(const std::vector<DirEntry>& entries);

// The columns of order's letters N E G D Z A, one blank between two letters (also after a
// letter that is none of them). Names are shown as ShownName gives them and padded by the cells
// they take. The attributes of a symbolic link end in '@', of a dangling one in '!'. Nothing is cut: a
// name longer than its column pushes the rest of its own line, and an order text with
// repeated letters is used in full.
std::string FormatEntryLine(const DirEntry& entry, std::string_view order,
                            ColumnWidths widths = {});

// Appends the line to out, which is cleared first; the form FillList uses for big lists.
// Returns the line's width in cells (DisplayWidth of out).
std::size_t AppendEntryLine(std::string& out, const DirEntry& entry, std::string_view order,
                            ColumnWidths widths = {});

// The cells a line takes as the list shows it (see util/char_width.h; a byte that is not valid
// UTF-8 takes one).
std::size_t DisplayWidth(std::string_view text);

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
