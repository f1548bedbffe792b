// Tab stops and groups as plain data: which control the keys move to.
#include <gtest/gtest.h>

#include "platform/qt/qt_navigation.h"

namespace fenrik {
namespace {

// G: group start and tab stop; g: group start without tab stop; c: continues the group;
// lower case x after a letter: not focusable now (hidden or disabled).
std::vector<NavigationSlot> Slots(const std::vector<const char*>& codes) {
  std::vector<NavigationSlot> result;
  for (const char* code : codes) {
    const char kind = code[0];
    result.push_back({kind == 'G' || kind == 'g', kind == 'G', code[1] != 'x'});
  }
  return result;
}

TEST(Navigation, TabStops) {
  struct Case {
    const char* name;
    std::vector<const char*> codes;
    int current;
    bool forward;
    int expected;
  };
  const Case cases[] = {
      {"next", {"G", "c", "G", "G"}, 0, true, 2},
      {"wraps forward", {"G", "c", "G", "G"}, 3, true, 0},
      {"wraps backward", {"G", "c", "G", "G"}, 0, false, 3},
      {"from inside a group", {"G", "c", "c", "G"}, 1, true, 3},
      {"skips info fields", {"G", "g", "G"}, 0, true, 2},
      {"skips what cannot take the focus", {"G", "Gx", "G"}, 0, true, 2},
      {"from nowhere forward", {"c", "G", "G"}, -1, true, 1},
      {"from nowhere backward", {"G", "G", "c"}, -1, false, 1},
      {"alone", {"G", "c"}, 0, true, 0},
      {"none at all", {"c", "g", "Gx"}, 0, true, -1},
      {"empty", {}, -1, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NextTabStop(Slots(c.codes), c.current, c.forward), c.expected);
  }
}

TEST(Navigation, WithinGroups) {
  struct Case {
    const char* name;
    std::vector<const char*> codes;
    int current;
    bool forward;
    int expected;
  };
  const Case cases[] = {
      {"next in group", {"G", "c", "c", "G"}, 0, true, 1},
      {"wraps to the group start", {"G", "c", "c", "G"}, 2, true, 0},
      {"back from the start to the group end", {"G", "c", "c", "G", "c"}, 0, false, 2},
      {"last group runs to the end", {"G", "G", "c"}, 2, true, 1},
      {"skips what cannot take the focus", {"G", "cx", "c"}, 0, true, 2},
      {"alone stays", {"G", "G", "G"}, 1, true, 1},
      {"out of range", {"G"}, 5, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NextInGroup(Slots(c.codes), c.current, c.forward), c.expected);
  }
}

}  // namespace
}  // namespace fenrik
