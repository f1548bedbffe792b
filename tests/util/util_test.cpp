/*
 * Table tests for the DOS path, number formatting and text encoding helpers. The path tables fix
 * where separators are added, dropped or kept, above all around roots and bare drives. The size
 * table fixes the thresholds between units, and the encoding tests check that bytes survive a
 * round trip, even those that are no valid text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "util/format.h"
#include "util/path.h"
#include "util/text.h"

namespace fenrik {
namespace {

// A backslash goes in between unless the directory is empty or already ends in a backslash or
// colon. An empty name still gets the separator after C:\WORK, but two empty parts stay empty.
TEST(PathJoin, Table) {
  struct Row {
    const char* directory;
    const char* name;
    const char* joined;
  };
  const Row rows[] = {
      {"C:\\", "FILE.TXT", "C:\\FILE.TXT"},
      {"C:\\WORK", "FILE", "C:\\WORK\\FILE"},
      {"A:", "X", "A:X"},
      {"", "X", "X"},
      {"C:\\WORK", "", "C:\\WORK\\"},
      {"", "", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(PathJoin(row.directory, row.name), row.joined) << row.directory << " + " << row.name;
  }
}

TEST(PathSplit, Table) {
  struct Row {
    const char* path;
    const char* directory;
    const char* name;
  };
  const Row rows[] = {
      {"C:\\DIR\\FILE.TXT", "C:\\DIR", "FILE.TXT"},
      {"C:\\FILE.TXT", "C:\\", "FILE.TXT"},
      {"C:FILE.TXT", "C:", "FILE.TXT"},
      {"\\FILE.TXT", "\\", "FILE.TXT"},
      {"DIR\\FILE.TXT", "DIR", "FILE.TXT"},
      {"FILE.TXT", "", "FILE.TXT"},
      {"C:\\DIR\\", "C:\\DIR", ""},
      {"C:\\", "C:\\", ""},
      {"C:", "C:", ""},
      {"", "", ""},
      {"A\\B:C", "A\\B:", "C"},  // a colon after the last backslash wins
  };
  for (const Row& row : rows) {
    const SplitPath split = PathSplit(row.path);
    EXPECT_EQ(split.directory, row.directory) << row.path;
    EXPECT_EQ(split.name, row.name) << row.path;
  }
}

// Only a path that starts with a letter and a colon is rewritten: upper-case drive, backslashes,
// runs collapsed, trailing separator removed except at the root. Anything else must come back as
// typed.
TEST(NormalDosPath, Table) {
  struct Row {
    const char* typed;
    const char* normal;
  } const rows[] = {
      {"c:/tmp//dir/", "C:\\tmp\\dir"},
      {"C:\\DOS\\UTIL", "C:\\DOS\\UTIL"},
      {"d:\\\\a\\/b\\", "D:\\a\\b"},
      {"c:/", "C:\\"},
      {"c:\\\\", "C:\\"},
      {"c:", "C:"},                      // the drive's current directory, not its root
      {"c:work/", "C:work"},             // relative to the drive's current directory
      {"\\\\SERVER\\DIR\\", "\\\\SERVER\\DIR\\"},  // no drive letter: as typed
      {"DOS//UTIL", "DOS//UTIL"},
      {"1:/x", "1:/x"},
      {"", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(NormalDosPath(row.typed), row.normal) << row.typed;
  }
}

// The width is a minimum: 42 in width 10 gets eight fill characters, while 1234 in width 3 keeps
// its four digits.
TEST(FormatDecimal, Table) {
  EXPECT_EQ(FormatDecimal(0, 3, '0'), "000");
  EXPECT_EQ(FormatDecimal(7, 3, '0'), "007");
  EXPECT_EQ(FormatDecimal(1234, 3, '0'), "1234");
  EXPECT_EQ(FormatDecimal(42, 10, '_'), "________42");
  EXPECT_EQ(FormatDecimal(0), "0");
  EXPECT_EQ(FormatDecimal(UINT64_MAX), "18446744073709551615");
}

TEST(FormatSize, Table) {
  struct Row {
    std::uint64_t bytes;
    const char* text;
  };
  // K starts at 2^10 and M at 2^20, but G only at 2^31 and T at 2^41, so one byte below those
  // still reads 2048,0 of the smaller unit. The unit is picked before rounding: 1048575 / 1024 is
  // 1023,999 and shows as 1024,0K. T is the largest unit, hence the eight digits in the last row.
  const Row rows[] = {
      {0, "0"},
      {1023, "1023"},
      {1024, "1,0K"},
      {1536, "1,5K"},
      {1048575, "1024,0K"},
      {1048576, "1,0M"},
      {1572864, "1,5M"},
      {123456789, "117,7M"},
      {2147483647, "2048,0M"},
      {2147483648, "2,0G"},
      {5368709120, "5,0G"},
      {(std::uint64_t{1} << 41) - 1, "2048,0G"},
      {std::uint64_t{1} << 41, "2,0T"},
      {UINT64_MAX, "16777216,0T"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FormatSize(row.bytes), row.text) << row.bytes;
  }
}

TEST(Cp1252, EveryByteSurvivesUtf8) {
  std::string all;
  // An int counter, since an 8-bit one could never reach 256 and end the loop.
  for (int byte = 1; byte < 256; ++byte) {
    all += static_cast<char>(byte);
  }
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, KnownCharacters) {
  EXPECT_EQ(Cp1252ToUtf8("\xE4\xF6\xFC\xDF"), "äöüß");
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "€");
  // The literal is split before the e because a hex escape would otherwise take it as a further
  // digit.
  EXPECT_EQ(Utf8ToCp1252("Größe €"), "Gr\xF6\xDF" "e \x80");
  EXPECT_EQ(Utf8ToCp1252("日本"), "??");        // not in CP1252
  EXPECT_EQ(Utf8ToCp1252("a\xFF" "b"), "a?b");  // not UTF-8
}

// A byte that starts no complete sequence decodes to kRawByteBase plus its value and moves on by
// one, so position goes 0, 2, 3, 4. AppendUtf8 must turn such a value back into the single byte.
TEST(Utf8, InvalidBytesAreSingleRawCharacters) {
  const std::string text = "\xC3\xA4\xFF\xC3";  // ä, a stray byte, a cut sequence
  std::size_t position = 0;
  EXPECT_EQ(DecodeUtf8(text, position), U'ä');
  EXPECT_EQ(DecodeUtf8(text, position), kRawByteBase + 0xFF);
  EXPECT_EQ(DecodeUtf8(text, position), kRawByteBase + 0xC3);
  EXPECT_EQ(position, text.size());
  std::string back;
  for (char32_t c : {char32_t{U'ä'}, char32_t{kRawByteBase + 0xFF}, char32_t{kRawByteBase + 0xC3}}) {
    AppendUtf8(back, c);
  }
  EXPECT_EQ(back, text);
}

}  // namespace
}  // namespace fenrik
