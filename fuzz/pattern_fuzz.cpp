// Pattern compiler and matcher on arbitrary bytes. The input is the pattern, a NUL byte and
// the text (without a NUL, the whole input is the pattern and the text is empty). Besides
// crashes and sanitizer reports it checks:
//   - Match agrees with MatchCompiled, and a second MatchCompiled gives the same answer;
//   - the wildcard form and the bit form of the terms and the node-by-node walk agree;
//   - an invalid pattern matches nothing;
//   - every node of a valid term points inside the term, and its only final node is the last;
//   - a valid single term that does not begin with "!" is inverted exactly by a leading "!".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pattern/pattern.h"

namespace {

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

void CheckNodes(const fenrik::PatternTerm& term) {
  const std::size_t count = term.nodes.size();
  Check(count >= 2);
  for (std::size_t i = 0; i < count; ++i) {
    const fenrik::PatternNode& node = term.nodes[i];
    Check(node.next1 <= count && node.next2 <= count);
    const bool final = node.kind == fenrik::kPatternStep && node.next1 == 0 && node.next2 == 0;
    Check(final == (i + 1 == count));
    Check(node.next1 != 0 || final);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view pattern = input.substr(0, split);
  const std::string_view text =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  fenrik::CompiledPattern compiled = fenrik::CompilePattern(pattern);
  Check(!compiled.terms.empty());
  const bool result = fenrik::MatchCompiled(compiled, text);
  Check(fenrik::MatchCompiled(compiled, text) == result);
  Check(fenrik::Match(text, pattern) == result);
  if (compiled.invalid) {
    Check(!result);
  } else {
    for (const fenrik::PatternTerm& term : compiled.terms) {
      CheckNodes(term);
    }
    fenrik::CompiledPattern bitwise = compiled;
    for (fenrik::PatternTerm& term : bitwise.terms) {
      term.glob.usable = false;
    }
    Check(fenrik::MatchCompiled(bitwise, text) == result);
    fenrik::CompiledPattern walked = bitwise;
    for (fenrik::PatternTerm& term : walked.terms) {
      term.bits.usable = false;
    }
    Check(fenrik::MatchCompiled(walked, text) == result);
    if (compiled.terms.size() == 1 && !compiled.terms[0].negate) {
      const std::string negated = "!" + std::string(pattern);
      Check(fenrik::Match(text, negated) == !result);
    }
  }
  fenrik::ReleasePattern(compiled);
  return 0;
}
