#include "config/byte_pattern.h"

#include <string>

#include "util/text.h"

namespace fenrik {

namespace {

// Walks the CP1252 text and fills the pattern; stores past the end are dropped.
class PatternParser {
 public:
  explicit PatternParser(std::string_view text) : text_(text) {}

  BytePattern Run() {
    do {
      SkipSpaces();
      if (!ParseItem()) {
        break;
      }
      SkipSpaces();
    } while (Take('+'));
    return pattern_;
  }

 private:
  // Returns false on a fault, which ends the parse.
  bool ParseItem() {
    const int c = Peek();
    if (c == '.' || c == '?') {
      while (Peek() == '.' || Peek() == '?') {
        Store(Next() == '?' ? 0xFF : 0x00);
      }
      return true;
    }
    if (Take('"')) {
      while (!AtEnd() && Peek() != '"') {
        Store(static_cast<std::uint8_t>(Next()));
      }
      return Take('"');
    }
    if (Take('\'')) {
      // At the end of the text there is no character: the zero stored is what the array
      // already holds there.
      Store(AtEnd() ? 0 : static_cast<std::uint8_t>(Next()));
      return Take('\'');
    }
    return ParseNumber();
  }

  bool ParseNumber() {
    int base = 10;
    if (Take('$')) {
      base = 16;
    } else if (Take('&')) {
      base = 8;
    } else if (Take('%')) {
      base = 2;
    }
    unsigned value = 0;
    for (int digit = DigitValue(Peek()); digit >= 0 && digit < base; digit = DigitValue(Peek())) {
      ++position_;
      value = value * base + digit;
      if (value > 255) {
        value = 256;  // stays above the limit however many digits follow
      }
    }
    Store(value > 255 ? 0 : static_cast<std::uint8_t>(value));
    return value <= 255;
  }

  static int DigitValue(int c) {
    if (c >= '0' && c <= '9') {
      return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
      return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
      return c - 'a' + 10;
    }
    return -1;
  }

  void SkipSpaces() {
    while (Peek() == ' ') {
      ++position_;
    }
  }

  bool AtEnd() const { return position_ >= text_.size(); }
  int Peek() const { return AtEnd() ? -1 : static_cast<std::uint8_t>(text_[position_]); }
  int Next() { return static_cast<std::uint8_t>(text_[position_++]); }

  bool Take(char c) {
    if (Peek() != static_cast<std::uint8_t>(c)) {
      return false;
    }
    ++position_;
    return true;
  }

  void Store(std::uint8_t byte) {
    if (stored_ < pattern_.size()) {
      pattern_[stored_] = byte;
    }
    ++stored_;
  }

  std::string_view text_;
  std::size_t position_ = 0;
  std::size_t stored_ = 0;
  BytePattern pattern_{};
};

}  // namespace

BytePattern ParseBytePattern(std::string_view text) {
  const std::string cp1252 = Utf8ToCp1252(text);
  return PatternParser(cp1252).Run();
}

void ParseBytePattern(std::string_view text, std::optional<BytePattern>& array) {
  array = ParseBytePattern(text);
}

}  // namespace fenrik
