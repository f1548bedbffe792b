/*
 * Checks the text of a pane's list lines and status line, and the drive number taken from a path.
 * Entry builds a directory entry, MeasureColumns derives the name and extension widths from a
 * whole list, and AppendEntryLine lays out one entry with them, returning the width in screen
 * cells; FormatEntryLine gives the same layout with widths of 8 and 3. Widths count cells as
 * shown, not bytes, so the expected texts depend on escapes, wide characters and combining marks.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

#include "panes/entry_line.h"

namespace fenrik {
namespace {

DirEntry Entry(const char* name, std::uint8_t attr, std::int64_t size, std::uint32_t time) {
  DirEntry entry;
  SetEntryName(entry, name);
  entry.attr = attr;
  entry.size = size;
  entry.time = time;
  return entry;
}

TEST(FormatEntryLine, Columns) {
  // DOS times store seconds in steps of two, so the times used here have even seconds and come
  // back unchanged.
  const std::uint32_t march93 = PackDosDateTime({1993, 3, 7, 9, 5, 32});
  const DirEntry readme = Entry("README.TXT", kAttrArchive | kAttrReadOnly, 1234, march93);
  const DirEntry dos = Entry("DOS", kAttrDirectory, 0, march93);
  const DirEntry makefile = Entry("MAKEFILE", 0, 7, PackDosDateTime({2005, 12, 31, 23, 59, 58}));
  const DirEntry longName =
      Entry("archive.tar.gz", kAttrArchive | kAttrHidden | kAttrSystem, 123456789, march93);
  // Six bytes but five characters in the base name, so it gets three blanks of padding and one
  // separator. The r is no hex digit and therefore ends the escape before it.
  const DirEntry umlaut = Entry("\xc3\x84rger.txt", 0, 0, march93);
  const DirEntry eightDigits = Entry("E", 0, 12345678, march93);
  const DirEntry huge = Entry("H", 0, 5'000'000'000, march93);
  struct Row {
    const char* label;
    const DirEntry& entry;
    // Each letter gives one column, with a blank between columns: N the name, E the extension, G
    // the size right-aligned in 8, D the date, Z the time, A the attributes. An unknown letter
    // gives an empty column that keeps its separator, so NxE puts two padding blanks and two
    // separators after README.
    const char* order;
    const char* line;
  } const rows[] = {
      {"default order", readme, "NEGDZA", "README   TXT     1234 07.03.93 09:05:32 a----r"},
      {"directory", dos, "NEGDZA", "DOS             (Dir) 07.03.93 09:05:32 -d----"},
      {"no extension, 2005", makefile, "NEGDZA", "MAKEFILE            7 31.12.05 23:59:58 ------"},
      {"extension first", readme, "EN", "TXT README  "},
      {"long names are not cut", longName, "NEGA", "archive.tar gz  123456789 a--sh-"},
      {"padding counts characters", umlaut, "NE", "\xc3\x84rger    txt"},
      {"unknown letters still separate", readme, "NxE", "README    TXT"},
      {"repeated letters in full", readme, "GG", "    1234     1234"},
      {"an empty file", umlaut, "G", "       0"},
      {"eight digits fill the column", eightDigits, "GA", "12345678 ------"},
      {"beyond 4 GiB the size pushes its line", huge, "GA", "5000000000 ------"},
      {"empty order", readme, "", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FormatEntryLine(row.entry, row.order), row.line) << row.label;
  }
}

// Control characters in a name are escaped, so each entry stays one line, and the padding
// counts the escaped form.
TEST(FormatEntryLine, NamesWithControlCharactersStayOneLine) {
  const std::uint32_t time = PackDosDateTime({2025, 3, 12, 14, 1, 0});
  const DirEntry newline = Entry("new\nname.txt", 0, 5, time);
  const DirEntry tab = Entry("a\tb", 0, 5, time);
  EXPECT_EQ(FormatEntryLine(newline, "NEGDZA"), "new\\nname txt        5 12.03.25 14:01:00 ------");
  // The escaped name takes 4 cells; 4 blanks pad it to 8, one separates the columns and 3 stand
  // for the empty extension, which makes the 8 blanks.
  EXPECT_EQ(FormatEntryLine(tab, "NE"), "a\\tb" + std::string(8, ' '));
}

TEST(MeasureColumns, LongestShownNameWithinBounds) {
  const auto entries = [](std::initializer_list<const char*> names) {
    std::vector<DirEntry> list;
    for (const char* name : names) list.push_back(Entry(name, 0, 0, 0));
    return list;
  };
  std::vector<DirEntry> removedLong = entries({"a.b", "very-long-name-of-a-removed.entry"});
  removedLong[1].removed = true;
  struct Row {
    const char* label;
    std::vector<DirEntry> entries;
    // Name and extension are measured independently and may come from different entries: 13 from
    // libQt6Widgets, 8 from markdown. The results stay within 8 to 40 and 3 to 10, and a tab
    // counts as the two characters of its escape, so tab\there gives 9.
    ColumnWidths widths;
  } const rows[] = {
      {"no entries", {}, {8, 3}},
      {"short names keep 8 and 3", entries({"A.B", "README.TXT"}), {8, 3}},
      {"the longest base name and extension", entries({"libQt6Widgets.so", "x.tar.gz", "notes.markdown"}),
       {13, 8}},
      {"at most 40 and 10",
       entries({"0123456789012345678901234567890123456789-and-more.extension-too-long"}), {40, 10}},
      {"escapes count as shown", entries({"tab\there"}), {9, 3}},
      {"removed slots do not count", removedLong, {8, 3}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MeasureColumns(row.entries), row.widths) << row.label;
  }
}

// Size, date and attributes line up for every name up to the widths; a longer name pushes
// only its own line, and the returned length is what the line shows.
TEST(FormatEntryLine, ColumnWidthsLineUpAndLongerNamesPushTheirLine) {
  const std::uint32_t time = PackDosDateTime({2025, 3, 12, 14, 1, 0});
  const ColumnWidths widths{13, 8};
  const DirEntry a = Entry("libQt6Widgets.so", kAttrArchive, 8123456, time);
  const DirEntry b = Entry("x.markdown", 0, 12, time);
  const DirEntry c = Entry("\xC3\x84.c", 0, 1, time);
  const DirEntry far = Entry("a-name-of-more-than-forty-characters-in-all.txt", 0, 3, time);
  std::string line;
  // The columns add up to 13 + 1 + 8 + 1 + 8 + 1 + 8 + 1 + 8 + 1 + 6 = 56.
  EXPECT_EQ(AppendEntryLine(line, a, "NEGDZA", widths), 56u);
  EXPECT_EQ(line, "libQt6Widgets so        8123456 12.03.25 14:01:00 a-----");
  // The string still holds the previous line, yet only the new one is expected afterwards: the
  // call replaces the contents, so one buffer can serve a whole list.
  EXPECT_EQ(AppendEntryLine(line, b, "NEGDZA", widths), 56u);
  EXPECT_EQ(line, "x             markdown       12 12.03.25 14:01:00 ------");
  EXPECT_EQ(AppendEntryLine(line, c, "NEGDZA", widths), 56u);
  // The umlaut takes two bytes and one cell, so the line is 57 bytes long but 56 cells wide; the
  // returned width must not be used as a byte count.
  EXPECT_EQ(DisplayWidth(line), 56u);
  EXPECT_EQ(AppendEntryLine(line, far, "NEG", widths), 43u + 1 + 8 + 1 + 8);
  EXPECT_EQ(line, "a-name-of-more-than-forty-characters-in-all txt             3");
}

// A link shows what it leads to, marked after the attributes; a dangling one shows as the
// small file it is, marked apart. Nothing else of the line changes.
TEST(FormatEntryLine, LinksAreMarkedAfterTheAttributes) {
  const std::uint32_t time = PackDosDateTime({2025, 3, 12, 14, 1, 0});
  DirEntry toDirectory = Entry("bin", kAttrDirectory, 0, time);
  toDirectory.isLink = true;
  DirEntry toFile = Entry("aktuell.log", kAttrArchive, 812, time);
  toFile.isLink = true;
  DirEntry dangling = Entry("weg.txt", kAttrArchive, 9, time);
  dangling.isLink = dangling.isDanglingLink = true;
  const DirEntry plain = Entry("brief.txt", kAttrArchive, 812, time);
  const struct {
    const char* label;
    const DirEntry& entry;
    const char* order;
    // The mark belongs to the attribute column and moves with it: in the order AN it stands before
    // the name and pushes it one cell to the right, and without an A there is no mark at all. A
    // plain entry gets no blank in its place, so its line is one cell shorter.
    const char* line;
  } kRows[] = {
      {"link to a directory", toDirectory, "NEGDZA",
       "bin             (Dir) 12.03.25 14:01:00 -d----@"},
      {"link to a file", toFile, "NEGDZA", "aktuell  log      812 12.03.25 14:01:00 a-----@"},
      {"dangling link", dangling, "NEGDZA", "weg      txt        9 12.03.25 14:01:00 a-----!"},
      {"plain file", plain, "NEGDZA", "brief    txt      812 12.03.25 14:01:00 a-----"},
      {"attributes first", toFile, "AN", "a-----@ aktuell "},
      {"no attribute column", toFile, "NEG", "aktuell  log      812"},
  };
  for (const auto& row : kRows) {
    std::string line;
    const std::size_t width = AppendEntryLine(line, row.entry, row.order, {});
    EXPECT_EQ(line, row.line) << row.label;
    EXPECT_EQ(width, DisplayWidth(line)) << row.label;
  }
}

// Names that take two cells per character (CJK, emoji), none (a combining mark) or show as an
// escape are padded by the cells they take, so that size, date and attributes stay in one
// column; the widths of the columns are measured in cells too.
TEST(FormatEntryLine, WideCharactersKeepTheColumns) {
  const std::uint32_t time = PackDosDateTime({2025, 3, 12, 14, 1, 0});
  const std::vector<DirEntry> entries = {
      Entry("plain.txt", 0, 1, time),
      Entry("\xE6\x9D\xB1\xE4\xBA\xAC\xE5\xA0\xB1\xE5\x91\x8A.txt", 0, 22, time),  // 4 wide
      Entry("\xF0\x9F\x98\x80 smile.md", 0, 333, time),                             // emoji
      Entry("Cafe\xCC\x81.doc", 0, 4444, time),                                        // e + U+0301
      Entry("esc\x1B[1m.sh", 0, 5, time),                                              // \x1B
  };
  const ColumnWidths widths = MeasureColumns(entries);
  // The four wide characters take 8 cells, the emoji with its blank and smile also 8, and the
  // combining mark none, so the escape character, shown as four characters, makes the last name
  // the widest.
  EXPECT_EQ(widths.name, 10u) << "the widest base name: esc\\x1B[1m as it shows";
  std::string line;
  std::size_t first = 0;
  for (const DirEntry& entry : entries) {
    const std::size_t width = AppendEntryLine(line, entry, "NEGDZA", widths);
    EXPECT_EQ(width, DisplayWidth(line)) << line;
    if (first == 0) first = width;
    EXPECT_EQ(width, first) << line;
    // The size column ends at the same cell on every line.
    const std::size_t sizeEnd = line.find(" 12.03.25");
    ASSERT_NE(sizeEnd, std::string::npos);
    // The position found is a byte offset, so the text before it is measured in cells: 10 + 1 + 3
    // + 1 + 8 = 23 on each line.
    EXPECT_EQ(DisplayWidth(std::string_view(line).substr(0, sizeEnd)),
              widths.name + 1 + widths.extension + 1 + 8)
        << line;
  }
}

TEST(FormatStatusLine, Texts) {
  struct Row {
    const char* label;
    // The totals come first here and the marked counts after them, while the text shows marked
    // before total: {14, 131, 2, 5} reads 002/014 and 005/131. Three digits are a minimum; larger
    // numbers are written in full.
    PaneCounts counts;
    // Without a value the text ends after "Files " with its blank. Sizes are rounded to one
    // decimal: 13002342 bytes are just under 12.4 MB and still show as 12,4. Five GiB need the
    // 64-bit type before the shift, since the result does not fit an int.
    std::optional<std::uint64_t> freeBytes;
    const char* text;
  } const rows[] = {
      {"example", {14, 131, 2, 5}, 13002342, "002/014 Dirs 005/131 Files 12,4MB Free"},
      {"empty", {0, 0, 0, 0}, std::nullopt, "000/000 Dirs 000/000 Files "},
      {"big counts", {1000, 100000, 0, 99999}, 512, "000/1000 Dirs 99999/100000 Files 512B Free"},
      {"beyond 2 GiB", {1, 1, 0, 0}, std::uint64_t{5} << 30,
       "000/001 Dirs 000/001 Files 5,0GB Free"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FormatStatusLine(row.counts, row.freeBytes), row.text) << row.label;
  }
}

// Drives count from 1 for A in either case, and 0 means that the path names none. A letter alone
// is not enough, as in DOS\UTIL, and neither is a colon after a digit.
TEST(DriveOfPath, LettersOnly) {
  EXPECT_EQ(DriveOfPath("C:\\DOS"), 3);
  EXPECT_EQ(DriveOfPath("a:"), 1);
  EXPECT_EQ(DriveOfPath("\\\\SERVER\\DIR"), 0);
  EXPECT_EQ(DriveOfPath("DOS\\UTIL"), 0);
  EXPECT_EQ(DriveOfPath("1:\\"), 0);
  EXPECT_EQ(DriveOfPath(""), 0);
}

}  // namespace
}  // namespace fenrik
