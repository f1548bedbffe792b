// "Vergleiche": marks in both panes what the other pane lacks or holds otherwise. The decision
// is a pure function of the two listings; the content of files that look alike is compared
// by the command when the user asks for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "commands/command_context.h"

namespace fenrik {

void CompareCommand(CommandContext& context);  // 59 "Vergleiche"

// What the comparison looks at of one listed entry.
struct CompareItem {
  std::string name;
  bool isDir = false;
  std::int64_t size = 0;
  std::uint32_t time = 0;  // packed date and time
};

enum class CompareBy : std::uint8_t {
  SizeAndDate,  // files differ in size or in date
  Content,      // files differ in size or, of equal size, in their bytes; dates do not count
};

struct CompareDecision {
  std::vector<bool> markLeft;   // one per left item
  std::vector<bool> markRight;  // one per right item
  // Files of equal size on both sides whose bytes decide (CompareBy::Content only): the left
  // and right item indexes. Neither is marked yet.
  std::vector<std::pair<std::size_t, std::size_t>> byContent;
};

// An entry is marked when the other side has no entry of its name (names compare exactly, as
// the disk tells them apart), when one of the two is a directory and the other not, or when
// two files differ as `by` says. Two directories of one name are alike whatever they hold.
CompareDecision DecideComparison(const std::vector<CompareItem>& left,
                                 const std::vector<CompareItem>& right, CompareBy by);

}  // namespace fenrik
