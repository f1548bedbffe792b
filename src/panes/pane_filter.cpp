/*
 * Decides entry by entry what passes a pane's filter: the constructor compiles the pattern once,
 * and Accepts leaves matching the name until the cheaper tests have passed.
 */
#include "panes/pane_filter.h"

namespace fenrik {

// The spec is held by reference and must outlive this object; a pattern changed later goes unseen,
// while changed dates and masks take effect.
EntryFilter::EntryFilter(const FilterSpec& filter, bool filterOn)
    : filter_(filter), filterOn_(filterOn), hasPattern_(filterOn && !filter.pattern.empty()) {
  if (hasPattern_) {
    pattern_ = CompilePattern(filter.pattern);
  }
}

bool EntryFilter::Accepts(std::string_view name, std::uint8_t attr, std::uint32_t time) const {
  if ((attr & kAttrVolumeLabel) != 0 || name == "." || name == "..") {
    return false;
  }
  const bool isDir = (attr & kAttrDirectory) != 0;
  if (!filterOn_ || (isDir && !filter_.forDirs) || (!isDir && !filter_.forFiles)) {
    return true;
  }
  if (filter_.dateOn &&
      (CompareDosTimes(time, filter_.dateFrom) < 0 || CompareDosTimes(time, filter_.dateTo) > 0)) {
    return false;
  }
  if ((attr & filter_.mustBeClear) != 0 || (attr & filter_.mustBeSet) != filter_.mustBeSet) {
    return false;
  }
  return !hasPattern_ || MatchCompiled(pattern_, name);
}

}  // namespace fenrik
