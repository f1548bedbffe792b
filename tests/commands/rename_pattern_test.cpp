/*
 * Checks the text side of renaming by pattern, without any disk. A target text is parsed into a
 * pattern, a mask is matched against the old name and yields captures, and both together with the
 * old name and a counter make the new name. One table drives these three functions in that order;
 * the other tests cover malformed targets, the cost of many stars, and case changes on unusual
 * characters.
 */
#include "commands/rename_pattern.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace fenrik {
namespace {

struct NameRow {
  const char* name;
  const char* mask;
  const char* target;
  const char* oldName;
  long counter;
  const char* expected;  // nullptr: the mask does not take the name
};

TEST(RenamePattern, MakesTheNewNameOfEachTakenName) {
  // The n-th star of the target takes what the n-th star of the mask took: "*.*" splits
  // "archiv.tar.gz" into "archiv.tar" and "gz". Question marks are counted apart from stars, so
  // for "ab-rest" the star gives "rest" and the two question marks "a" and "b". Those literals are
  // written in two pieces because two question marks followed by a minus form a trigraph.
  const std::vector<NameRow> rows = {
      {"extension swap", "*.jpeg", "*.jpg", "Urlaub.jpeg", 1, "Urlaub.jpg"},
      {"mask compares without case", "*.JPEG", "*.jpg", "a.jpeg", 1, "a.jpg"},
      {"mask refuses another extension", "*.jpeg", "*.jpg", "a.png", 1, nullptr},
      {"mask takes the whole name", "a*", "x", "ba", 1, nullptr},
      {"empty mask takes everything", "", "[N2]_*", "x.txt", 3, "03_x.txt"},
      {"leftmost star takes most: extension after the last dot", "*.*", "*-neu.*",
       "archiv.tar.gz", 1, "archiv.tar-neu.gz"},
      {"second star of the target", "IMG_*_*.jpg", "*-*.jpg", "IMG_2024_7.jpg", 1, "2024-7.jpg"},
      {"question marks one character each", "?" "?-*", "*_?" "?", "ab-rest", 1, "rest_ab"},
      {"a question mark takes a whole UTF-8 character", "?x", "[[?]", "äx", 1, "[ä]"},
      {"quoted star is a literal", "a'*", "b", "a*", 1, "b"},
      {"counter with width", "*", "Bild [N3].*", "x", 7, "Bild 007.x"},
      {"counter wider than its width", "*", "[N2]", "x", 123, "123"},
      {"base name and extension", "*", "[E].[B]", "daten.csv", 1, "csv.daten"},
      {"dot name has no extension", "*", "[B]-[E]", ".bashrc", 1, ".bashrc-"},
      {"whole old name", "*", "alt_[A]", "f.txt", 1, "alt_f.txt"},
      {"upper from [G]", "*.*", "[G]*[U].*", "mädchen.txt", 1, "MÄDCHEN.txt"},
      {"lower from [K], ß kept", "*", "[K][A]", "STRAßE.TXT", 1, "straße.txt"},
      {"star the mask lacks gives nothing", "x", "*y", "x", 1, "y"},
      {"literal bracket", "*", "[[*]", "a", 1, "[a]"},
  };
  for (const NameRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::string error;
    const std::optional<TargetPattern> target = ParseTargetPattern(row.target, error);
    ASSERT_TRUE(target.has_value()) << error;
    const std::optional<MaskCaptures> captures = MatchRenameMask(row.mask, row.oldName);
    if (row.expected == nullptr) {
      EXPECT_FALSE(captures.has_value());
      continue;
    }
    ASSERT_TRUE(captures.has_value());
    EXPECT_EQ(MakeTargetName(*target, row.oldName, *captures, row.counter), row.expected);
  }
}

TEST(RenamePattern, MalformedTargetsSayWhy) {
  const std::vector<std::pair<const char*, const char*>> bad = {
      {"[X]", "unbekannter Platzhalter [X]"},
      {"[N0]", "unbekannter Platzhalter [N0]"},  // a width of 0 is no width
      {"[N12]", "unbekannter Platzhalter [N12]"},
      {"a[N", "\"[\" ohne \"]\""},
  };
  for (const auto& [text, reason] : bad) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(ParseTargetPattern(text, error).has_value());
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST(RenamePattern, ManyStarsOnALongNameStayCheap) {
  // Without the table of failed positions this mask would try every split of 200 characters.
  const std::string name(200, 'a');
  // The name holds no b, so this mask must rule out each placement of its stars before it can
  // refuse. The next mask lacks the b and matches.
  EXPECT_FALSE(MatchRenameMask("*a*a*a*a*a*a*a*a*b", name).has_value());
  EXPECT_TRUE(MatchRenameMask("*a*a*a*a*a*a*a*a*", name).has_value());
}

TEST(RenamePattern, BytesThatAreNoUtf8SurviveCaseChanges) {
  const std::string odd = std::string("ab") + '\xff' + "c";
  EXPECT_EQ(UpperName(odd), std::string("AB") + '\xff' + "C");
  // The multiplication sign stands among the accented capitals in Unicode but is no letter. Adding
  // the usual distance of 0x20 to it would give a division sign, so it has to stay as it is.
  EXPECT_EQ(LowerName("ÀÉ×Þ"), "àé×þ");
}

}  // namespace
}  // namespace fenrik
