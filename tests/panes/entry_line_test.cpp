#include <gtest/gtest.h>

#include <optional>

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
  const std::uint32_t march93 = PackDosDateTime({1993, 3, 7, 9, 5, 32});
  const DirEntry readme = Entry("README.TXT", kAttrArchive | kAttrReadOnly, 1234, march93);
  const DirEntry dos = Entry("DOS", kAttrDirectory, 0, march93);
  const DirEntry makefile = Entry("MAKEFILE", 0, 7, PackDosDateTime({2005, 12, 31, 23, 59, 58}));
  const DirEntry longName =
      Entry("archive.tar.gz", kAttrArchive | kAttrHidden | kAttrSystem, 123456789, march93);
  const DirEntry umlaut = Entry("\xc3\x84rger.txt", 0, 0, march93);
  struct Row {
    const char* label;
    const DirEntry& entry;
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
      {"empty order", readme, "", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FormatEntryLine(row.entry, row.order), row.line) << row.label;
  }
}

TEST(FormatStatusLine, Texts) {
  struct Row {
    const char* label;
    PaneCounts counts;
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
