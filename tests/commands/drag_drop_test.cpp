// The decisions of drag and drop as plain functions: which entries a drag offers, and what a
// drop does before anything is touched.
#include "commands/drag_drop.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace fenrik {
namespace {

// A drag that begins on a marked line takes the whole set of marks; on an unmarked line the marks
// are passed over and that line goes alone.
TEST(DraggedLines, TheMarksWhenTheDragBeginsOnOneElseTheLineAlone) {
  const struct {
    const char* name;
    std::vector<int> marked;
    int line;
    std::vector<int> dragged;
  } rows[] = {
      {"on a marked line", {1, 3, 4}, 3, {1, 3, 4}},
      {"on an unmarked line", {1, 3, 4}, 2, {2}},
      {"nothing marked", {}, 0, {0}},
      {"below the last line", {1}, -1, {}},
      {"past the end", {1}, 9, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DraggedLines(row.marked, row.line, 5), row.dragged);
  }
}

TEST(PlanDrop, DecidesBeforeAnythingIsTouched) {
  // Drive C: is /data; nothing else is on a drive.
  const HostPathToDos toDos = [](std::string_view host, std::string& dos) {
    // The root has no trailing slash here and would fail the prefix test below, so it gets its own
    // branch.
    if (host == "/data") {
      dos = "C:\\";
      return true;
    }
    // The six characters include the closing slash, so a neighbour such as "/database" does not
    // count as part of the drive. False stands for a path on no drive, as with "/etc".
    if (host.substr(0, 6) != "/data/") return false;
    // For "/data/d/a" the rest is "d/a", which becomes "C:\d\a" once the slashes are turned.
    dos = "C:\\" + std::string(host.substr(6));
    for (char& c : dos) c = c == '/' ? '\\' : c;
    return true;
  };
  using Groups = std::vector<std::pair<std::string, std::vector<std::string>>>;
  // The groups follow the order in which directories first appear. In the row with several, d/a,
  // e/b, d/c and d/a again give C:\d with a and c, then C:\e with b; the localhost form counts as
  // the same file. A refused drop expects no groups, even when an earlier URI was good.
  const struct {
    const char* name;
    std::string uris;
    DropOrigin origin;
    // Shift chooses Move over Copy, and in a refusal it changes the last sentence from "kopiert"
    // to "verschoben".
    bool shift;
    DropStep step;
    Groups groups;
    // Stays empty unless the drop is refused; an ignored drop gives no message.
    std::string message;
  } rows[] = {
      {"own entries on their own list", "file:///data/a\r\n", DropOrigin::SameList, false,
       DropStep::Ignore, {}, ""},
      {"from the other list", "file:///data/a\r\n", DropOrigin::OtherList, false,
       DropStep::Copy, {{"C:\\", {"a"}}}, ""},
      {"from outside with Shift", "file:///data/d/a\r\nfile:///data/d/b\r\n",
       DropOrigin::Outside, true, DropStep::Move, {{"C:\\d", {"a", "b"}}}, ""},
      {"from the other list with Shift", "file:///data/a\r\n", DropOrigin::OtherList, true,
       DropStep::Move, {{"C:\\", {"a"}}}, ""},
      {"several directories, each name once",
       "file:///data/d/a\r\nfile:///data/e/b\r\nfile:///data/d/c\r\nfile://localhost/data/d/a\r\n",
       DropOrigin::Outside, false, DropStep::Copy,
       {{"C:\\d", {"a", "c"}}, {"C:\\e", {"b"}}}, ""},
      {"an empty list", "# nichts\r\n", DropOrigin::Outside, false, DropStep::Ignore, {}, ""},
      {"one remote URI refuses all", "file:///data/a\r\nhttp://example.org/b\r\n",
       DropOrigin::Outside, false, DropStep::Refuse, {},
       "Nur Dateien dieses Rechners lassen sich ablegen, nicht:\r\n\r\nhttp://example.org/b"
       "\r\n\r\nEs wurde nichts kopiert."},
      {"another host", "file://server/data/a\r\n", DropOrigin::Outside, true, DropStep::Refuse, {},
       "Nur Dateien dieses Rechners lassen sich ablegen, nicht:\r\n\r\nfile://server/data/a"
       "\r\n\r\nEs wurde nichts verschoben."},
      {"a broken escape", "file:///data/a%zz\r\n", DropOrigin::Outside, false, DropStep::Refuse,
       {}, "Ungültige Dateiadresse:\r\n\r\nfile:///data/a%zz\r\n\r\nEs wurde nichts kopiert."},
      {"a dot-dot component", "file:///data/d/../a\r\n", DropOrigin::Outside, false,
       DropStep::Refuse, {},
       "Ungültige Dateiadresse:\r\n\r\nfile:///data/d/../a\r\n\r\nEs wurde nichts kopiert."},
      {"on no drive", "file:///etc/a%0Ab\r\n", DropOrigin::Outside, false, DropStep::Refuse, {},
       "Liegt auf keinem Laufwerk:\r\n\r\n/etc/a\\x0Ab\r\n\r\nEs wurde nichts kopiert."},
      {"a drive's root", "file:///data/\r\n", DropOrigin::Outside, false, DropStep::Refuse, {},
       "Ein ganzes Laufwerk lässt sich nicht ablegen:\r\n\r\nC:\\\r\n\r\nEs wurde nichts kopiert."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The drive mapping is passed in as a function, so the paths in the table need not exist on
    // the machine running the test.
    const DropPlan plan = PlanDrop(row.uris, row.origin, row.shift, toDos);
    EXPECT_EQ(plan.step, row.step);
    EXPECT_EQ(plan.message, row.message);
    Groups groups;
    for (const NamedSources& group : plan.groups) groups.push_back({group.directory, group.names});
    // Vectors compare in order, so a right set of names in the wrong sequence fails too.
    EXPECT_EQ(groups, row.groups);
  }
}

}  // namespace
}  // namespace fenrik
