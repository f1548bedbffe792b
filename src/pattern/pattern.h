// Name patterns: the language of the pane filter, the selection by name and the search.
//
// A pattern is a sequence of terms joined by "&&" and "||", strictly from left to right; a
// term may begin with "!". Within a term: "?" one character, "*" any sequence, "%" nothing,
// "'0" "'a" "'A" "'b" classes, "'xHH" the CP1252 character with code HH, "'c" the literal c,
// groups "( )" "[ ]" (optional) "< >" (once or more) "{ }" (zero or more), "#" repeats the
// next element, "|" separates alternatives. A pattern describes the whole name; a-z and A-Z
// are compared without case, nothing else is folded.
//
// Texts and patterns are UTF-8. A character is one code point; a byte that is not valid UTF-8
// is one character of its own (kRawByteBase + byte) that only the same byte or "?" matches.
// The private-use stand-ins of the host characters " * : < > ? \ | (U+F000 + code, see the
// file-system layer) compare equal to the characters they stand for, so that "'*" finds a
// host name with a star in it.
//
// Each term compiles into a graph of numbered nodes. Node numbers are 32-bit, so a term of
// any length can be numbered.
//
// Cost: compiling is linear in the pattern's length, plus a table of about 2 KB per term, and
// takes a few hundred nanoseconds for a typical pattern; a caller that tests many names
// compiles once. Matching is O(nodes x characters) in the worst case (an automaton
// simulation, never exponential), a few nanoseconds per character for terms of at most 63
// character tests, and allocates nothing. A plain wildcard term (see PatternGlob) matches an
// ASCII text without the automaton, in time linear in the text.
//
// A CompiledPattern holds the scratch memory of its matcher, so one CompiledPattern must not
// be matched from two threads at once. Two different compiled patterns are independent.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fenrik {

using PatternNodeNumber = std::uint32_t;  // 1 is the entry of a term; 0 means "none"

// Node kinds.
inline constexpr std::uint8_t kPatternLiteral = 0;
inline constexpr std::uint8_t kPatternStep = '.';  // branch, link or final, by its successors
inline constexpr std::uint8_t kPatternAny = '?';
inline constexpr std::uint8_t kPatternDigit = '0';
inline constexpr std::uint8_t kPatternLower = 'a';
inline constexpr std::uint8_t kPatternUpper = 'A';
inline constexpr std::uint8_t kPatternLetter = 'b';  // 'B' means the same
inline constexpr std::uint8_t kPatternEmpty = '%';

// A "." node with next2 != 0 is a branch (next1 first, then next2), with only next1 a link,
// with neither the final node. A node that tests a character goes on at next1.
struct PatternNode {
  std::uint8_t kind = kPatternStep;
  char32_t ch = 0;  // the character of a literal; 0 otherwise
  PatternNodeNumber next1 = 0;
  PatternNodeNumber next2 = 0;
};

// The same graph as a set of bits, for a term with at most kPatternBitsMax character-testing
// nodes (nearly every pattern a user types): bit i stands for the i-th such node, the top
// used bit for the final node. Matching then costs a few instructions per character.
inline constexpr std::size_t kPatternBitsMax = 63;

inline constexpr std::size_t kPatternSuffixMax = 16;

struct PatternBits {
  bool usable = false;
  std::uint8_t testerCount = 0;
  PatternNodeNumber testers[kPatternBitsMax] = {};  // the node of each bit
  std::uint64_t follow[kPatternBitsMax] = {};  // per bit: what its node reaches after its character
  std::uint64_t start = 0;                     // what node 1 reaches without consuming
  std::uint64_t finalBit = 0;
  std::uint64_t any = 0;          // the bits of "?" nodes, which accept every character
  std::uint64_t ascii[128] = {};  // per ASCII character: the other bits whose node accepts it
  // What every match must end with, last character first: the bit of the only node that can
  // take that character, for as long as that node accepts only ASCII characters ("*.TXT":
  // T, X, T, "."). A text that does not end so is refused without running the graph.
  std::uint8_t suffixLength = 0;
  std::uint64_t suffix[kPatternSuffixMax] = {};
};

// The same term as a plain wildcard pattern, when it is one: characters, "?", the classes and
// "*" only (no groups, "|" or "#"). For a text of ASCII characters it matches part by part:
// the runs of character tests between the stars, each at its leftmost place after the one
// before, which for such patterns finds a match whenever there is one. The cost is linear in
// the text for a given pattern ("*a*a*a*b" included), without running the graph.
struct PatternGlob {
  bool usable = false;
  bool stars = false;      // holds a "*" at all
  bool starFirst = false;  // begins with one
  bool starLast = false;   // ends with one
  // Per character test: the ASCII bytes it accepts, as 128 bits.
  std::vector<std::array<std::uint64_t, 2>> tests;
  // Where each run of tests between stars ends in tests; runs are never empty.
  std::vector<std::uint32_t> runEnds;
};

struct PatternTerm {
  std::string text;     // the term without its separator and without a leading "!"
  bool joinOr = true;   // joined to the results before it by OR (first term: always)
  bool negate = false;  // began with "!"
  // The node budget: length of text in bytes + 2 + 3 per "*" + 2 per "#" + 1 per "{". An
  // empty first alternative and an alternative that ends in "*" or a "{...}" repetition take
  // one extra link node each, which the reserve of the node array also covers.
  std::uint32_t capacity = 0;
  std::vector<PatternNode> nodes;  // node n is nodes[n - 1]; of an invalid term, a fragment
  PatternBits bits;                // derived from nodes by CompilePattern
  PatternGlob glob;                // derived from text by CompilePattern
};

// What the matcher works in, one block sized by CompilePattern for the largest term of n
// nodes: the live nodes before and after a character (n each), a stack (2n + 2) and per node
// the step at which it was last reached (n + 1).
struct PatternScratch {
  std::vector<std::uint32_t> memory;
  std::size_t nodes = 0;
  std::uint32_t step = 0;
};

struct CompiledPattern {
  std::vector<PatternTerm> terms;  // at least one after CompilePattern
  bool invalid = false;            // some term has a syntax error: matches nothing
  mutable PatternScratch scratch;  // not part of the pattern's value
};

// Never fails: a syntax error anywhere (a "'" at the end, "'x" without two hex digits, a
// closer without its group or of the wrong kind, a group left open, a 51st nested opener,
// "##") sets invalid.
CompiledPattern CompilePattern(std::string_view pattern);

// Whether pattern matches the whole of text. False for an invalid pattern, negated or not.
// Terms that cannot change the result are not evaluated. Changes nothing but the scratch.
bool MatchCompiled(const CompiledPattern& pattern, std::string_view text);

// CompilePattern, MatchCompiled and ReleasePattern around one test.
bool Match(std::string_view text, std::string_view pattern);

// Gives back the memory of the terms and the scratch; pattern then matches nothing.
void ReleasePattern(CompiledPattern& pattern);

}  // namespace fenrik
