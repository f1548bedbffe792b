// CompilePattern: splitting into terms and building each term's node graph.
#include <algorithm>

#include "pattern/pattern_engine.h"
#include "pattern/pattern_tokens.h"

namespace fenrik {

namespace {

using pattern_detail::PatternToken;
using pattern_detail::PatternTokenizer;

std::uint32_t Capacity(std::string_view text) {
  std::uint32_t capacity = static_cast<std::uint32_t>(text.size()) + 2;
  for (const char c : text) {
    capacity += c == '*' ? 3 : c == '#' ? 2 : c == '{' ? 1 : 0;
  }
  return capacity;
}

// Builds the nodes of one term. The list of open alternative ends is chained through the
// next1 fields of its nodes (0 ends the chain) until the end of the sequence resolves it.
class TermBuilder {
 public:
  explicit TermBuilder(PatternTerm& term) : term_(term), tokens_(term.text) {}

  // False on a syntax error.
  bool Build() {
    Make(kPatternStep, 0);  // node 1: the entry, a link to node 2
    PatternNodeNumber last = 0;
    const PatternToken ender = Sequence(1, last);
    if (failed_ || !ender.IsEnd() || tokens_.depth() != 0) {
      return false;
    }
    At(last) = PatternNode();  // the end token's node becomes the final node
    return true;
  }

 private:
  PatternNode& At(PatternNodeNumber number) { return term_.nodes[number - 1]; }

  PatternNodeNumber Make(std::uint8_t kind, char32_t ch) {
    const auto c = static_cast<PatternNodeNumber>(term_.nodes.size() + 1);
    term_.nodes.push_back(PatternNode{kind, ch, c + 1, 0});
    return c;
  }

  void AddOpenEnd(PatternNodeNumber& openEnds, PatternNodeNumber node) {
    At(node).next1 = openEnds;
    openEnds = node;
  }

  void ResolveOpenEnds(PatternNodeNumber openEnds, PatternNodeNumber target) {
    while (openEnds != 0) {
      const PatternNodeNumber following = At(openEnds).next1;
      At(openEnds).next1 = target;
      openEnds = following;
    }
  }

  // Reads tokens up to the end token or a closer, whose node goes to last. Returns that token.
  PatternToken Sequence(PatternNodeNumber entry, PatternNodeNumber& last) {
    PatternNodeNumber altEntry = entry;
    PatternNodeNumber openEnds = 0;
    bool skipsToNext = false;  // the last element has an edge to the node made after it
    for (;;) {
      const PatternToken token = tokens_.Next();
      if (tokens_.failed()) {
        failed_ = true;
        return token;
      }
      const std::uint8_t kind = token.kind;
      PatternNodeNumber c = Make(kind, kind == 0 ? token.ch : 0);
      if (kind == '|') {
        // An empty alternative, or one whose last element would skip into this branch, ends
        // in a link of its own.
        if (c - 1 == altEntry || skipsToNext) {
          At(c).kind = kPatternStep;
          AddOpenEnd(openEnds, c);
          c = Make(kPatternStep, 0);
        } else {
          AddOpenEnd(openEnds, c - 1);
        }
        At(c) = PatternNode{kPatternStep, 0, c + 1, altEntry + 1};
        At(altEntry).next1 = c;
        altEntry = c;
        skipsToNext = false;
      } else if (kind == '*') {
        At(c) = PatternNode{kPatternStep, 0, c + 1, c + 4};
        Make(kPatternStep, 0);
        Make(kPatternAny, 0);
        At(Make(kPatternStep, 0)).next2 = c + 1;
        skipsToNext = true;
      } else if (token.opens) {
        At(c).kind = kPatternStep;
        if (!Group(kind, c)) {
          failed_ = true;
          return PatternToken();
        }
        skipsToNext = kind == '{';
      } else if (token.closes || token.IsEnd()) {
        At(c).kind = kPatternStep;
        ResolveOpenEnds(openEnds, c);
        last = c;
        return token;
      } else {
        skipsToNext = false;
      }
    }
  }

  // Builds the group opened at node g. False when it is not closed by its own closer.
  bool Group(std::uint8_t opener, PatternNodeNumber g) {
    PatternNodeNumber closer = 0;
    PatternNodeNumber entry = g;
    if (opener == '{') {
      entry = Make(kPatternStep, 0);
    }
    const PatternToken ender = Sequence(entry, closer);
    const char expected = opener == '[' ? ']' : opener == '<' ? '>' : opener == '{' ? '}' : ')';
    if (failed_ || !ender.closes || ender.kind != expected) {
      return false;
    }
    if (opener == '[') {
      At(g).next2 = closer;
    } else if (opener == '<') {
      At(closer).next2 = g;
    } else if (opener == '{') {
      At(g).next2 = closer + 1;
      At(closer).next2 = g + 1;
    }
    return true;
  }

  PatternTerm& term_;
  PatternTokenizer tokens_;
  bool failed_ = false;
};

std::size_t CountSeparators(std::string_view pattern) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
    if ((pattern[i] == '&' || pattern[i] == '|') && pattern[i + 1] == pattern[i]) {
      ++count;
      ++i;
    }
  }
  return count;
}

// Splits at every "&&" and "||" of the raw text, before anything else is looked at.
void SplitTerms(std::string_view pattern, std::vector<PatternTerm>& terms) {
  bool joinOr = true;
  std::size_t start = 0;
  for (std::size_t i = 0;; ++i) {
    const bool atEnd = i >= pattern.size();
    const bool separator = !atEnd && i + 1 < pattern.size() &&
                           (pattern[i] == '&' || pattern[i] == '|') && pattern[i + 1] == pattern[i];
    if (!atEnd && !separator) {
      continue;
    }
    PatternTerm& term = terms.emplace_back();  // built in place: a term is large
    term.joinOr = joinOr;
    std::string_view text = pattern.substr(start, i - start);
    if (!text.empty() && text.front() == '!') {
      term.negate = true;
      text.remove_prefix(1);
    }
    term.text = std::string(text);
    if (atEnd) {
      return;
    }
    joinOr = pattern[i] == '|';
    start = i + 2;
    ++i;
  }
}

}  // namespace

CompiledPattern CompilePattern(std::string_view pattern) {
  CompiledPattern compiled;
  compiled.terms.reserve(1 + CountSeparators(pattern));
  SplitTerms(pattern, compiled.terms);
  for (PatternTerm& term : compiled.terms) {
    term.capacity = Capacity(term.text);
    // Each "|" may add one link beyond the capacity.
    const auto bars = std::count(term.text.begin(), term.text.end(), '|');
    term.nodes.reserve(term.capacity + static_cast<std::size_t>(bars));
    if (!TermBuilder(term).Build()) {
      compiled.invalid = true;
    }
  }
  if (compiled.invalid) {
    return compiled;  // never matched: no tables needed
  }
  // The scratch serves the terms too large for the bit form; it is sized for every term, so
  // that each can also be matched node by node.
  std::size_t largest = 0;
  for (const PatternTerm& term : compiled.terms) {
    largest = std::max(largest, term.nodes.size());
  }
  pattern_detail::SizeScratch(compiled.scratch, largest);
  for (PatternTerm& term : compiled.terms) {
    pattern_detail::BuildPatternBits(term, compiled.scratch);
    pattern_detail::BuildPatternGlob(term);
  }
  return compiled;
}

void ReleasePattern(CompiledPattern& pattern) { pattern = CompiledPattern(); }

}  // namespace fenrik
