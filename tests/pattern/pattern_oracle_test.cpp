// Random patterns against the same language written as a std::regex: the node construction
// and the matcher together must describe exactly the language of the pattern.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

#include "pattern/pattern.h"

namespace fenrik {
namespace {

// One language in two notations. The generator appends to both strings in the same step, so the
// regex can judge the pattern at whatever length the recursion reaches.
struct Generated {
  std::string pattern;
  std::string regex;
};

// The recursion follows the grammar: Alternatives joins sequences with '|', Sequence puts elements
// side by side, and Element may open a bracket that holds Alternatives one level deeper.
class PatternGenerator {
 public:
  explicit PatternGenerator(unsigned seed) : random_(seed) {}

  Generated Alternatives(int depth) {
    const int count = Pick(3) + 1;
    Generated result;
    for (int i = 0; i < count; ++i) {
      Generated sequence = Sequence(depth);
      // Only the first and the last alternative may be empty: "||" would split the pattern.
      while (sequence.pattern.empty() && i > 0 && i < count - 1) {
        sequence = Sequence(depth);
      }
      if (i > 0) {
        result.pattern += '|';
        result.regex += '|';
      }
      result.pattern += sequence.pattern;
      result.regex += sequence.regex;
    }
    return result;
  }

 private:
  // Yields 0 to n - 1, so n must be at least 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  Generated Sequence(int depth) {
    Generated result;
    for (int count = Pick(4); count > 0; --count) {
      const Generated element = Element(depth, true);
      result.pattern += element.pattern;
      result.regex += element.regex;
    }
    return result;
  }

  Generated Element(int depth, bool mayRepeat) {
    // The quoted letter classes name nothing but a and b in their two cases, which are the only
    // letters in the test's texts.
    static const Generated kSimple[] = {
        {"a", "[aA]"}, {"B", "[bB]"},   {"1", "1"},     {"?", "."},     {"*", ".*"},
        {"%", ""},     {"'0", "[0-9]"}, {"'a", "[ab]"}, {"'A", "[AB]"}, {"'b", "[abAB]"},
    };
    // Choices from 10 up open a bracket or repeat. Depth 3 draws from the simple rows alone, which
    // ends the recursion after three nested brackets.
    const int choice = Pick(depth < 3 ? 16 : 10);
    if (choice < 10) {
      return kSimple[choice];
    }
    // '#' repeats the one element after it, hence the group around the body: "#<a>" pairs with
    // "(?:(?:[aA])+)*". The body is drawn with mayRepeat false, so "##" never arises; a 15 drawn
    // there becomes a plain "()" group below.
    if (choice == 15 && mayRepeat) {
      const Generated body = Element(depth, false);
      return {"#" + body.pattern, "(?:" + body.regex + ")*"};
    }
    static const char* const kGroups[] = {"()", "[]", "<>", "{}", "()"};
    static const char* const kSuffixes[] = {"", "?", "+", "*", ""};
    const int group = choice == 15 ? 0 : choice - 10;
    const Generated inner = Alternatives(depth + 1);
    // The leading char plus a std::string makes a string, not pointer arithmetic.
    return {kGroups[group][0] + inner.pattern + kGroups[group][1],
            "(?:" + inner.regex + ")" + kSuffixes[group]};
  }

  std::mt19937 random_;
};

TEST(PatternOracle, RandomPatternsDescribeTheirLanguage) {
  const char* const texts[] = {"",   "a",   "A",   "b",    "1",    "ab",    "Ba",
                               "a1", "aaa", "bAb", "1a1b", "abab", "aBbA1", "bbbbbb"};
  PatternGenerator generator(20261222);
  for (int round = 0; round < 300; ++round) {
    const Generated generated = generator.Alternatives(0);
    const CompiledPattern compiled = CompilePattern(generated.pattern);
    ASSERT_FALSE(compiled.invalid) << generated.pattern;
    CompiledPattern walked = CompilePattern(generated.pattern);  // matched node by node
    // Both compiled forms face the same expected value, so a difference between the two ways of
    // matching shows up even where one of them is right.
    walked.terms[0].bits.usable = false;
    // The polynomial (breadth-first) executor: the backtracking one is exponential itself on
    // nested repetitions.
    const std::regex regex(generated.regex,
                           std::regex::ECMAScript | std::regex_constants::__polynomial);
    for (const char* text : texts) {
      // regex_match has to consume the whole text, so "" passes only where the pattern accepts
      // nothing at all.
      const bool expected = std::regex_match(text, regex);
      ASSERT_EQ(MatchCompiled(compiled, text), expected)
          << "pattern \"" << generated.pattern << "\" regex \"" << generated.regex << "\" text \""
          << text << "\"";
      ASSERT_EQ(MatchCompiled(walked, text), expected)
          << "node walk: pattern \"" << generated.pattern << "\" text \"" << text << "\"";
    }
  }
}

}  // namespace
}  // namespace fenrik
