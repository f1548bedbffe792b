/*
 * Quoting and splitting mirror each other: SplitCommandLine reads whatever QuoteArgument writes
 * back as the same single argument. The scanners work byte by byte, carrying one flag for being
 * inside quotes. No state outlives a call.
 */
#include "launch/command_line.h"

#include <algorithm>

namespace fenrik {

bool NeedsQuotes(std::string_view argument) {
  return argument.empty() || argument.find_first_of(" \"") != std::string_view::npos;
}

std::string EscapeInsideQuotes(std::string_view argument) {
  std::string escaped;
  escaped.reserve(argument.size() + 2);
  for (const char c : argument) {
    if (c == '"') escaped += '"';
    escaped += c;
  }
  return escaped;
}

std::string QuoteArgument(std::string_view argument) {
  if (!NeedsQuotes(argument)) return std::string(argument);
  std::string quoted = "\"";
  quoted += EscapeInsideQuotes(argument);
  quoted += '"';
  return quoted;
}

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    while (i < n && line[i] == ' ') ++i;
    // Without this exit, trailing spaces would add an empty argument.
    if (i == n) break;
    std::string argument;
    bool quoted = false;
    for (; i < n && (quoted || line[i] != ' '); ++i) {
      if (line[i] != '"') {
        argument += line[i];
      } else if (!quoted) {
        // Quotes may open mid-argument without splitting it: a"b c"d gives ab cd.
        quoted = true;
      } else if (i + 1 < n && line[i + 1] == '"') {
        argument += '"';
        // Skips the pair's second quote, which would otherwise close the section.
        ++i;
      } else {
        quoted = false;
      }
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

std::size_t FirstArgumentEnd(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  bool quoted = false;
  for (; i < line.size() && (quoted || line[i] != ' '); ++i) {
    // A doubled quote flips twice, leaving the section open: "a"" b" c ends at 7.
    if (line[i] == '"') quoted = !quoted;
  }
  return i;
}

bool EndsInsideQuotes(std::string_view text) {
  return std::count(text.begin(), text.end(), '"') % 2 != 0;
}

}  // namespace fenrik
