// The filter through which a pane reads its directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "panes/dir_entry.h"

namespace fenrik {

struct FilterSpec {
  bool forFiles = true;
  bool forDirs = false;
  bool dateOn = false;
  std::string pattern;  // empty = no name test
  std::uint32_t dateFrom = kDosTimeMin;  // inclusive
  std::uint32_t dateTo = kDosTimeMin;    // inclusive; InitPane sets it to today's end
  std::uint16_t mustBeClear = 0;
  std::uint16_t mustBeSet = 0;
};

// The part of the filter that needs no pattern: true when an entry with this name, attr and
// time may pass. Volume labels, "." and ".." never pass, even with the filter off.
// patternTested tells whether the caller must still match the name against filter.pattern.
struct FilterVerdict {
  bool accepted = false;
  bool patternTested = false;
};
FilterVerdict PreFilter(const FilterSpec& filter, bool filterOn, std::string_view name,
                        std::uint8_t attr, std::uint32_t time);

}  // namespace fenrik
