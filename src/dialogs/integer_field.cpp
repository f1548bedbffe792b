/*
 * Reads a field's text as a whole number, digit by digit, and words the message that quotes a
 * refused text.
 */
#include "dialogs/integer_field.h"

#include "dialogs/dialog_text.h"

namespace fenrik {

namespace {

// 2^32 lies outside every 32-bit range but leaves room to go on: the next digit gives at most
// 42949672969, far from overflowing 64 bits.
constexpr std::int64_t kSaturated = std::int64_t{1} << 32;

}  // namespace

std::optional<std::int64_t> ParseFieldInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  // Empty and blank texts and a lone "-" end here.
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > kSaturated) value = kSaturated;
  }
  return negative ? -value : value;
}

std::string InvalidInputMessage(std::string_view fieldText, int minimum, int maximum) {
  return "Unzulässige Eingabe: " + FirstCharacters(fieldText, 9) +
         "\r\nMinimum: " + std::to_string(minimum) + "\r\nMaximum: " + std::to_string(maximum);
}

}  // namespace fenrik
