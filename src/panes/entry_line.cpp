/*
 * Turns directory entries and pane counters into the text of a list line and of the status line. A
 * list is measured once with MeasureColumns, and the widths found go into the formatting of each
 * line, so that the columns line up. The line is built letter by letter: each helper appends its
 * text to the caller's string and the cells taken are added up along the way. Nothing is kept
 * between calls.
 */
#include "panes/entry_line.h"

#include <algorithm>
#include <iterator>

#include "panes/shown_names.h"
#include "platform/drive_table.h"
#include "util/dos_date.h"
#include "util/format.h"
#include "util/char_width.h"
#include "util/text.h"

namespace fenrik {
namespace {

// Limits only the padding: a base name of 60 cells widens the column to 40 and then overruns it on
// its own line.
constexpr ColumnWidths kWidestColumns{40, 10};

// A name part as the user reads it (see ShownName), padded to width cells. Returns the cells
// appended.
std::size_t AppendPadded(std::string& out, std::string_view text, std::size_t width) {
  AppendShownName(out, text);
  // Measured in cells, not bytes, because a UTF-8 name can hold more bytes than it fills cells. A
  // text wider than the column gets no blanks, and its real width is returned so that the line's
  // total stays right.
  const std::size_t length = ShownWidth(text);
  if (length < width) {
    out.append(width - length, ' ');
    return width;
  }
  return length;
}

// Two digits at to[0] and to[1].
void PutTwoDigits(char* to, unsigned value) {
  // The outer % 10 keeps this a digit for values of 100 and more: 107 gives "07".
  to[0] = static_cast<char>('0' + value / 10 % 10);
  to[1] = static_cast<char>('0' + value % 10);
}

// "aa.bb.cc": the columns of dates and times, written whole (a listing appends two per entry).
void AppendThreePairs(std::string& out, unsigned a, unsigned b, unsigned c, char separator) {
  char text[8] = {0, 0, separator, 0, 0, separator, 0, 0};
  PutTwoDigits(text, a);
  PutTwoDigits(text + 3, b);
  PutTwoDigits(text + 6, c);
  out.append(text, sizeof text);
}

std::size_t AppendSize(std::string& out, const DirEntry& entry) {
  if (entry.IsDir()) {
    out += "   (Dir)";
    return 8;
  }
  // FormatDecimal(size, 8, ' ') without a string of its own: a listing formats one per entry.
  char digits[20];
  std::size_t count = 0;
  // Digits are filled in from the end of the buffer: 305 puts '5', '0' and '3' in its last three
  // places, and five blanks go before them. The test for count == 0 lets a size of 0 still give
  // one digit. Twenty places hold the largest 64-bit value.
  for (auto value = static_cast<std::uint64_t>(entry.size); count == 0 || value != 0; value /= 10) {
    digits[sizeof digits - ++count] = static_cast<char>('0' + value % 10);
  }
  if (count < 8) out.append(8 - count, ' ');
  out.append(digits + sizeof digits - count, count);
  return std::max<std::size_t>(count, 8);
}

void AppendDate(std::string& out, std::uint32_t packed) {
  const DosDateTime when = UnpackDosDateTime(packed);
  AppendThreePairs(out, static_cast<unsigned>(when.day), static_cast<unsigned>(when.month),
                   static_cast<unsigned>(when.year % 100), '.');
}

void AppendTime(std::string& out, std::uint32_t packed) {
  const DosDateTime when = UnpackDosDateTime(packed);
  AppendThreePairs(out, static_cast<unsigned>(when.hour), static_cast<unsigned>(when.minute),
                   static_cast<unsigned>(when.second), ':');
}

void AppendAttributes(std::string& out, std::uint8_t attr) {
  static constexpr struct {
    std::uint8_t bit;
    char letter;
  } kLetters[] = {{kAttrArchive, 'a'}, {kAttrDirectory, 'd'}, {kAttrVolumeLabel, 'v'},
                  {kAttrSystem, 's'},  {kAttrHidden, 'h'},    {kAttrReadOnly, 'r'}};
  char text[std::size(kLetters)];
  for (std::size_t i = 0; i < std::size(kLetters); ++i) {
    text[i] = (attr & kLetters[i].bit) != 0 ? kLetters[i].letter : '-';
  }
  // The array has no closing NUL, so its length must be passed.
  out.append(text, sizeof text);
}

// Appends one column and returns its length in characters.
std::size_t AppendColumn(std::string& out, const DirEntry& entry, char letter,
                         ColumnWidths widths) {
  switch (letter) {
    case 'N':
      return AppendPadded(out, entry.BaseName(), widths.name);
    case 'E':
      return AppendPadded(out, entry.Extension(), widths.extension);
    case 'G':
      return AppendSize(out, entry);
    case 'D':
      AppendDate(out, entry.time);
      return 8;
    case 'Z':
      AppendTime(out, entry.time);
      return 8;
    case 'A':
      AppendAttributes(out, entry.attr);
      // A link looks like what it leads to, and a dangling one like a small file: the mark
      // tells them apart.
      if (entry.isLink) {
        // The mark makes this column 7 cells instead of 6, so columns that follow it in the order
        // shift by one for links.
        out += entry.isDanglingLink ? '!' : '@';
        return 7;
      }
      return 6;
    default:
      return 0;
  }
}

std::string Count(int value) {
  // Without the check, a negative count would turn into a huge unsigned number.
  return FormatDecimal(value < 0 ? 0 : static_cast<unsigned>(value), 3);
}

}  // namespace

std::size_t DisplayWidth(std::string_view text) { return TextWidth(text); }

ColumnWidths MeasureColumns(const std::vector<DirEntry>& entries) {
  ColumnWidths widths;
  for (const DirEntry& entry : entries) {
    if (entry.removed) continue;
    // The cap is applied before the maximum, and the widths start at their defaults: base names of
    // 5, 12 and 60 cells give 8, 12 and then 40.
    widths.name = std::max(widths.name, std::min(ShownWidth(entry.BaseName()), kWidestColumns.name));
    widths.extension = std::max(
        widths.extension, std::min(ShownWidth(entry.Extension()), kWidestColumns.extension));
  }
  return widths;
}

std::size_t AppendEntryLine(std::string& out, const DirEntry& entry, std::string_view order,
                            ColumnWidths widths) {
  out.clear();
  std::size_t length = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Summed from the columns' cells, since out.size() would count bytes. Order "NG" with a name
    // width of 8 gives 8 + 1 + 8 = 17 for a short name.
    length += AppendColumn(out, entry, order[i], widths);
    if (i + 1 < order.size()) {
      out += ' ';
      ++length;
    }
  }
  return length;
}

std::string FormatEntryLine(const DirEntry& entry, std::string_view order, ColumnWidths widths) {
  std::string line;
  AppendEntryLine(line, entry, order, widths);
  return line;
}

std::string FormatStatusLine(const PaneCounts& counts, std::optional<std::uint64_t> freeBytes) {
  std::string line = Count(counts.markedDirs) + "/" + Count(counts.dirCount) + " Dirs " +
                     Count(counts.markedFiles) + "/" + Count(counts.fileCount) + " Files ";
  if (freeBytes) {
    line += FormatSize(*freeBytes) + "B Free";
  }
  return line;
}

int DriveOfPath(std::string_view path) {
  // The size is tested first, so that path[1] exists when it is read.
  if (path.size() < 2 || path[1] != ':') {
    return 0;
  }
  return DriveIndex(path[0]) + 1;  // -1 for a character that is no letter gives 0
}

}  // namespace fenrik
