#include "panes/entry_line.h"

#include "panes/shown_names.h"
#include "platform/drive_table.h"
#include "util/dos_date.h"
#include "util/format.h"
#include "util/text.h"

namespace fenrik {
namespace {

// A name part as the user reads it (see ShownName), padded to width characters.
void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
  AppendShownName(out, text);
  const std::size_t length = DisplayLength(text);
  if (length < width) {
    out.append(width - length, ' ');
  }
}

void AppendTwoDigits(std::string& out, unsigned value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

void AppendSize(std::string& out, const DirEntry& entry) {
  if (entry.IsDir()) {
    out += "   (Dir)";
    return;
  }
  out += FormatDecimal(static_cast<std::uint64_t>(entry.size), 8, ' ');
}

void AppendDate(std::string& out, std::uint32_t packed) {
  const DosDateTime when = UnpackDosDateTime(packed);
  AppendTwoDigits(out, static_cast<unsigned>(when.day));
  out += '.';
  AppendTwoDigits(out, static_cast<unsigned>(when.month));
  out += '.';
  AppendTwoDigits(out, static_cast<unsigned>(when.year % 100));
}

void AppendTime(std::string& out, std::uint32_t packed) {
  const DosDateTime when = UnpackDosDateTime(packed);
  AppendTwoDigits(out, static_cast<unsigned>(when.hour));
  out += ':';
  AppendTwoDigits(out, static_cast<unsigned>(when.minute));
  out += ':';
  AppendTwoDigits(out, static_cast<unsigned>(when.second));
}

void AppendAttributes(std::string& out, std::uint8_t attr) {
  static constexpr struct {
    std::uint8_t bit;
    char letter;
  } kLetters[] = {{kAttrArchive, 'a'}, {kAttrDirectory, 'd'}, {kAttrVolumeLabel, 'v'},
                  {kAttrSystem, 's'},  {kAttrHidden, 'h'},    {kAttrReadOnly, 'r'}};
  for (const auto& letter : kLetters) {
    out += (attr & letter.bit) != 0 ? letter.letter : '-';
  }
}

void AppendColumn(std::string& out, const DirEntry& entry, char letter) {
  switch (letter) {
    case 'N':
      AppendPadded(out, entry.BaseName(), 8);
      break;
    case 'E':
      AppendPadded(out, entry.Extension(), 3);
      break;
    case 'G':
      AppendSize(out, entry);
      break;
    case 'D':
      AppendDate(out, entry.time);
      break;
    case 'Z':
      AppendTime(out, entry.time);
      break;
    case 'A':
      AppendAttributes(out, entry.attr);
      break;
    default:
      break;
  }
}

std::string Count(int value) {
  return FormatDecimal(value < 0 ? 0 : static_cast<unsigned>(value), 3);
}

}  // namespace

std::size_t DisplayLength(std::string_view text) {
  std::size_t length = 0;
  for (std::size_t position = 0; position < text.size();) {
    if (static_cast<unsigned char>(text[position]) < 0x80) {
      ++position;
    } else {
      DecodeUtf8(text, position);
    }
    ++length;
  }
  return length;
}

void AppendEntryLine(std::string& out, const DirEntry& entry, std::string_view order) {
  out.clear();
  for (std::size_t i = 0; i < order.size(); ++i) {
    AppendColumn(out, entry, order[i]);
    if (i + 1 < order.size()) {
      out += ' ';
    }
  }
}

std::string FormatEntryLine(const DirEntry& entry, std::string_view order) {
  std::string line;
  AppendEntryLine(line, entry, order);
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
  if (path.size() < 2 || path[1] != ':') {
    return 0;
  }
  return DriveIndex(path[0]) + 1;  // -1 for a character that is no letter gives 0
}

}  // namespace fenrik
