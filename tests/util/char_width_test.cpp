// The cell widths of characters, checked against the C library's own wcwidth over every code
// point, and the width of whole texts.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

#include "util/char_width.h"
#include "util/text.h"

namespace fenrik {
namespace {

// The table must agree with what a terminal and coreutils use, so that a listing lines up in
// the same columns wherever it is shown. wcwidth's -1 (unassigned, controls) counts as one.
TEST(CharacterWidth, AgreesWithTheLibraryForEveryCodePoint) {
  const char* const before = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = before != nullptr ? before : "C";
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  int mismatches = 0;
  for (char32_t c = 0x20; c < 0x110000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;  // surrogates are no characters
    const int library = wcwidth(static_cast<wchar_t>(c));
    const int expected = library < 0 ? 1 : library;
    if (CharacterWidth(c) != expected && ++mismatches <= 10) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << ": " << CharacterWidth(c)
                    << ", the library says " << library;
    }
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  EXPECT_EQ(mismatches, 0);
}

TEST(TextWidth, CountsCellsNotCharacters) {
  const struct {
    const char* label;
    const char* text;
    std::size_t width;
  } kRows[] = {
      {"ASCII", "brief.txt", 9},
      {"umlauts", "M\xC3\xA4rz", 4},
      {"CJK", "\xE6\x9D\xB1\xE4\xBA\xAC", 4},                         // two wide characters
      {"emoji", "a\xF0\x9F\x98\x80" "b", 4},                          // U+1F600
      {"combining mark", "e\xCC\x81", 1},                             // e + U+0301
      {"zero-width space", "a\xE2\x80\x8B" "b", 2},                   // U+200B
      {"byte that is no UTF-8", "a\xFF" "b", 3},
      {"stand-in of a host character", "a\xEF\x80\xBA" "b", 3},       // U+F03A for ':'
      {"empty", "", 0},
  };
  for (const auto& row : kRows) {
    EXPECT_EQ(TextWidth(row.text), row.width) << row.label;
  }
  EXPECT_EQ(CharacterWidth(kRawByteBase + 0xFF), 1);
}

}  // namespace
}  // namespace fenrik
