// Number texts of the info fields, the status line and the reports.
#pragma once

#include <cstdint>
#include <string>

namespace fenrik {

// The decimal digits of value, preceded by fill characters up to width.
std::string FormatDecimal(std::uint64_t value, unsigned width = 0, char fill = '0');

// The short size text: bytes below 1024, then tenths of K, M, G and T with a decimal comma
// ("1,5K", "117,7M"), rounded half up. Values below 2^31 never show G; G starts at 2^31 and
// T at 2^41, so every 64-bit count gets a text without overflow.
std::string FormatSize(std::uint64_t bytes);

}  // namespace fenrik
