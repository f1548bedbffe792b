/*
 * Applies the cheap tests to an entry before any pattern matching; the first that decides returns.
 */
#include "panes/filter_spec.h"

namespace fenrik {

FilterVerdict PreFilter(const FilterSpec& filter, bool filterOn, std::string_view name,
                        std::uint8_t attr, std::uint32_t time) {
  if ((attr & kAttrVolumeLabel) != 0 || name == "." || name == "..") {
    return {false, false};
  }
  const bool isDir = (attr & kAttrDirectory) != 0;
  if (!filterOn || (isDir && !filter.forDirs) || (!isDir && !filter.forFiles)) {
    return {true, false};
  }
  if (filter.dateOn && (CompareDosTimes(time, filter.dateFrom) < 0 || CompareDosTimes(time, filter.dateTo) > 0)) {
    return {false, false};
  }
  // All required bits must be present: with mustBeSet 0x03, attr 0x01 is rejected because the
  // masked result is 0x01.
  if ((attr & filter.mustBeClear) != 0 || (attr & filter.mustBeSet) != filter.mustBeSet) {
    return {false, false};
  }
  return {true, !filter.pattern.empty()};
}

}  // namespace fenrik
