// The bit form of a term: every character-testing node is one bit of a 64-bit word, and
// each bit knows the set of bits its node reaches after accepting a character (through any
// number of links, branches and empty steps). The set of live nodes after each character is
// then the union of the follow sets of the live nodes that accept it.
#include <bit>

#include "pattern/pattern_engine.h"

namespace fenrik::pattern_detail {

namespace {

bool IsTester(const PatternNode& node) {
  return node.kind != kPatternStep && node.kind != kPatternEmpty;
}

// The bits of the nodes reachable from start without consuming a character.
std::uint64_t Reach(const PatternTerm& term, const std::vector<int>& bitOf,
                    PatternNodeNumber start) {
  std::vector<bool> seen(term.nodes.size() + 1, false);
  std::vector<PatternNodeNumber> stack = {start};
  std::uint64_t reached = 0;
  while (!stack.empty()) {
    const PatternNodeNumber number = stack.back();
    stack.pop_back();
    if (number == 0 || seen[number]) {
      continue;
    }
    seen[number] = true;
    const PatternNode& node = term.nodes[number - 1];
    if (IsTester(node)) {
      reached |= std::uint64_t{1} << bitOf[number];
    } else if (node.kind == kPatternStep && node.next1 == 0 && node.next2 == 0) {
      reached |= term.bits.finalBit;
    } else {
      stack.push_back(node.next1);
      stack.push_back(node.next2);  // 0 for links and empty steps
    }
  }
  return reached;
}

// Whether a node accepts only characters that are one ASCII byte each in any text.
bool AcceptsOnlyAscii(const PatternNode& node) {
  if (node.kind == kPatternDigit) {
    return true;
  }
  // The host characters also accept their private-use stand-ins.
  const std::string_view standIns = "\"*:<>?\\|";
  return node.kind == kPatternLiteral && node.ch < 0x80 &&
         standIns.find(static_cast<char>(node.ch)) == std::string_view::npos;
}

// The only tester whose follow set holds target, or -1.
int OnlyPredecessor(const PatternBits& bits, std::uint64_t target) {
  int found = -1;
  for (std::size_t i = 0; i < bits.follow.size(); ++i) {
    if ((bits.follow[i] & target) != 0) {
      if (found >= 0) {
        return -1;
      }
      found = static_cast<int>(i);
    }
  }
  return found;
}

void FindSuffix(const PatternTerm& term, PatternBits& bits) {
  constexpr std::size_t kLongest = 16;
  if ((bits.start & bits.finalBit) != 0) {
    return;  // the empty text matches
  }
  int tester = OnlyPredecessor(bits, bits.finalBit);
  while (tester >= 0 && bits.suffix.size() < kLongest &&
         AcceptsOnlyAscii(term.nodes[bits.testers[tester] - 1])) {
    const std::uint64_t bit = std::uint64_t{1} << tester;
    bits.suffix.push_back(bit);
    if ((bits.start & bit) != 0) {
      return;  // this may be the first character: nothing is required before it
    }
    tester = OnlyPredecessor(bits, bit);
  }
}

}  // namespace

void BuildPatternBits(PatternTerm& term) {
  PatternBits& bits = term.bits;
  bits = PatternBits();
  std::vector<int> bitOf(term.nodes.size() + 1, -1);
  for (PatternNodeNumber number = 1; number <= term.nodes.size(); ++number) {
    if (IsTester(term.nodes[number - 1])) {
      if (bits.testers.size() == kPatternBitsMax) {
        bits = PatternBits();
        return;
      }
      bitOf[number] = static_cast<int>(bits.testers.size());
      bits.testers.push_back(number);
    }
  }
  bits.finalBit = std::uint64_t{1} << bits.testers.size();
  bits.start = Reach(term, bitOf, 1);
  for (const PatternNodeNumber tester : bits.testers) {
    bits.follow.push_back(Reach(term, bitOf, term.nodes[tester - 1].next1));
  }
  for (char32_t c = 0; c < 128; ++c) {
    for (std::size_t i = 0; i < bits.testers.size(); ++i) {
      if (Accepts(term.nodes[bits.testers[i] - 1], c)) {
        bits.ascii[c] |= std::uint64_t{1} << i;
      }
    }
  }
  FindSuffix(term, bits);
  bits.usable = true;
}

namespace {

bool EndsWithSuffix(const PatternBits& bits, std::string_view text) {
  if (text.size() < bits.suffix.size()) {
    return false;
  }
  const char* last = text.data() + text.size() - 1;
  for (std::size_t i = 0; i < bits.suffix.size(); ++i) {
    const auto byte = static_cast<unsigned char>(last[-static_cast<std::ptrdiff_t>(i)]);
    if (byte >= 0x80 || (bits.ascii[byte] & bits.suffix[i]) == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool MatchPatternBits(const PatternTerm& term, std::string_view text) {
  const PatternBits& bits = term.bits;
  if (!EndsWithSuffix(bits, text)) {
    return false;
  }
  const std::uint64_t* follow = bits.follow.data();
  std::uint64_t live = bits.start;
  std::size_t position = 0;
  while (position < text.size() && (live & ~bits.finalBit) != 0) {
    const auto lead = static_cast<unsigned char>(text[position]);
    std::uint64_t accepting = 0;
    if (lead < 0x80) {
      ++position;
      accepting = live & bits.ascii[lead];
    } else {
      const char32_t c = DecodeUtf8(text, position);
      for (std::uint64_t rest = live & ~bits.finalBit; rest != 0; rest &= rest - 1) {
        const int bit = std::countr_zero(rest);
        if (Accepts(term.nodes[bits.testers[bit] - 1], c)) {
          accepting |= std::uint64_t{1} << bit;
        }
      }
    }
    live = 0;
    for (; accepting != 0; accepting &= accepting - 1) {
      live |= follow[std::countr_zero(accepting)];
    }
  }
  return position == text.size() && (live & bits.finalBit) != 0;
}

}  // namespace fenrik::pattern_detail
