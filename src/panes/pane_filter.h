// The filter through which a pane reads its directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "panes/dir_entry.h"
#include "pattern/pattern.h"

namespace fenrik {

struct FilterSpec {
  bool forFiles = true;
  bool forDirs = false;
  bool dateOn = false;
  std::string pattern;                   // empty = no name test
  std::uint32_t dateFrom = kDosTimeMin;  // inclusive
  std::uint32_t dateTo = kDosTimeMin;    // inclusive; InitPane sets it to today's end
  std::uint16_t mustBeClear = 0;
  std::uint16_t mustBeSet = 0;

  bool operator==(const FilterSpec&) const = default;
};

// A filter ready to test many entries: the pattern is compiled once. Volume labels, "." and
// ".." never pass, even with the filter off. A filter applies only to the kinds it is for
// (forFiles, forDirs); entries of the other kind always pass. Dates compare by date, then
// time, both bounds inclusive; the directory bit takes part in the attribute masks like any
// other bit; the pattern is matched with a-z and A-Z alike.
class EntryFilter {
 public:
  EntryFilter(const FilterSpec& filter, bool filterOn);

  bool Accepts(std::string_view name, std::uint8_t attr, std::uint32_t time) const;
  // Whether the filter is on: otherwise only the name and the volume-label bit matter.
  bool Active() const { return filterOn_; }

 private:
  const FilterSpec& filter_;
  bool filterOn_;
  bool hasPattern_;
  CompiledPattern pattern_;
};

}  // namespace fenrik
