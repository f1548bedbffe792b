/*
 * Checks which directory entries a pane filter lets through, given a name, its attributes and its
 * packed time. Small helper functions build one FilterSpec per rule (pattern, required or
 * forbidden attributes, date range), and a table combines them with entries and the on/off switch.
 * An EntryFilter is built from the spec and the switch and then asked through Accepts(). Two
 * further tests cover dates with the top bit set and a pattern that cannot be parsed.
 */
#include <gtest/gtest.h>

#include "panes/pane_filter.h"

namespace fenrik {
namespace {

constexpr std::uint8_t kFile = kAttrArchive;
constexpr std::uint8_t kDir = kAttrDirectory;

std::uint32_t At(int year, int month, int day, int hour, int minute, int second) {
  return PackDosDateTime({year, month, day, hour, minute, second});
}

// Leaves forFiles and forDirs at their defaults, under which the filter tests files and lets
// directories pass.
FilterSpec TxtFiles() {
  FilterSpec filter;
  filter.pattern = "*.TXT";
  return filter;
}

// Demands the directory attribute from the kinds switched on. With files only, A.TXT fails the
// demand while DOS is not tested and passes; with directories only, A.TXT goes untested and DOS
// meets it.
FilterSpec MustBeDirectory(bool forFiles, bool forDirs) {
  FilterSpec filter;
  filter.forFiles = forFiles;
  filter.forDirs = forDirs;
  filter.mustBeSet = kAttrDirectory;
  return filter;
}

FilterSpec Year1993() {
  FilterSpec filter;
  filter.dateOn = true;
  filter.dateFrom = At(1993, 1, 1, 0, 0, 0);
  // Both ends belong to the range. Packed times have steps of two seconds, so 23:59:59 becomes
  // 23:59:58, and a file of that last moment is still accepted.
  filter.dateTo = At(1993, 12, 31, 23, 59, 59);
  return filter;
}

FilterSpec NotHidden() {
  FilterSpec filter;
  // Without this switch directories would skip the test, and the hidden .git would pass.
  filter.forDirs = true;
  filter.mustBeClear = kAttrHidden;
  return filter;
}

struct Case {
  const char* label;
  FilterSpec filter;
  // When false, the spec is ignored, but ".", ".." and volume labels are still left out; hidden
  // and system files are shown.
  bool filterOn;
  const char* name;
  std::uint8_t attr;
  std::uint32_t time;
  bool accepted;
};

TEST(EntryFilter, Table) {
  const std::uint32_t someDay = At(1995, 6, 1, 12, 0, 0);
  const std::uint8_t kHiddenSystem = kAttrHidden | kAttrSystem;
  const FilterSpec dirsForFiles = MustBeDirectory(true, false);
  const FilterSpec dirsForDirs = MustBeDirectory(false, true);
  const Case cases[] = {
      {"off: plain file", FilterSpec(), false, "A.TXT", kFile, someDay, true},
      {"off: hidden system file", FilterSpec(), false, "IO.SYS", kHiddenSystem, someDay, true},
      {"off: dot", FilterSpec(), false, ".", kDir, someDay, false},
      {"off: dot dot", FilterSpec(), false, "..", kDir, someDay, false},
      {"off: volume label", FilterSpec(), false, "DATEN", kAttrVolumeLabel, someDay, false},
      {"off: pattern not used", TxtFiles(), false, "A.BAT", kFile, someDay, true},
      {"pattern: match", TxtFiles(), true, "README.TXT", kFile, someDay, true},
      {"pattern: letters without case", TxtFiles(), true, "readme.txt", kFile, someDay, true},
      {"pattern: no match", TxtFiles(), true, "README.DOC", kFile, someDay, false},
      {"pattern: directories not filtered", TxtFiles(), true, "DOS", kDir, someDay, true},
      {"on: dot still out", TxtFiles(), true, "..", kDir, someDay, false},
      {"mustBeSet dir, files: file out", dirsForFiles, true, "A.TXT", kFile, someDay, false},
      {"mustBeSet dir, files: dir passes", dirsForFiles, true, "DOS", kDir, someDay, true},
      {"mustBeSet dir, dirs: file passes", dirsForDirs, true, "A.TXT", kFile, someDay, true},
      {"mustBeSet dir, dirs: dir passes", dirsForDirs, true, "DOS", kDir, someDay, true},
      {"date: last even second", Year1993(), true, "A", kFile, At(1993, 12, 31, 23, 59, 58), true},
      {"date: next year", Year1993(), true, "A", kFile, At(1994, 1, 1, 0, 0, 0), false},
      {"date: first moment", Year1993(), true, "A", kFile, At(1993, 1, 1, 0, 0, 0), true},
      {"date: day before", Year1993(), true, "A", kFile, At(1992, 12, 31, 23, 59, 58), false},
      {"mustBeClear: hidden dir out", NotHidden(), true, ".git", kDir | kAttrHidden, someDay,
       false},
      {"mustBeClear: plain dir in", NotHidden(), true, "src", kDir, someDay, true},
  };
  for (const Case& row : cases) {
    // A new filter is built for each row, so no row depends on the one before.
    const EntryFilter filter(row.filter, row.filterOn);
    EXPECT_EQ(filter.Accepts(row.name, row.attr, row.time), row.accepted) << row.label;
  }
}

// Dates from 2044 on set the top bit of the packed value; a signed comparison would put
// them before 1980.
TEST(EntryFilter, DatesAfter2044) {
  FilterSpec filter;
  filter.dateOn = true;
  // Years count from 1980: 2040 is 60 and leaves the top bit clear, 2100 is 120 and sets it. The
  // range thus crosses the point where a signed comparison would turn its ends around and accept
  // nothing.
  filter.dateFrom = At(2040, 1, 1, 0, 0, 0);
  filter.dateTo = At(2100, 1, 1, 0, 0, 0);
  const EntryFilter test(filter, true);
  EXPECT_TRUE(test.Accepts("LATE", kFile, At(2050, 5, 5, 5, 5, 4)));
  EXPECT_FALSE(test.Accepts("EARLY", kFile, At(1990, 5, 5, 5, 5, 4)));
}

TEST(EntryFilter, InvalidPatternRejectsFilteredKinds) {
  FilterSpec filter;
  filter.pattern = "(unclosed";
  const EntryFilter test(filter, true);
  // A pattern that cannot be parsed matches no name, so every file is refused instead of the
  // filter being dropped. Directories pass because the pattern is not applied to them.
  EXPECT_FALSE(test.Accepts("unclosed", kFile, 0));
  EXPECT_TRUE(test.Accepts("DIR", kDir, 0));
}

}  // namespace
}  // namespace fenrik
