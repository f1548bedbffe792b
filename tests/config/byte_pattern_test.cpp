/*
 * Checks the parser that turns a typed text into a fixed array of 128 bytes. Items are joined by
 * plus signs and may be wildcards, quoted text, single characters or numbers in four bases;
 * whatever the text does not fill stays zero. Malformed input yields no error but a shorter
 * pattern, so the tables pin down where reading stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/byte_pattern.h"

namespace fenrik {
namespace {

// Puts the bytes at the front of a zeroed array, which makes a comparison cover the unused tail
// too. No more than 128 bytes may be given.
BytePattern Expect(std::vector<std::uint8_t> bytes) {
  BytePattern pattern{};
  std::copy(bytes.begin(), bytes.end(), pattern.begin());
  return pattern;
}

TEST(ParseBytePattern, Table) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::uint8_t> bytes;  // the rest of the 128 is zero
  };
  // In "%12" the 2 is no binary digit, so the number ends as 1; what follows is no plus, so the
  // pattern ends there as well. In "&8" no digit is read at all, and the item still yields its
  // zero byte.
  const Row rows[] = {
      {"dots and question marks", "?.?", {0xFF, 0x00, 0xFF}},
      {"quoted text", "\"MZ\"", {0x4D, 0x5A}},
      {"joined items", "?? + 'M' + $5A", {0xFF, 0xFF, 0x4D, 0x5A}},
      {"no spaces around plus", "1+2+3", {1, 2, 3}},
      {"leading spaces", "   ?", {0xFF}},
      {"decimal 255", "255", {0xFF}},
      {"above 255 leaves 0 and stops", "300 + 5", {0x00}},
      {"many digits do not wrap", "4294967297", {0x00}},
      {"no plus ends the pattern", "1 2", {0x01}},
      {"hexadecimal either case", "$ff + $aB", {0xFF, 0xAB}},
      {"octal", "&115", {0x4D}},
      {"binary", "%1011010", {0x5A}},
      {"digit outside the base ends the number", "%12", {0x01}},
      {"octal without its digits", "&8", {0x00}},
      {"bare prefix is a zero byte", "$ + 7", {0x00, 0x07}},
      {"empty item before plus", "+5", {0x00, 0x05}},
      {"unclosed quote keeps its bytes", "\"MZ", {0x4D, 0x5A}},
      {"missing apostrophe keeps the byte and stops", "'M + 5", {0x4D}},
      {"apostrophe at the end", "'", {}},
      {"quote holds anything", "\"+ .'\"", {'+', ' ', '.', '\''}},
      {"characters are their CP1252 bytes", "\"äß€\" + 'Ü'", {0xE4, 0xDF, 0x80, 0xDC}},
      {"unknown character ends it", "?x+?", {0xFF}},
      {"empty text", "", {}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ParseBytePattern(row.text), Expect(row.bytes)) << row.name;
  }
}

TEST(ParseBytePattern, StoresAtMost128Bytes) {
  BytePattern all{};
  all.fill(0xFF);
  EXPECT_EQ(ParseBytePattern(std::string(200, '?')), all);

  // What is dropped past the end does not stop the items after it from being read (nor do
  // they land anywhere).
  const std::string text = "\"" + std::string(127, 'A') + "\" + $42 + $43 + \"" +
                           std::string(50, 'B') + "\"";
  // The 127 letters fill places 0 to 126 and $42 takes 127, the last one. $43 and the 50 letters
  // after it find no room.
  const BytePattern pattern = ParseBytePattern(text);
  EXPECT_EQ(pattern[126], 'A');
  EXPECT_EQ(pattern[127], 0x42);
}

TEST(ParseBytePattern, RefillsAnExistingArray) {
  std::optional<BytePattern> array;
  ParseBytePattern("1", array);
  ASSERT_TRUE(array.has_value());
  EXPECT_EQ(*array, Expect({1}));

  // The filler would show through wherever the parser left an old byte standing. Only the first
  // place may differ from zero afterwards.
  array->fill(0xAA);
  ParseBytePattern("$10 + 300", array);
  EXPECT_EQ(*array, Expect({0x10, 0x00}));
}

}  // namespace
}  // namespace fenrik
