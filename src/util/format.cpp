/*
 * Turns counts into decimal text, either padded to a width or shortened to a size with one decimal
 * place.
 */
#include "util/format.h"

namespace fenrik {

std::string FormatDecimal(std::uint64_t value, unsigned width, char fill) {
  std::string digits = std::to_string(value);
  // A number longer than width is kept whole, never cut.
  if (digits.size() < width) {
    digits.insert(0, width - digits.size(), fill);
  }
  return digits;
}

namespace {

// Tenths of a unit, half rounded up: (bytes * 10 + unit / 2) / unit without the product
// ever leaving 64 bits.
std::uint64_t Tenths(std::uint64_t bytes, std::uint64_t unit) {
  // For 1536 bytes in K: 1 * 10 + (512 * 10 + 512) / 1024 = 15, shown as "1,5K".
  return bytes / unit * 10 + ((bytes % unit) * 10 + unit / 2) / unit;
}

}  // namespace

std::string FormatSize(std::uint64_t bytes) {
  constexpr std::uint64_t kKilo = 1024;
  constexpr std::uint64_t kMega = kKilo * 1024;
  constexpr std::uint64_t kGiga = kMega * 1024;
  constexpr std::uint64_t kTera = kGiga * 1024;
  constexpr std::uint64_t kGigaFrom = std::uint64_t{1} << 31;
  constexpr std::uint64_t kTeraFrom = std::uint64_t{1} << 41;
  if (bytes < kKilo) {
    return FormatDecimal(bytes);
  }
  std::uint64_t tenths = 0;
  char unit = 'K';
  if (bytes < kMega) {
    tenths = Tenths(bytes, kKilo);
  } else if (bytes < kGigaFrom) {
    tenths = Tenths(bytes, kMega);
    unit = 'M';
  } else if (bytes < kTeraFrom) {
    tenths = Tenths(bytes, kGiga);
    unit = 'G';
  } else {
    tenths = Tenths(bytes, kTera);
    unit = 'T';
  }
  std::string text = std::to_string(tenths);
  // Each branch starts at one unit or more, so tenths is at least 10 and a digit always precedes
  // the comma.
  text.insert(text.size() - 1, 1, ',');
  text += unit;
  return text;
}

}  // namespace fenrik
