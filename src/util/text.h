// Character sets at the edges of the program. Inside, every text is UTF-8; the configuration
// file holds CP1252, and host names may hold bytes that are not UTF-8 at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fenrik {

// The Unicode code point of a CP1252 byte. The five bytes CP1252 leaves undefined (81, 8D,
// 8F, 90, 9D) map to the C1 controls of the same number, so that every byte survives the
// trip to UTF-8 and back.
char32_t Cp1252ToUnicode(std::uint8_t byte);

// The CP1252 byte of a code point, or -1 when CP1252 cannot express it.
int UnicodeToCp1252(char32_t codePoint);

std::string Cp1252ToUtf8(std::string_view cp1252);

// Characters CP1252 cannot express become '?'; so do bytes that are not valid UTF-8.
std::string Utf8ToCp1252(std::string_view utf8);

// Code points stand for themselves; a byte that does not start a valid UTF-8 sequence is
// returned as kRawByteBase + byte, one character, so that odd host names stay matchable.
constexpr char32_t kRawByteBase = 0x110000;

// Decodes the character at position and moves position past it. position < text.size().
char32_t DecodeUtf8(std::string_view text, std::size_t& position);

void AppendUtf8(std::string& out, char32_t codePoint);

// Upper case for a-z only; every other character is returned as it is.
constexpr char32_t AsciiUpper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }

}  // namespace fenrik
