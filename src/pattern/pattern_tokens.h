// The tokenizer of one pattern term (internal to the pattern module).
//
// It keeps the group depth and, per depth, the countdown that turns "#x" into "{x}": a "#"
// is read as the opener "{" and two requests later, at the same depth, an implicit "}" is
// handed out without reading anything. The element after the "#" is thus either one token or
// a whole group that opens and closes a deeper level in between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fenrik::pattern_detail {

inline constexpr int kMaxGroupDepth = 50;

struct PatternToken {
  std::uint8_t kind = 0;  // 0: literal (ch != 0) or the end (ch == 0); else the operator,
                          // class letter, opener or closer
  char32_t ch = 0;        // the literal's character
  bool opens = false;
  bool closes = false;

  bool IsEnd() const { return kind == 0 && ch == 0; }
};

class PatternTokenizer {
 public:
  explicit PatternTokenizer(std::string_view text) : text_(text) {}

  // The next token. After a syntax error every request answers the end token.
  PatternToken Next();

  bool failed() const { return failed_; }
  int depth() const { return depth_; }

 private:
  PatternToken ReadEscape();
  PatternToken Fail();

  std::string_view text_;
  std::size_t position_ = 0;
  int depth_ = 0;
  std::uint8_t countdown_[kMaxGroupDepth + 1] = {};
  bool failed_ = false;
};

}  // namespace fenrik::pattern_detail
