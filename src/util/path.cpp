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

}  // namespace fenrik
