// Packed DOS date and time: one 32-bit value with the time in the low 16 bits (bits 0-4
// seconds / 2, 5-10 minutes, 11-15 hours) and the date in the high 16 bits (bits 0-4 day,
// 5-8 month, 9-15 year - 1980). It covers 1 January 1980 to 31 December 2107, with even
// seconds only.
#pragma once

#include <cstdint>

namespace fenrik {

struct DosDateTime {
  int year = 1980;  // 1980 to 2107
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;   // 0 to 59; packing rounds down to even

  bool operator==(const DosDateTime&) const = default;
};

// 1 January 1980 00:00:00 and 31 December 2107 23:59:58, the ends of the packed range.
constexpr std::uint32_t kDosTimeMin = 0x00210000u;
constexpr std::uint32_t kDosTimeMax = (127u << 25 | 12u << 21 | 31u << 16) |
                                      (23u << 11 | 59u << 5 | 29u);

// Packs a date and time. A moment before 1980 packs as kDosTimeMin, one after 2107 as
// kDosTimeMax; fields of a date inside the range are taken as they are (each limited to the
// width of its bits), so callers validate dates they let users type.
std::uint32_t PackDosDateTime(const DosDateTime& value);

DosDateTime UnpackDosDateTime(std::uint32_t packed);

// Orders two packed values by date, then time: < 0, 0 or > 0. The comparison is unsigned:
// read as signed 32-bit numbers, every date from 2044 on (year bits 64 and up set the top
// bit) would sort before 1980, and a filter up to such a date would reject every file.
// For all dates before 2044 both readings agree.
constexpr int CompareDosTimes(std::uint32_t a, std::uint32_t b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// True when the fields form a real date of the packed range (leap years included) and a
// time of day.
bool IsValidDosDateTime(const DosDateTime& value);

}  // namespace fenrik
