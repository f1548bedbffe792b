// The compiled form: terms, their fields and the node graphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pattern/pattern.h"

namespace fenrik {
namespace {

// One expected node. The next numbers count from 1, so nodes[0] is node 1, and 0 means no link.
// Kind 0 is a literal held in ch, a kStep node only links onward, and other kinds are class
// characters such as '?'.
struct NodeRow {
  std::uint8_t kind;
  char32_t ch;
  PatternNodeNumber next1;
  PatternNodeNumber next2;
};

constexpr std::uint8_t kStep = kPatternStep;

TEST(PatternNodes, ConstructionsComeOutNodeForNode) {
  struct Row {
    const char* pattern;
    std::vector<NodeRow> nodes;
    // True where the node count equals the term's capacity. Escapes leave it below: "'0'b'x41%"
    // has capacity 9 + 2 = 11 but 6 nodes. An extra link takes it above: "|A" has capacity 4 but 5
    // nodes.
    bool nodesEqualCapacity;
  };
  // To read a row, follow the links from node 1. In "A*", node 2 takes the A, then node 3 either
  // enters the star at 4 or skips to the end at 7. Node 5 takes one character, and node 6 goes on
  // to 7 or back to 4 for another.
  const Row rows[] = {
      {"AB|CD",
       {{kStep, 0, 4, 0}, {0, 'A', 3, 0}, {0, 'B', 7, 0}, {kStep, 0, 5, 2},
        {0, 'C', 6, 0}, {0, 'D', 7, 0}, {kStep, 0, 0, 0}},
       true},
      {"A*",
       {{kStep, 0, 2, 0}, {0, 'A', 3, 0}, {kStep, 0, 4, 7}, {kStep, 0, 5, 0},
        {'?', 0, 6, 0}, {kStep, 0, 7, 4}, {kStep, 0, 0, 0}},
       true},
      {"[X]Y",
       {{kStep, 0, 2, 0}, {kStep, 0, 3, 4}, {0, 'X', 4, 0}, {kStep, 0, 5, 0},
        {0, 'Y', 6, 0}, {kStep, 0, 0, 0}},
       true},
      {"#A",
       {{kStep, 0, 2, 0}, {kStep, 0, 3, 6}, {kStep, 0, 4, 0}, {0, 'A', 5, 0},
        {kStep, 0, 6, 3}, {kStep, 0, 0, 0}},
       true},
      {"{A}",
       {{kStep, 0, 2, 0}, {kStep, 0, 3, 6}, {kStep, 0, 4, 0}, {0, 'A', 5, 0},
        {kStep, 0, 6, 3}, {kStep, 0, 0, 0}},
       true},
      {"<a>",  // the closer repeats the group; the literal keeps its case
       {{kStep, 0, 2, 0}, {kStep, 0, 3, 0}, {0, 'a', 4, 0}, {kStep, 0, 5, 2},
        {kStep, 0, 0, 0}},
       true},
      {"'0'b'x41%",
       {{kStep, 0, 2, 0}, {'0', 0, 3, 0}, {'b', 0, 4, 0}, {0, 'A', 5, 0},
        {'%', 0, 6, 0}, {kStep, 0, 0, 0}},
       false},
      // The empty first alternative gets a link of its own (node 2).
      {"|A",
       {{kStep, 0, 3, 0}, {kStep, 0, 5, 0}, {kStep, 0, 4, 2}, {0, 'A', 5, 0},
        {kStep, 0, 0, 0}},
       false},
      // So does an alternative ending in "*" (node 7): the star's skip must not land on the
      // branch to the next alternative.
      {"A*|B",
       {{kStep, 0, 8, 0}, {0, 'A', 3, 0}, {kStep, 0, 4, 7}, {kStep, 0, 5, 0},
        {'?', 0, 6, 0}, {kStep, 0, 7, 4}, {kStep, 0, 10, 0}, {kStep, 0, 9, 2},
        {0, 'B', 10, 0}, {kStep, 0, 0, 0}},
       false},
  };
  for (const Row& row : rows) {
    const CompiledPattern compiled = CompilePattern(row.pattern);
    // These three checks must stop the test, since the code below indexes terms[0] and then walks
    // both node lists by the expected length.
    ASSERT_FALSE(compiled.invalid) << row.pattern;
    ASSERT_EQ(compiled.terms.size(), 1u) << row.pattern;
    const PatternTerm& term = compiled.terms[0];
    ASSERT_EQ(term.nodes.size(), row.nodes.size()) << row.pattern;
    if (row.nodesEqualCapacity) {
      EXPECT_EQ(term.capacity, row.nodes.size()) << row.pattern;
    }
    for (std::size_t i = 0; i < row.nodes.size(); ++i) {
      const PatternNode& got = term.nodes[i];
      const NodeRow& want = row.nodes[i];
      // All four fields are compared at once so that a mismatch prints the whole node. The kind is
      // cast to int because a stream would write an 8-bit value as a character.
      EXPECT_TRUE(got.kind == want.kind && got.ch == want.ch && got.next1 == want.next1 &&
                  got.next2 == want.next2)
          << row.pattern << " node " << i + 1 << ": got kind " << int(got.kind) << " ch "
          << std::uint32_t(got.ch) << " next " << got.next1 << "," << got.next2 << "; want kind "
          << int(want.kind) << " ch " << std::uint32_t(want.ch) << " next " << want.next1 << ","
          << want.next2;
    }
  }
}

TEST(PatternNodes, CapacityCountsTheCostlyCharacters) {
  // length + 2, + 3 per "*", + 2 per "#", + 1 per "{", escaped ones included
  EXPECT_EQ(CompilePattern("'*#A{B}").terms[0].capacity, 7u + 2 + 3 + 2 + 1);
  // With no characters, only the fixed 2 remains.
  EXPECT_EQ(CompilePattern("").terms[0].capacity, 2u);
}

TEST(PatternTerms, SplitLeftToRightAtEverySeparator) {
  struct TermRow {
    // The text holds neither the separator nor a leading "!", which become joinOr and negate. The
    // first term has joinOr true although no separator stands before it.
    const char* text;
    bool joinOr;
    bool negate;
  };
  struct Row {
    const char* pattern;
    std::vector<TermRow> terms;
  };
  // Separators are taken from the left, two characters at a time: "A|||B" splits at the first two
  // bars and leaves the third to "|B". Only one leading "!" is removed, so "!!A" becomes the
  // negated text "!A", and a separator at the end yields an empty last term.
  const Row rows[] = {
      {"*.EXE", {{"*.EXE", true, false}}},
      {"", {{"", true, false}}},
      {"A*||B*&&!*.TXT", {{"A*", true, false}, {"B*", true, false}, {"*.TXT", false, true}}},
      {"!A&&", {{"A", true, true}, {"", false, false}}},
      {"A!B", {{"A!B", true, false}}},
      {"!!A", {{"!A", true, true}}},
      // Separators split before anything else is looked at: inside groups, after "'".
      {"(A||B)", {{"(A", true, false}, {"B)", true, false}}},
      {"'&&X", {{"'", true, false}, {"X", false, false}}},
      {"A|||B", {{"A", true, false}, {"|B", true, false}}},
      {"A&&&B", {{"A", true, false}, {"&B", false, false}}},
  };
  for (const Row& row : rows) {
    const CompiledPattern compiled = CompilePattern(row.pattern);
    ASSERT_EQ(compiled.terms.size(), row.terms.size()) << row.pattern;
    for (std::size_t i = 0; i < row.terms.size(); ++i) {
      const PatternTerm& term = compiled.terms[i];
      EXPECT_EQ(term.text, row.terms[i].text) << row.pattern << " term " << i;
      EXPECT_EQ(term.joinOr, row.terms[i].joinOr) << row.pattern << " term " << i;
      EXPECT_EQ(term.negate, row.terms[i].negate) << row.pattern << " term " << i;
    }
  }
}

// An error in one term spoils them all: "*||(" fails on "X" although its first term alone would
// match. Negation does not turn an error into a match either, which is why "!(" is tried with two
// texts.
TEST(PatternSyntax, ErrorsMakeTheWholePatternMatchNothing) {
  struct Row {
    const char* pattern;
    const char* text;  // a text the pattern would match without the error
    const char* reason;
  };
  const Row rows[] = {
      {"(A", "A", "group not closed"},
      {"A)", "A", "closer without group"},
      {"[A)", "A", "wrong closer"},
      {"<A}", "A", "wrong closer"},
      {"A'", "A", "apostrophe at the end"},
      {"'xZZ", "Z", "no hex digits"},
      {"'x4", "4", "one hex digit"},
      {"A#", "A", "# without element"},
      {"##A", "A", "# after #"},
      {"(#)", "", "# before a closer"},
      {"(A'x00)", "A", "code 00 ends the term inside a group"},
      {"!(", "", "negated error"},
      {"!(", "X", "negated error"},
      {"*||(", "X", "error in a later term"},
      {"(&&)", "", "separator splits a group"},
  };
  for (const Row& row : rows) {
    const CompiledPattern compiled = CompilePattern(row.pattern);
    EXPECT_TRUE(compiled.invalid) << row.pattern << ": " << row.reason;
    EXPECT_FALSE(MatchCompiled(compiled, row.text)) << row.pattern << ": " << row.reason;
  }
}

// Both sides of the limit are tested: 50 open groups compile and match, while 51 make the pattern
// invalid.
TEST(PatternSyntax, NestingDepthIsFifty) {
  const std::string fifty = std::string(50, '(') + "A" + std::string(50, ')');
  EXPECT_FALSE(CompilePattern(fifty).invalid);
  EXPECT_TRUE(Match("A", fifty));
  const std::string fiftyOne = std::string(51, '(') + "A" + std::string(51, ')');
  EXPECT_TRUE(CompilePattern(fiftyOne).invalid);
  EXPECT_FALSE(Match("A", fiftyOne));
  // "#" opens no level of its own.
  std::string repeated;
  // This gives 50 groups and 50 repetitions. If "#" took a level too, the depth would be 100 and
  // the match below would fail.
  for (int i = 0; i < 50; ++i) {
    repeated += "#(";
  }
  repeated += "A" + std::string(50, ')');
  EXPECT_TRUE(Match("AAA", repeated));
}

// Outside a group, code 00 ends the term without an error. What follows is not parsed, so its
// unopened closer does no harm, and it is not literal text either, so the second match fails.
TEST(PatternSyntax, CodeZeroEndsTheTerm) {
  EXPECT_TRUE(Match("AB", "AB'x00)(garbage"));
  EXPECT_FALSE(Match("AB)(garbage", "AB'x00)(garbage"));
}

TEST(PatternRelease, LeavesAPatternThatMatchesNothing) {
  CompiledPattern compiled = CompilePattern("*");
  // The match before the release shows that the later failure comes from ReleasePattern, as "*"
  // alone matches any text.
  ASSERT_TRUE(MatchCompiled(compiled, "X"));
  ReleasePattern(compiled);
  EXPECT_TRUE(compiled.terms.empty());
  // A pattern without terms can still be passed to MatchCompiled and gives false.
  EXPECT_FALSE(MatchCompiled(compiled, "X"));
}

}  // namespace
}  // namespace fenrik
