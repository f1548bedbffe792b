// The byte-pattern notation with which an action button recognises files by their first
// 128 bytes. Items joined by '+', spaces around them skipped:
//   . ?          a run of these gives one byte each: 00 and FF
//   "text"       each character its own byte, no escapes
//   'c'          the byte of one character
//   $5A &132 %1011 90   a number: hexadecimal, octal, binary or decimal, at most 255
// Faults are not reported: parsing stops there and keeps what it has; a number above 255
// leaves 0 in its place; text after the stop is ignored.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fenrik {

inline constexpr std::size_t kBytePatternSize = 128;
using BytePattern = std::array<std::uint8_t, kBytePatternSize>;

// text is UTF-8; each character stands for its CP1252 byte (one CP1252 cannot express counts
// as '?'). The result is zero beyond the described bytes; bytes past the 128th are dropped.
BytePattern ParseBytePattern(std::string_view text);

// The form the dialogs and copies use: creates the array when there is none, else refills it.
void ParseBytePattern(std::string_view text, std::optional<BytePattern>& array);

}  // namespace fenrik
