// Matching: the language, its corner cases, UTF-8 texts and the cost of bad cases.
#include <gtest/gtest.h>

#include <string>

#include "pattern/pattern.h"

namespace fenrik {
namespace {

struct MatchRow {
  std::string pattern;
  std::string text;
  bool matches;
};

// Checks each row as the matcher chooses (the wildcard form for ASCII texts where the term
// is a plain wildcard pattern), with the bit form of the terms and with the node-by-node walk.
void ExpectRows(const std::vector<MatchRow>& rows) {
  for (const MatchRow& row : rows) {
    EXPECT_EQ(Match(row.text, row.pattern), row.matches)
        << "pattern \"" << row.pattern << "\" text \"" << row.text << "\"";
    CompiledPattern bitwise = CompilePattern(row.pattern);
    for (PatternTerm& term : bitwise.terms) {
      term.glob.usable = false;
    }
    EXPECT_EQ(MatchCompiled(bitwise, row.text), row.matches)
        << "bit form: pattern \"" << row.pattern << "\" text \"" << row.text << "\"";
    CompiledPattern walked = bitwise;
    for (PatternTerm& term : walked.terms) {
      term.bits.usable = false;
    }
    EXPECT_EQ(MatchCompiled(walked, row.text), row.matches)
        << "node walk: pattern \"" << row.pattern << "\" text \"" << row.text << "\"";
  }
}

TEST(PatternMatch, Language) {
  ExpectRows({
      {"*.EXE", "COMMAND.EXE", true},
      {"*.EXE", "command.exe", true},
      {"*.EXE", "A.EXE.BAK", false},  // the pattern covers the whole name
      {"*.EXE||*.COM", "FORMAT.COM", true},
      {"*.EXE|*.COM", "FORMAT.COM", true},
      {"*.EXE&&!W*", "WIN.EXE", false},
      {"*.EXE&&!W*", "SETUP.EXE", true},
      {"A*||B*&&*.TXT", "ABC.DOC", false},  // (A* or B*) and *.TXT
      {"B*&&*.TXT||A*", "ABC.DOC", true},   // (B* and *.TXT) or A*
      {"!*.BAK", "X.TXT", true},
      {"!*.BAK", "X.BAK", false},
      {"???.*", "ABC.TXT", true},
      {"???.*", "ABCD.TXT", false},
      {"#'0.TXT", "123.TXT", true},
      {"#'0.TXT", ".TXT", true},
      {"#'0.TXT", "1A.TXT", false},
      {"<'0>.TXT", ".TXT", false},
      {"<'0>.TXT", "7.TXT", true},
      {"[X]Y", "Y", true},
      {"[X]Y", "XY", true},
      {"[X]Y", "XXY", false},
      {"{AB}C", "C", true},
      {"{AB}C", "ABABC", true},
      {"{AB}C", "ABAC", false},
      {"B#(AN)A", "BANANA", true},
      {"(A|B)C", "AC", true},
      {"(A|B)C", "BC", true},
      {"(A|B)C", "C", false},
      {"A|B*", "AXX", false},
      {"A|B*", "BXX", true},
      {"'a*", "abc", true},
      {"'a*", "ABC", false},
      {"'A*", "ABC", true},
      {"'x41B", "AB", true},
      {"'x41B", "aB", true},
      {"'x2A.TXT", "*.TXT", true},
      {"'x2A.TXT", "X.TXT", false},  // a star by code is no wildcard
      {"A%B", "AB", true},
      {"A!B", "A!B", true},
      {"*", "", true},
      {"", "", true},
      {"", "A", false},
      {"'X", "x", true},  // "'X" is the literal X, not a code
      {"''", "'", true},
      {"'(A')", "(a)", true},
      {"A&B. C", "a&b. c", true},
      {"<A|B>", "ABBA", true},
      {"<A|B>", "", false},
      {"A|", "", true},
      {"A|", "A", true},
      {"(A|)B", "B", true},
      {"AB|CD", "AD", false},
      {"*.TXT", "TXT", false},  // shorter than the end every match has
      {"*.TXT", ".TXT", true},
      {"*.TXT", "A.TXTX", false},
      {"<AB>", "ABAB", true},
      {"<AB>", "ABA", false},
      {"*'0", "X9", true},
      {"*'0", "X\xD9\xA3", false},  // U+0663, a digit of another script
  });
}

// Plain wildcard patterns match part by part between the stars: each part held to the
// beginning or the end where no star stands there, the parts between found at their leftmost
// place; the graph answers wherever the text is not ASCII.
TEST(PatternMatch, WildcardPartsBetweenStars) {
  ExpectRows({
      {"", "", true},
      {"", "A", false},
      {"%", "", true},
      {"*", "", true},
      {"*", "anything at all", true},
      {"**", "x", true},
      {"A*", "abc", true},
      {"A*", "bac", false},
      {"*C", "abc", true},
      {"*C", "acb", false},
      {"A*C", "ac", true},
      {"A*C", "a", false},  // the two ends must not overlap
      {"A*A", "a", false},
      {"A*A", "aa", true},
      {"A*%*C", "abbc", true},
      {"*AB*AB*", "xabyab", true},
      {"*AB*AB*", "xaab", false},
      {"*ABA*", "abab", true},  // leftmost place of a part that overlaps itself
      {"*AAB", "aaaab", true},
      {"*A?C*", "xxabcxx", true},
      {"*A?C*", "xxacxx", false},
      {"??*??", "abc", false},
      {"??*??", "abcd", true},
      {"*'0*'0", "a1b2", true},
      {"*'0*'0", "a1b", false},
      {"'a'A*'b", "aBx", true},
      {"'a'A*'b", "aB1", false},
      {"*\xEF\x80\xAA*", "a*b", true},  // a host character's stand-in matches the character
      {"*.TXT", "R\xC3\xA9SUM\xC3\xA9.txt", true},  // not ASCII: the graph answers
      {"?.TXT", "\xC3\xA9.TXT", true},
      {"'a*", "\xC3\xA4x", true},
      {"*a*a*a*a*b*", std::string(10000, 'a'), false},
      {"*a*a*a*a*b*", std::string(10000, 'a') + "b", true},
  });
}

TEST(PatternMatch, RepetitionsWhoseBodyConsumesNothingEnd) {
  ExpectRows({
      {"{}", "", true},
      {"{}", "A", false},
      {"{[A]}", "", true},
      {"{[A]}", "AAA", true},
      {"{[A]}", "AB", false},
      {"<*>", "", true},
      {"<*>", "ANYTHING", true},
      {"#%", "", true},
      {"#%", "X", false},
      {"<[A]|%>B", "AAB", true},
      {"{{{}}}X", "X", true},
      {"#(#%)", "", true},
  });
}

TEST(PatternMatch, EmptyFirstAlternativeIsTheEmptyText) {
  ExpectRows({
      {"|A", "", true},
      {"|A", "A", true},
      {"|A", "B", false},
      {"(|A)B", "B", true},
      {"(|A)B", "AB", true},
      {"[|A]", "", true},
      {"<|A>", "AA", true},
      {"{|A}B", "AAB", true},
      {"|A|B", "B", true},
      {"#|A", "A", true},  // "#|" repeats a choice between nothing and nothing
  });
}

TEST(PatternMatch, AlternativesEndingInARepetition) {
  ExpectRows({
      {"A*|B", "A", true},
      {"A*|B", "AXY", true},
      {"A*|B", "B", true},
      {"A*|B", "BX", false},
      {"{A}|B", "", true},
      {"{A}|B", "AA", true},
      {"#A|B", "", true},
      {"X(A*|B)Y", "XAY", true},
      {"X(#A|B)Y", "XY", true},
      {"(A|*)|B", "Z", true},
  });
}

TEST(PatternMatch, ClassesAndCaseOnUtf8Texts) {
  ExpectRows({
      {"?", "ä", true},  // one character, two bytes
      {"??", "ä", false},
      {"'b'b'b", "äÖß", true},
      {"'b", "", false},
      {"'b", "é", false},
      {"'a'a'a'a", "äöüß", true},
      {"'a", "Ä", false},
      {"'A'A'A", "ÄÖÜ", true},
      {"'A", "ß", false},
      {"'0", "٣", false},  // only 0 to 9 are digits
      {"ä", "ä", true},
      {"ä", "Ä", false},  // only a-z fold
      {"É*", "é.txt", false},
      {"'xE4", "ä", true},    // by CP1252 code
      {"'x80", "€", true},    // CP1252 0x80 is the euro sign
      {"'xc4", "Ä", true},    // hex digits of either case
      {"Straße.*", "STRAßE.TXT", true},
      {"*.txt", "Übersicht 2024.TXT", true},
      {"'ä", "ä", true},  // an escaped multi-byte character is one literal
  });
}

TEST(PatternMatch, InvalidUtf8BytesAreCharactersOfTheirOwn) {
  const std::string raw = "A\xFF" "B";     // a byte that starts nothing
  const std::string cut = "A\xC3";         // a sequence cut short
  ExpectRows({
      {"A?B", raw, true},
      {"A??B", raw, false},
      {"A\xFF" "B", raw, true},
      {"A\xFE" "B", raw, false},
      {"A'bB", raw, false},
      {"*B", raw, true},
      {"A?", cut, true},
      {"Aä", cut, false},
      {"A\xC3", cut, true},
  });
}

TEST(PatternMatch, HostCharacterStandInsMatchTheirCharacters) {
  const std::string starName = "\xEF\x80\xAA.TXT";  // U+F02A, the stored form of "*"
  ExpectRows({
      {"'*.TXT", starName, true},
      {"'x2A.TXT", starName, true},
      {"?.TXT", starName, true},
      {"'?.TXT", starName, false},
      {"*'*", "A" + starName.substr(0, 3), true},  // a stand-in at the very end
  });
}

TEST(PatternMatch, LargeTermsAreBuiltAndMatched) {
  const std::string stars(64, '*');
  EXPECT_GT(CompilePattern(stars).terms[0].capacity, 255u);
  EXPECT_TRUE(Match("", stars));
  EXPECT_TRUE(Match("ABC", stars));

  std::string longPattern;
  for (int i = 0; i < 3333; ++i) {
    longPattern += "[A]";
  }
  longPattern += "B";
  ASSERT_EQ(longPattern.size(), 10000u);
  EXPECT_FALSE(CompilePattern(longPattern).invalid);
  EXPECT_TRUE(Match("B", longPattern));
  EXPECT_TRUE(Match(std::string(255, 'a') + "b", longPattern));
  EXPECT_FALSE(Match("AAA", longPattern));
  const std::string chain = std::string(9999, 'A') + "*";
  EXPECT_TRUE(Match(std::string(9999, 'a') + ".TXT", chain));
  EXPECT_FALSE(Match(std::string(9998, 'a'), chain));
}

TEST(PatternMatch, PathologicalPatternsStayPolynomial) {
  // A backtracking search would need about 255^8 steps for these.
  const std::string as(255, 'a');
  EXPECT_FALSE(Match(as, "*a*a*a*a*a*a*a*a*b"));
  EXPECT_TRUE(Match(as + "b", "*a*a*a*a*a*a*a*a*b"));
  EXPECT_FALSE(Match(as, "<<<<a>>>>b"));
  EXPECT_FALSE(Match(as, "#(#(#(#a)))b"));
}

TEST(PatternMatchCompiled, CompiledOnceMatchesManyAndPatternsStayIndependent) {
  const CompiledPattern exe = CompilePattern("*.EXE");
  const CompiledPattern letter = CompilePattern("'A*");
  for (int round = 0; round < 3; ++round) {
    EXPECT_TRUE(MatchCompiled(exe, "A.EXE"));
    EXPECT_TRUE(Match("Xyz", "'A*"));  // another pattern compiled and released in between
    EXPECT_FALSE(MatchCompiled(letter, "xyz"));
    EXPECT_FALSE(MatchCompiled(exe, "A.EXE.BAK"));
    EXPECT_TRUE(MatchCompiled(letter, "Xyz"));
  }
  const CompiledPattern copy = exe;
  EXPECT_TRUE(MatchCompiled(copy, "B.EXE"));
  // A view without storage is the empty text.
  EXPECT_FALSE(MatchCompiled(exe, std::string_view()));
  EXPECT_TRUE(MatchCompiled(CompilePattern("*"), std::string_view()));
}

TEST(PatternMatchCompiled, TermsThatCannotChangeTheResultAreSkipped) {
  // A term too large for the bit form advances the matcher's step count when it is
  // evaluated; a skipped one does not.
  const std::string big = std::string(64, '?') + "*";
  struct Row {
    std::string pattern;
    std::string alone;  // the terms that must be evaluated
    const char* text;
  };
  const Row rows[] = {
      {"A*||" + big, "A*", "AB"},                          // OR after a match
      {"B*&&" + big, "B*", "AB"},                          // AND after a failure
      {"B*&&" + big + "||" + big, "B*||" + big, "AB"},     // the skipped AND, then OR
      {"A*&&!" + big, "A*&&!" + big, "AB"},                // AND after a match: evaluated
  };
  for (const Row& row : rows) {
    const CompiledPattern full = CompilePattern(row.pattern);
    const CompiledPattern alone = CompilePattern(row.alone);
    ASSERT_FALSE(full.terms.back().bits.usable) << row.pattern;
    const std::uint32_t fullStart = full.scratch.step;
    const std::uint32_t aloneStart = alone.scratch.step;
    EXPECT_EQ(MatchCompiled(full, row.text), MatchCompiled(alone, row.text)) << row.pattern;
    EXPECT_EQ(full.scratch.step - fullStart, alone.scratch.step - aloneStart) << row.pattern;
  }
  const CompiledPattern evaluated = CompilePattern("A*&&" + big);
  MatchCompiled(evaluated, "AB");
  EXPECT_GT(evaluated.scratch.step, 0u);
}

}  // namespace
}  // namespace fenrik
