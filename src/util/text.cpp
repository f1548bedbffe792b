/*
 * Converts text between CP1252 and UTF-8 by way of single code points. Going to CP1252, DecodeUtf8
 * takes one character at a time and the table is searched backwards; going to UTF-8, the table is
 * indexed and AppendUtf8 writes the result. Bytes that are not valid UTF-8 travel as values above
 * the Unicode range, which AppendUtf8 turns back into the same bytes.
 */
#include "util/text.h"

#include <array>

namespace fenrik {

namespace {

// 0x80 to 0x9F; the rest of CP1252 is Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char32_t Cp1252ToUnicode(std::uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) {
    return kHighControls[byte - 0x80];
  }
  return byte;
}

int UnicodeToCp1252(char32_t codePoint) {
  // 0x80 to 0x9F are left to the table search: U+0081 is found there, U+0080 is not and gives -1.
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    return static_cast<int>(codePoint);
  }
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == codePoint) {
      return static_cast<int>(0x80 + i);
    }
  }
  return -1;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
  std::string utf8;
  utf8.reserve(cp1252.size() + cp1252.size() / 4);
  for (char c : cp1252) {
    // Without the cast, a char that is signed would turn bytes from 0x80 up into negative values.
    AppendUtf8(utf8, Cp1252ToUnicode(static_cast<std::uint8_t>(c)));
  }
  return utf8;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string cp1252;
  cp1252.reserve(utf8.size());
  std::size_t position = 0;
  while (position < utf8.size()) {
    const int byte = UnicodeToCp1252(DecodeUtf8(utf8, position));
    cp1252 += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return cp1252;
}

char32_t DecodeUtf8(std::string_view text, std::size_t& position) {
  const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byteAt(position);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++position;
    // Leads C0, C1 and F5 upwards match no branch below, so length stays 0 and they count as raw
    // bytes.
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  }
  if (length == 0 || position + length > text.size()) {
    // Only the lead is consumed on failure, so the next call tries the following byte as a new
    // start.
    ++position;
    return kRawByteBase + lead;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const std::uint8_t next = byteAt(position + i);
    if ((next & 0xC0) != 0x80) {
      ++position;
      return kRawByteBase + lead;
    }
    // E2 82 AC builds 0x2, 0x82, then 0x20AC, the euro sign.
    value = (value << 6) | (next & 0x3F);
  }
  // Rejects overlong forms, such as E0 80 80 for 0, and surrogates.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++position;
    return kRawByteBase + lead;
  }
  position += length;
  return value;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Tested first, as raw values would otherwise be written as four-byte sequences.
  if (c >= kRawByteBase && c < kRawByteBase + 0x100) {
    out += static_cast<char>(c - kRawByteBase);
  } else if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace fenrik
