/*
 * Reads and rewrites single sections of INI text held in memory; loading and saving are left to
 * the caller. ReadIniSection and SetIniValues both walk the result of IniLines, let
 * IniSectionHeader switch a flag for being inside the wanted section, and split keys with KeyOf,
 * so both agree on what belongs to it. IniLines and IniSectionHeader return views into the text
 * passed in, which must outlive them.
 */
#include "platform/ini_text.h"

#include <algorithm>

namespace fenrik {
namespace {

// A byte order mark is no part of the first line, as the drive table's reader takes it: a
// section header behind it is one.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool SameWithoutCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  // The sizes are compared first because std::equal takes its length from a alone and would read
  // past a shorter b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool IsComment(std::string_view line) {
  line = IniTrim(line);
  return !line.empty() && (line.front() == ';' || line.front() == '#');
}

// The key of a key=value line, or false.
bool KeyOf(std::string_view line, std::string_view& key) {
  // This comes before the search for '=', or ";a=1" would count as a key named ";a".
  if (IsComment(line)) return false;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  key = IniTrim(line.substr(0, equals));
  return true;
}

}  // namespace

std::string_view IniTrim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> IniLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // A final '\n' opens no further line: "a\n\nb\n" gives "a", "" and "b".
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool IniSectionHeader(std::string_view line, std::string_view& name) {
  line = IniTrim(line);
  if (line.size() < 2 || line.front() != '[') return false;
  // Text after the first ']' is ignored, so "[ Fenster ] x" is a header named "Fenster".
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  name = IniTrim(line.substr(1, close - 1));
  return true;
}

IniValues ReadIniSection(std::string_view text, std::string_view section) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  IniValues values;
  bool inside = false;
  for (const std::string_view line : IniLines(text)) {
    std::string_view name;
    if (IniSectionHeader(line, name)) {
      inside = SameWithoutCase(name, section);
      continue;
    }
    std::string_view key;
    if (inside && KeyOf(line, key)) {
      // The first '=' splits the line, so "a=b=c" gives the key "a" and the value "b=c". Repeated
      // keys are all kept.
      values.emplace_back(std::string(key), std::string(IniTrim(line.substr(line.find('=') + 1))));
    }
  }
  return values;
}

std::string SetIniValues(std::string_view text, std::string_view section, const IniValues& values) {
  // A single CR LF anywhere makes every line written end in CR LF, since the lines are rebuilt
  // without their own ends.
  const std::string_view newline = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  const auto lineOf = [&](const std::pair<std::string, std::string>& value) {
    return value.first + "=" + value.second + std::string(newline);
  };
  // One flag per entry of values, shared by the whole text: when the section occurs twice, missing
  // keys go to the end of the first, and a line with such a key in the second is dropped.
  std::vector<bool> written(values.size(), false);
  // The keys not written yet, at the end of the section that closes.
  const auto rest = [&](std::string& out) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (!written[i]) out += lineOf(values[i]);
      written[i] = true;
    }
  };
  std::string out;
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    out += kByteOrderMark;
    text.remove_prefix(kByteOrderMark.size());
  }
  bool inside = false;
  bool found = false;
  std::string pendingBlank;  // blank lines at a section's end stay after the keys added there
  for (std::string_view line : IniLines(text)) {
    // Every CR at the end goes: one kept would make the next write take the file for CR LF.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view name;
    if (IniSectionHeader(line, name)) {
      if (inside) rest(out);
      out += pendingBlank;
      pendingBlank.clear();
      inside = SameWithoutCase(name, section);
      found = found || inside;
      out += line;
      out += newline;
      continue;
    }
    // Held back until the next line shows whether the section goes on: adding b to "a=1", a blank
    // line and "[B]" puts "b=2" before the blank line.
    if (inside && IniTrim(line).empty()) {
      pendingBlank += newline;
      continue;
    }
    out += pendingBlank;
    pendingBlank.clear();
    std::string_view key;
    if (inside && KeyOf(line, key)) {
      const auto match = std::find_if(values.begin(), values.end(), [&](const auto& value) {
        return SameWithoutCase(value.first, key);
      });
      if (match != values.end()) {
        const auto index = static_cast<std::size_t>(match - values.begin());
        // The whole line is replaced, with the key spelled as in values: " breite = 3" becomes
        // "Breite=4". A later line with the same key finds the flag set and is left out.
        if (!written[index]) out += lineOf(*match);
        written[index] = true;
        continue;
      }
    }
    out += line;
    out += newline;
  }
  // The last section has no following header to close it, so its missing keys are added here.
  if (inside) rest(out);
  out += pendingBlank;
  // Each line above was written with a line end, so the new header starts on its own line even if
  // the text lacked a final one.
  if (!found) {
    out += "[" + std::string(section) + "]" + std::string(newline);
    rest(out);
  }
  return out;
}

bool IniSwitchOn(const IniValues& values, std::string_view key) {
  bool on = true;
  for (const auto& [name, value] : values) {
    if (!SameWithoutCase(name, key)) continue;
    // Each line of the key starts afresh, so "0" followed by "1" ends as on.
    on = true;
    for (const std::string_view off : {"0", "nein", "aus", "false"}) {
      if (SameWithoutCase(value, off)) on = false;
    }
  }
  return on;
}

}  // namespace fenrik
