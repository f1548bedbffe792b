#include "util/path.h"

namespace fenrik {

std::string PathJoin(std::string_view directory, std::string_view name) {
  std::string joined(directory);
  if (!joined.empty() && joined.back() != ':' && joined.back() != '\\') {
    joined += '\\';
  }
  joined += name;
  return joined;
}

SplitPath PathSplit(std::string_view path) {
  const std::size_t backslash = path.rfind('\\');
  const std::size_t colon = path.rfind(':');
  if (backslash == std::string_view::npos && colon == std::string_view::npos) {
    return {"", std::string(path)};
  }
  // npos is the largest value, so "the later of the two" needs both present to compare.
  const bool colonIsLast = backslash == std::string_view::npos ||
                           (colon != std::string_view::npos && colon > backslash);
  SplitPath split;
  split.name = std::string(path.substr((colonIsLast ? colon : backslash) + 1));
  if (colonIsLast) {
    split.directory = std::string(path.substr(0, colon + 1));
  } else if ((colon != std::string_view::npos && backslash == colon + 1) ||
             (colon == std::string_view::npos && backslash == 0)) {
    split.directory = std::string(path.substr(0, backslash + 1));  // the root keeps its '\'
  } else {
    split.directory = std::string(path.substr(0, backslash));
  }
  return split;
}

std::string NormalDosPath(std::string_view path) {
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
  if (!drive) {
    return std::string(path);
  }
  std::string out;
  out.reserve(path.size());
  out += static_cast<char>(path[0] >= 'a' ? path[0] - 'a' + 'A' : path[0]);
  out += ':';
  for (const char c : path.substr(2)) {
    const bool separator = c == '\\' || c == '/';
    if (!separator) {
      out += c;
    } else if (out.back() != '\\') {
      out += '\\';
    }
  }
  // "C:\" keeps its backslash: it is the root, where "C:" is the drive's current directory.
  if (out.size() > 3 && out.back() == '\\') {
    out.pop_back();
  }
  return out;
}

}  // namespace fenrik
