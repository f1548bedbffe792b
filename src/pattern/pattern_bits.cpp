// The bit form of a term: every character-testing node is one bit of a 64-bit word, and
// each bit knows the set of bits its node reaches after accepting a character (through any
// number of links, branches and empty steps). The set of live nodes after each character is
// then the union of the follow sets of the live nodes that accept it.
//
// Building it must stay cheap: the pane filter compiles its pattern for every entry.
#include <bit>

#include "pattern/pattern_engine.h"

namespace fenrik::pattern_detail {

namespace {

bool IsTester(const PatternNode& node) {
  return node.kind != kPatternStep && node.kind != kPatternEmpty;
}

class BitsBuilder {
 public:
  BitsBuilder(PatternTerm& term, PatternScratch& scratch)
      : term_(term), bits_(term.bits), scratch_(scratch), bitOf_(ScratchCurrent(scratch)) {}

  // Expects term.bits as constructed.
  void Build() {
    for (PatternNodeNumber number = 1; number <= term_.nodes.size(); ++number) {
      if (IsTester(term_.nodes[number - 1])) {
        if (bits_.testerCount == kPatternBitsMax) {
          bits_ = PatternBits();
          return;
        }
        bitOf_[number - 1] = bits_.testerCount;
        bits_.testers[bits_.testerCount++] = number;
      }
    }
    bits_.finalBit = std::uint64_t{1} << bits_.testerCount;
    bits_.start = Reach(1);
    for (std::size_t i = 0; i < bits_.testerCount; ++i) {
      const PatternNode& node = term_.nodes[bits_.testers[i] - 1];
      bits_.follow[i] = Reach(node.next1);
      SetAscii(node, std::uint64_t{1} << i);
    }
    FindSuffix();
    bits_.usable = true;
  }

 private:
  // The bits of the nodes reachable from start without consuming a character.
  std::uint64_t Reach(PatternNodeNumber start) {
    NewStep(scratch_);
    std::uint32_t* stack = ScratchStack(scratch_);
    std::uint32_t* seen = ScratchSeen(scratch_);
    std::size_t top = 0;
    std::uint64_t reached = 0;
    stack[top++] = start;
    while (top > 0) {
      const PatternNodeNumber number = stack[--top];
      if (number == 0 || seen[number] == scratch_.step) {
        continue;
      }
      seen[number] = scratch_.step;
      const PatternNode& node = term_.nodes[number - 1];
      if (IsTester(node)) {
        reached |= std::uint64_t{1} << bitOf_[number - 1];
      } else if (node.kind == kPatternStep && node.next1 == 0 && node.next2 == 0) {
        reached |= bits_.finalBit;
      } else {
        stack[top++] = node.next1;
        stack[top++] = node.next2;  // 0 for links and empty steps
      }
    }
    return reached;
  }

  // The same answers as Accepts for every ASCII character (with bits.any).
  void SetAscii(const PatternNode& node, std::uint64_t bit) {
    const auto set = [&](char32_t first, char32_t last) {
      for (char32_t c = first; c <= last; ++c) {
        bits_.ascii[c] |= bit;
      }
    };
    switch (node.kind) {
      case kPatternLiteral: {
        const char32_t folded = Fold(node.ch);
        if (folded < 0x80) {
          set(folded, folded);
          if (folded >= U'A' && folded <= U'Z') {
            set(folded + 32, folded + 32);
          }
        }
        break;
      }
      case kPatternAny:
        bits_.any |= bit;
        break;
      case kPatternDigit:
        set(U'0', U'9');
        break;
      case kPatternLower:
        set(U'a', U'z');
        break;
      case kPatternUpper:
        set(U'A', U'Z');
        break;
      default:
        set(U'a', U'z');
        set(U'A', U'Z');
        break;
    }
  }

  // Whether a node accepts only characters that are one ASCII byte each in any text.
  static bool AcceptsOnlyAscii(const PatternNode& node) {
    if (node.kind == kPatternDigit) {
      return true;
    }
    if (node.kind != kPatternLiteral || node.ch >= 0x80) {
      return false;
    }
    return Fold(node.ch + 0xF000) == node.ch + 0xF000;  // no host character: no stand-in
  }

  // The only tester whose follow set holds target, or -1.
  int OnlyPredecessor(std::uint64_t target) const {
    int found = -1;
    for (std::size_t i = 0; i < bits_.testerCount; ++i) {
      if ((bits_.follow[i] & target) != 0) {
        if (found >= 0) {
          return -1;
        }
        found = static_cast<int>(i);
      }
    }
    return found;
  }

  void FindSuffix() {
    if ((bits_.start & bits_.finalBit) != 0) {
      return;  // the empty text matches
    }
    int tester = OnlyPredecessor(bits_.finalBit);
    while (tester >= 0 && bits_.suffixLength < kPatternSuffixMax &&
           AcceptsOnlyAscii(term_.nodes[bits_.testers[tester] - 1])) {
      const std::uint64_t bit = std::uint64_t{1} << tester;
      bits_.suffix[bits_.suffixLength++] = bit;
      if ((bits_.start & bit) != 0) {
        return;  // this may be the first character: nothing is required before it
      }
      tester = OnlyPredecessor(bit);
    }
  }

  PatternTerm& term_;
  PatternBits& bits_;
  PatternScratch& scratch_;
  std::uint32_t* bitOf_;  // per node (number - 1): its bit, for testers
};

bool EndsWithSuffix(const PatternBits& bits, std::string_view text) {
  if (text.size() < bits.suffixLength) {
    return false;
  }
  for (std::size_t i = 0; i < bits.suffixLength; ++i) {
    const auto byte = static_cast<unsigned char>(text[text.size() - 1 - i]);
    if (byte >= 0x80 || (bits.ascii[byte] & bits.suffix[i]) == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

void BuildPatternBits(PatternTerm& term, PatternScratch& scratch) {
  BitsBuilder(term, scratch).Build();
}

bool MatchPatternBits(const PatternTerm& term, std::string_view text) {
  const PatternBits& bits = term.bits;
  if (!EndsWithSuffix(bits, text)) {
    return false;
  }
  std::uint64_t live = bits.start;
  std::size_t position = 0;
  while (position < text.size() && (live & ~bits.finalBit) != 0) {
    const auto lead = static_cast<unsigned char>(text[position]);
    std::uint64_t accepting = 0;
    if (lead < 0x80) {
      ++position;
      accepting = live & (bits.ascii[lead] | bits.any);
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
      live |= bits.follow[std::countr_zero(accepting)];
    }
  }
  return position == text.size() && (live & bits.finalBit) != 0;
}

}  // namespace fenrik::pattern_detail
