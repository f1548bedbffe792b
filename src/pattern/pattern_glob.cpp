// The plain wildcard form of a term and its match, part by part.
#include "pattern/pattern_engine.h"
#include "pattern/pattern_tokens.h"

namespace fenrik::pattern_detail {

namespace {

// The ASCII bytes a character-testing node accepts, by the node's own test.
std::array<std::uint64_t, 2> AsciiAccepted(std::uint8_t kind, char32_t ch) {
  std::array<std::uint64_t, 2> accepted{};
  const PatternNode node{kind, ch, 0, 0};
  for (char32_t c = 0; c < 0x80; ++c) {
    if (Accepts(node, c)) accepted[c >> 6] |= std::uint64_t{1} << (c & 63);
  }
  return accepted;
}

inline bool AcceptsByte(const std::array<std::uint64_t, 2>& test, char c) {
  const auto byte = static_cast<unsigned char>(c);
  return ((test[byte >> 6] >> (byte & 63)) & 1) != 0;
}

// Whether the run of tests [from, to) accepts text from position at.
inline bool RunAt(const PatternGlob& glob, std::size_t from, std::size_t to, std::string_view text,
           std::size_t at) {
  for (std::size_t k = from; k < to; ++k) {
    if (!AcceptsByte(glob.tests[k], text[at + k - from])) return false;
  }
  return true;
}

}  // namespace

void BuildPatternGlob(PatternTerm& term) {
  PatternGlob glob;
  PatternTokenizer tokens(term.text);
  bool first = true;
  bool lastWasStar = false;
  for (;;) {
    const PatternToken token = tokens.Next();
    if (tokens.failed()) return;
    if (token.IsEnd()) break;
    switch (token.kind) {
      case '*':
        glob.stars = true;
        if (first) glob.starFirst = true;
        if (!glob.tests.empty() &&
            (glob.runEnds.empty() || glob.runEnds.back() != glob.tests.size())) {
          glob.runEnds.push_back(static_cast<std::uint32_t>(glob.tests.size()));
        }
        lastWasStar = true;
        break;
      case kPatternEmpty:
        continue;  // matches nothing: neither a test nor the end of a star's reach
      case kPatternLiteral:
      case kPatternAny:
      case kPatternDigit:
      case kPatternLower:
      case kPatternUpper:
      case kPatternLetter:
      case 'B':
        glob.tests.push_back(AsciiAccepted(token.kind, token.ch));
        lastWasStar = false;
        break;
      default:
        return;  // a group, an alternative or a repetition: the graph answers
    }
    first = false;
  }
  if (glob.runEnds.empty() || glob.runEnds.back() != glob.tests.size()) {
    if (!glob.tests.empty()) glob.runEnds.push_back(static_cast<std::uint32_t>(glob.tests.size()));
  }
  glob.starLast = lastWasStar;
  glob.usable = true;
  term.glob = std::move(glob);
}

bool GlobRefuses(const PatternGlob& glob, std::string_view text) {
  // Every test takes one character, and a character at least one byte.
  if (text.size() < glob.tests.size()) return true;
  if (glob.tests.empty()) return false;
  const auto first = static_cast<unsigned char>(text.front());
  const auto last = static_cast<unsigned char>(text.back());
  return (!glob.starFirst && first < 0x80 && !AcceptsByte(glob.tests.front(), text.front())) ||
         (!glob.starLast && last < 0x80 && !AcceptsByte(glob.tests.back(), text.back()));
}

bool MatchPatternGlob(const PatternGlob& glob, std::string_view text) {
  const std::size_t size = text.size();
  const auto runStart = [&glob](std::size_t run) -> std::size_t {
    return run == 0 ? 0 : glob.runEnds[run - 1];
  };
  if (!glob.stars) {
    return size == glob.tests.size() && RunAt(glob, 0, glob.tests.size(), text, 0);
  }
  std::size_t low = 0;
  std::size_t high = glob.runEnds.size();
  std::size_t position = 0;
  std::size_t end = size;
  if (!glob.starFirst) {  // the first run is held to the beginning
    const std::size_t length = glob.runEnds[0];
    if (length > size || !RunAt(glob, 0, length, text, 0)) return false;
    position = length;
    low = 1;
  }
  if (!glob.starLast) {  // and the last one to the end
    const std::size_t from = runStart(high - 1);
    const std::size_t length = glob.runEnds[high - 1] - from;
    if (end - position < length || !RunAt(glob, from, from + length, text, size - length)) {
      return false;
    }
    end = size - length;
    --high;
  }
  for (std::size_t run = low; run < high; ++run) {
    const std::size_t from = runStart(run);
    const std::size_t length = glob.runEnds[run] - from;
    const std::array<std::uint64_t, 2>& head = glob.tests[from];
    bool found = false;
    for (; position + length <= end; ++position) {
      if (AcceptsByte(head, text[position]) &&
          RunAt(glob, from + 1, from + length, text, position + 1)) {
        found = true;
        break;
      }
    }
    if (!found) return false;
    position += length;
  }
  return true;
}

}  // namespace fenrik::pattern_detail
