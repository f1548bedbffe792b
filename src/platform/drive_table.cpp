#include "platform/drive_table.h"

#include <vector>

#include "platform/ini_text.h"
#include "util/text.h"

namespace fenrik {

namespace {

constexpr std::string_view kDriveSection = "laufwerke";
constexpr std::string_view kLabelSection = "laufwerksnamen";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return lower;
}

// The lower-cased name of a section header line, or false when the line is none.
bool SectionName(std::string_view line, std::string& name) {
  std::string_view written;
  if (!IniSectionHeader(line, written)) return false;
  name = AsciiLower(written);
  return true;
}

void ParseEntry(std::string_view section, std::string_view line, DriveTable& table) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  const std::string_view key = IniTrim(line.substr(0, equals));
  const std::string_view value = IniTrim(line.substr(equals + 1));
  const int drive = key.size() == 1 ? DriveIndex(key[0]) : -1;
  if (drive < 0) return;
  if (section == kDriveSection) {
    // A NUL would end the path early for the kernel: the drive would lie on another file.
    if (value.empty() || value.front() != '/' || value.find('\0') != std::string_view::npos) {
      return;
    }
    table.roots[drive] = NormalizeHostPath(value);
  } else if (section == kLabelSection) {
    table.labels[drive] = NormalizeVolumeLabel(value);
  }
}

void AppendCodePoint(std::string& out, char32_t c) {
  if (c >= kRawByteBase) {
    out += static_cast<char>(c - kRawByteBase);  // a byte that was not UTF-8 stays as it was
  } else {
    AppendUtf8(out, c);
  }
}

std::string DotPart(const std::u32string& fcb, std::size_t from, std::size_t count) {
  std::size_t end = from + count;
  while (end > from && fcb[end - 1] == U' ') --end;
  std::string part;
  for (std::size_t i = from; i < end; ++i) AppendCodePoint(part, fcb[i]);
  return part;
}

}  // namespace

std::string NormalizeHostPath(std::string_view path) {
  const bool absolute = !path.empty() && path.front() == '/';
  std::string out = absolute ? "/" : "";
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == ".." && absolute) {
      // Never above the root, as the kernel takes it.
      const std::size_t slash = out.rfind('/');
      // For "/d/b/../a", out is "/d/b" here and the slash at 2 cuts it to "/d". A slash at 0 keeps
      // one character, the root itself. In a relative path ".." stays as a component.
      out.resize(slash == 0 ? 1 : slash);
      continue;
    }
    if (!out.empty() && out.back() != '/') out += '/';
    out += part;
  }
  return out;
}

int DriveIndex(char letter) {
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  return -1;
}

DriveTable ParseDriveTable(std::string_view text) {
  if (text.substr(0, 3) == kByteOrderMark) text.remove_prefix(3);
  DriveTable table;
  std::string section;
  for (std::string_view line : IniLines(text)) {
    const std::string_view trimmed = IniTrim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') continue;
    if (SectionName(trimmed, section)) continue;
    ParseEntry(section, trimmed, table);
  }
  return table;
}

std::string WriteDriveLabels(std::string_view text, const DriveTable& table) {
  const std::string_view newline =
      text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  std::string labels = "[Laufwerksnamen]";
  labels += newline;
  bool any = false;
  for (int drive = 0; drive < 26; ++drive) {
    if (table.labels[drive].empty()) continue;
    labels += static_cast<char>('A' + drive);
    labels += '=';
    labels += table.labels[drive];
    labels += newline;
    any = true;
  }
  if (!any) labels.clear();

  std::string out;
  // The mark is no part of the first line, as the reader takes it: a section header behind it
  // is one.
  if (text.substr(0, 3) == kByteOrderMark) {
    out += kByteOrderMark;
    text.remove_prefix(3);
  }
  bool placed = false;
  bool inLabels = false;
  std::string section;
  for (std::string_view line : IniLines(text)) {
    if (SectionName(line, section)) {
      inLabels = section == kLabelSection;
      if (inLabels && !placed) {
        out += labels;
        placed = true;
      }
    }
    if (inLabels) continue;
    // The line's end as the file has it; in a file without CR LF a '\r' left at the end would
    // make one with the next write, which would then end every line so.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (newline == "\n") {
      while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    }
    out += line;
    out += newline;
  }
  if (!placed) out += labels;
  return out;
}

std::u32string LabelFcbForm(std::string_view text) {
  std::u32string fcb(11, U' ');
  std::size_t position = 0;
  std::size_t write = 0;
  while (position < text.size()) {
    const char32_t c = DecodeUtf8(text, position);
    if (c == U'.') {
      // "DATEN.123" puts "123" at 8 to 10. A second '.' returns to 8, so in "A.B.C" the C
      // overwrites the B. Without a dot, characters 9 to 11 run on into the last part.
      write = 8;
    } else if (write < 11) {
      fcb[write++] = c;
    }
  }
  return fcb;
}

std::string NormalizeVolumeLabel(std::string_view text) {
  // Control characters cannot be typed into a label and would break the line in the file.
  std::string printable;
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) printable += c;
  }
  const std::u32string fcb = LabelFcbForm(IniTrim(printable));
  std::string dot = DotPart(fcb, 0, 8);
  const std::string extension = DotPart(fcb, 8, 3);
  if (!extension.empty()) dot += "." + extension;
  return dot;
}

}  // namespace fenrik
