// What the two matchers share (internal to the pattern module): the character tests of the
// nodes, and the bit form of a term.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "pattern/pattern.h"
#include "util/text.h"

namespace fenrik::pattern_detail {

inline bool IsLower(char32_t c) {
  return (c >= U'a' && c <= U'z') || c == U'ä' || c == U'ö' || c == U'ü' || c == U'ß';
}

inline bool IsUpper(char32_t c) {
  return (c >= U'A' && c <= U'Z') || c == U'Ä' || c == U'Ö' || c == U'Ü';
}

// Upper case for a-z; the private-use stand-ins of the host characters become those
// characters.
inline char32_t Fold(char32_t c) {
  if (c >= 0xF000 && c < 0xF080) {
    switch (c - 0xF000) {
      case '"':
      case '*':
      case ':':
      case '<':
      case '>':
      case '?':
      case '\\':
      case '|':
        return c - 0xF000;
      default:
        return c;
    }
  }
  return AsciiUpper(c);
}

// Whether a character-testing node accepts c.
inline bool Accepts(const PatternNode& node, char32_t c) {
  switch (node.kind) {
    case kPatternLiteral:
      return c == node.ch || Fold(c) == Fold(node.ch);
    case kPatternAny:
      return true;
    case kPatternDigit:
      return c >= U'0' && c <= U'9';
    case kPatternLower:
      return IsLower(c);
    case kPatternUpper:
      return IsUpper(c);
    default:  // 'b' and 'B'
      return IsLower(c) || IsUpper(c);
  }
}

// The next character of text at position, which it advances.
inline char32_t NextCharacter(std::string_view text, std::size_t& position) {
  const auto lead = static_cast<unsigned char>(text[position]);
  if (lead < 0x80) {
    ++position;
    return lead;
  }
  return DecodeUtf8(text, position);
}

// The parts of the scratch block (see PatternScratch).
inline void SizeScratch(PatternScratch& scratch, std::size_t nodes) {
  scratch.nodes = nodes;
  scratch.memory.assign(5 * nodes + 3, 0);
  scratch.step = 0;
}
inline std::uint32_t* ScratchCurrent(PatternScratch& s) { return s.memory.data(); }
inline std::uint32_t* ScratchNext(PatternScratch& s) { return s.memory.data() + s.nodes; }
inline std::uint32_t* ScratchStack(PatternScratch& s) { return s.memory.data() + 2 * s.nodes; }
inline std::uint32_t* ScratchSeen(PatternScratch& s) { return s.memory.data() + 4 * s.nodes + 2; }

// Starts a new step: no node counts as reached in it yet.
inline void NewStep(PatternScratch& scratch) {
  if (++scratch.step == 0) {
    std::uint32_t* seen = ScratchSeen(scratch);
    std::fill(seen, seen + scratch.nodes + 1, 0);
    scratch.step = 1;
  }
}

// Fills term.bits when the term of a valid pattern is small enough. Works in scratch, which
// must be sized for the term.
void BuildPatternBits(PatternTerm& term, PatternScratch& scratch);

// The term's match, by its bits (term.bits.usable).
bool MatchPatternBits(const PatternTerm& term, std::string_view text);

// Fills term.glob when the term of a valid pattern is a plain wildcard pattern.
void BuildPatternGlob(PatternTerm& term);

// Whether every byte of text is an ASCII character; eight bytes at a time, as a name is
// looked at before every match.
inline bool IsAsciiText(std::string_view text) {
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    any |= word;
  }
  for (; i < text.size(); ++i) any |= static_cast<unsigned char>(text[i]);
  return (any & 0x8080808080808080ull) == 0;
}

// Whether the glob form (usable) refuses text for certain, whatever characters it holds: too
// short for the tests, or an ASCII first or last character that the test held there refuses.
// Cheaper than looking at the whole text first.
bool GlobRefuses(const PatternGlob& glob, std::string_view text);

// The term's match by its glob form (term.glob.usable), for an ASCII text only.
bool MatchPatternGlob(const PatternGlob& glob, std::string_view text);

}  // namespace fenrik::pattern_detail
