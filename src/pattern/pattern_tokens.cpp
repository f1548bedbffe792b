/*
 * Turns the text of one term into tokens that the graph builder pulls one at a time through Next.
 * A "#" is rewritten as a "{" group around the following element, so the builder needs no case for
 * it. Position, group depth and the pending repeat of each depth carry over between calls, and a
 * failure is final.
 */
#include "pattern/pattern_tokens.h"

#include "util/text.h"

namespace fenrik::pattern_detail {

namespace {

int HexValue(char c) {
  const char upper = static_cast<char>(AsciiUpper(static_cast<unsigned char>(c)));
  if (upper >= '0' && upper <= '9') {
    return upper - '0';
  }
  if (upper >= 'A' && upper <= 'F') {
    return upper - 'A' + 10;
  }
  return -1;
}

PatternToken Operator(std::uint8_t kind, bool opens = false, bool closes = false) {
  PatternToken token;
  token.kind = kind;
  token.opens = opens;
  token.closes = closes;
  return token;
}

PatternToken Literal(char32_t ch) {
  PatternToken token;
  token.ch = ch;
  return token;
}

}  // namespace

// The returned token looks like a normal end, so the caller has to ask failed() after each Next.
PatternToken PatternTokenizer::Fail() {
  failed_ = true;
  position_ = text_.size();
  return PatternToken();
}

PatternToken PatternTokenizer::Next() {
  if (failed_) {
    return PatternToken();
  }
  std::uint8_t& countdown = countdown_[depth_];
  // Tested before the end of the text, so that a repeat of the last element still gets its closer.
  if (countdown > 0 && --countdown == 0) {
    return Operator('}', false, true);
  }
  if (position_ >= text_.size()) {
    return PatternToken();
  }
  const char c = text_[position_];
  switch (c) {
    case '\'':
      return ReadEscape();
    case '|':
    case '?':
    case '%':
    case '*':
      ++position_;
      return Operator(static_cast<std::uint8_t>(c));
    case '#':
      ++position_;
      if (position_ < text_.size() && text_[position_] == '#') {
        return Fail();
      }
      // For "#a", the next call lowers this to 1 and reads "a"; the one after reaches 0 and
      // returns "}". In "#(ab)" the group counts at its own depth, so this count waits until ")"
      // is read.
      countdown = 2;
      return Operator('{', true);
    case '<':
    case '(':
    case '{':
    case '[':
      if (depth_ == kMaxGroupDepth) {
        return Fail();
      }
      ++position_;
      countdown_[++depth_] = 0;
      return Operator(static_cast<std::uint8_t>(c), true);
    case '>':
    case ')':
    case '}':
    case ']':
      if (depth_ == 0) {
        return Fail();
      }
      ++position_;
      // Only the depth is tracked here; the builder's Group rejects a closer of the wrong kind.
      --depth_;
      return Operator(static_cast<std::uint8_t>(c), false, true);
    default:
      break;
  }
  const char32_t ch = DecodeUtf8(text_, position_);
  if (ch == 0) {  // a NUL ends the term, like "'x00"
    position_ = text_.size();
  }
  return Literal(ch);
}

// Called with position_ on the apostrophe.
PatternToken PatternTokenizer::ReadEscape() {
  ++position_;
  if (position_ >= text_.size()) {
    return Fail();
  }
  const char c = text_[position_];
  switch (c) {
    case '0':
    case 'a':
    case 'A':
    case 'b':
    case 'B':
      ++position_;
      return Operator(static_cast<std::uint8_t>(c));
    case 'x': {
      ++position_;
      const int high = position_ < text_.size() ? HexValue(text_[position_]) : -1;
      const int low = position_ + 1 < text_.size() ? HexValue(text_[position_ + 1]) : -1;
      if (high < 0 || low < 0) {
        return Fail();
      }
      position_ += 2;
      // "'x41" gives 4 * 16 + 1 = 65, the letter A.
      const char32_t ch = Cp1252ToUnicode(static_cast<std::uint8_t>(high * 16 + low));
      if (ch == 0) {  // code 00 ends the term: the rest is ignored
        position_ = text_.size();
      }
      return Literal(ch);
    }
    default:
      return Literal(DecodeUtf8(text_, position_));
  }
}

}  // namespace fenrik::pattern_detail
