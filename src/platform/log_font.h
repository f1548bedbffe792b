// A font description as the configuration file stores it: the 50-byte LOGFONT layout.
// The window system creates fonts from it; the font dialog edits it.
#pragma once

#include <array>
#include <cstdint>

namespace fenrik {

struct LogFont {
  std::int16_t height = 0;  // < 0: character height in pixels, > 0: cell height, 0: default
  std::int16_t width = 0;   // average character width, 0: chosen from the height
  std::int16_t escapement = 0;
  std::int16_t orientation = 0;
  std::int16_t weight = 0;  // 0 default, 400 normal, 700 bold
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;  // low 2 bits: 0 default, 1 fixed, 2 variable pitch
  // CP1252 bytes as stored, zero-terminated; kept as bytes so a description read from a file
  // is written back unchanged, whatever follows the terminator.
  std::array<std::uint8_t, 32> faceName{};

  bool operator==(const LogFont&) const = default;
};

// An all-zero description means "no font configured": the control keeps the system font.
inline bool IsUnset(const LogFont& font) { return font == LogFont{}; }

}  // namespace fenrik
