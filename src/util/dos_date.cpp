/*
 * Converts between calendar fields and the packed 32-bit date and time, and checks such fields.
 * Packing clamps only by year and unpacking checks nothing, so validation is a separate step for
 * the caller.
 */
#include "util/dos_date.h"

namespace fenrik {

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, since it indexes the table.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::uint32_t PackDosDateTime(const DosDateTime& value) {
  if (value.year < 1980) return kDosTimeMin;
  if (value.year > 2107) return kDosTimeMax;
  const auto field = [](int v, unsigned bits) {
    return static_cast<std::uint32_t>(v) & ((1u << bits) - 1);
  };
  // 1 January 1980 gives 0 << 9 | 1 << 5 | 1 = 0x21, the high half of kDosTimeMin.
  const std::uint32_t date = field(value.year - 1980, 7) << 9 | field(value.month, 4) << 5 |
                             field(value.day, 5);
  const std::uint32_t time = field(value.hour, 5) << 11 | field(value.minute, 6) << 5 |
                             field(value.second / 2, 5);
  return date << 16 | time;
}

DosDateTime UnpackDosDateTime(std::uint32_t packed) {
  DosDateTime value;
  // The shift leaves just the seven year bits, so no mask is needed.
  value.year = 1980 + static_cast<int>(packed >> 25);
  value.month = static_cast<int>(packed >> 21 & 0x0F);
  value.day = static_cast<int>(packed >> 16 & 0x1F);
  value.hour = static_cast<int>(packed >> 11 & 0x1F);
  value.minute = static_cast<int>(packed >> 5 & 0x3F);
  value.second = static_cast<int>(packed & 0x1F) * 2;
  return value;
}

bool IsValidDosDateTime(const DosDateTime& value) {
  if (value.year < 1980 || value.year > 2107) return false;
  if (value.month < 1 || value.month > 12) return false;
  // Must follow the month check, which keeps DaysInMonth inside its table.
  if (value.day < 1 || value.day > DaysInMonth(value.year, value.month)) return false;
  return value.hour >= 0 && value.hour < 24 && value.minute >= 0 && value.minute < 60 &&
         value.second >= 0 && value.second < 60;
}

}  // namespace fenrik
