// Applying a LinePatch to a list kept as lines and one mark per line, in one pass: what every
// list control does in WindowSystem::patchListLines.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/window_system.h"

namespace fenrik {

// Where line `line` from before the patch stands after it, for a line that stays; for a
// removed one, where the line after it now stands.
inline int LineAfterPatch(const LinePatch& patch, int line) {
  int at = line;
  for (const int removed : patch.removed) {
    if (removed < line) --at;
  }
  for (const LinePatch::Insert& insert : patch.inserted) {
    if (insert.line <= at) ++at;
  }
  return at;
}

template <typename Mark>
void ApplyLinePatch(std::vector<std::string>& lines, std::vector<Mark>& marks,
                    const LinePatch& patch) {
  std::vector<std::string> newLines;
  std::vector<Mark> newMarks;
  const std::size_t size = lines.size() - patch.removed.size() + patch.inserted.size();
  newLines.reserve(size);
  newMarks.reserve(size);
  std::size_t r = 0;
  std::size_t i = 0;
  const auto insertDue = [&] {
    while (i < patch.inserted.size() &&
           static_cast<std::size_t>(patch.inserted[i].line) == newLines.size()) {
      newLines.push_back(patch.inserted[i].text);
      newMarks.push_back(static_cast<Mark>(patch.inserted[i].selected));
      ++i;
    }
  };
  for (std::size_t line = 0; line < lines.size(); ++line) {
    if (r < patch.removed.size() && static_cast<std::size_t>(patch.removed[r]) == line) {
      ++r;
      continue;
    }
    insertDue();
    newLines.push_back(std::move(lines[line]));
    newMarks.push_back(line < marks.size() ? marks[line] : Mark{});
  }
  insertDue();
  for (; i < patch.inserted.size(); ++i) {  // past the end: appended in order
    newLines.push_back(patch.inserted[i].text);
    newMarks.push_back(static_cast<Mark>(patch.inserted[i].selected));
  }
  lines = std::move(newLines);
  marks = std::move(newMarks);
}

}  // namespace fenrik
