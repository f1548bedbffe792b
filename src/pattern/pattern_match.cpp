// MatchCompiled: whether some path through a term's graph reaches the final node exactly at
// the end of the text. The backtracking search that the node table describes answers the
// same question; this one follows every path at once, one character at a time, and reaches
// each node at most once per text position. That also ends repetitions whose body consumes
// nothing ("{}", "<*>", "#%"): a second visit of a node at the same position cannot lead
// anywhere the first one did not.
#include <utility>

#include "pattern/pattern_engine.h"

namespace fenrik {

namespace {

using pattern_detail::Accepts;
using pattern_detail::NextCharacter;

class TermRun {
 public:
  TermRun(const PatternTerm& term, PatternScratch& scratch)
      : nodes_(term.nodes.data()), scratch_(scratch) {}

  bool Matches(std::string_view text) {
    PatternNodeNumber* current = pattern_detail::ScratchCurrent(scratch_);
    PatternNodeNumber* next = pattern_detail::ScratchNext(scratch_);
    std::size_t currentCount = 0;
    pattern_detail::NewStep(scratch_);
    bool final = Close(1, current, currentCount);
    std::size_t position = 0;
    while (position < text.size()) {
      if (currentCount == 0) {
        return false;
      }
      const char32_t c = NextCharacter(text, position);
      pattern_detail::NewStep(scratch_);
      std::size_t nextCount = 0;
      final = false;
      for (std::size_t i = 0; i < currentCount; ++i) {
        const PatternNode& node = nodes_[current[i] - 1];
        if (Accepts(node, c)) {
          final |= Close(node.next1, next, nextCount);
        }
      }
      std::swap(current, next);
      currentCount = nextCount;
    }
    return final;
  }

 private:
  // Adds the character-testing nodes reachable from start without consuming anything to out
  // (each once per step); true when the final node is among the reachable ones.
  bool Close(PatternNodeNumber start, PatternNodeNumber* out, std::size_t& count) {
    PatternNodeNumber* stack = pattern_detail::ScratchStack(scratch_);
    std::uint32_t* seen = pattern_detail::ScratchSeen(scratch_);
    const std::uint32_t step = scratch_.step;
    std::size_t top = 0;
    bool final = false;
    stack[top++] = start;
    while (top > 0) {
      const PatternNodeNumber number = stack[--top];
      if (seen[number] == step) {
        continue;
      }
      seen[number] = step;
      const PatternNode& node = nodes_[number - 1];
      if (node.kind == kPatternStep) {
        if (node.next2 != 0) {
          stack[top++] = node.next2;
        }
        if (node.next1 != 0) {
          stack[top++] = node.next1;
        } else if (node.next2 == 0) {
          final = true;
        }
      } else if (node.kind == kPatternEmpty) {
        stack[top++] = node.next1;
      } else {
        out[count++] = number;
      }
    }
    return final;
  }

  const PatternNode* nodes_;
  PatternScratch& scratch_;
};

}  // namespace

bool MatchCompiled(const CompiledPattern& pattern, std::string_view text) {
  if (pattern.invalid) {
    return false;
  }
  bool result = false;
  int ascii = -1;  // not looked at yet
  for (const PatternTerm& term : pattern.terms) {
    if (term.joinOr == result) {
      continue;  // OR after a match, AND after a failure: the result stands
    }
    if (term.glob.usable && pattern_detail::GlobRefuses(term.glob, text)) {
      result = term.negate;
      continue;
    }
    if (term.glob.usable && ascii < 0) ascii = pattern_detail::IsAsciiText(text) ? 1 : 0;
    const bool matches = term.glob.usable && ascii == 1
                             ? pattern_detail::MatchPatternGlob(term.glob, text)
                         : term.bits.usable        ? pattern_detail::MatchPatternBits(term, text)
                                                   : TermRun(term, pattern.scratch).Matches(text);
    result = matches != term.negate;
  }
  return result;
}

bool Match(std::string_view text, std::string_view pattern) {
  CompiledPattern compiled = CompilePattern(pattern);
  const bool result = MatchCompiled(compiled, text);
  ReleasePattern(compiled);
  return result;
}

}  // namespace fenrik
