#include "platform/host/host_time.h"

#include "util/dos_date.h"

namespace fenrik {

std::uint32_t PackedFromHostTime(std::time_t seconds) {
  struct tm local;
  if (localtime_r(&seconds, &local) == nullptr) {
    return seconds < 0 ? kDosTimeMin : kDosTimeMax;
  }
  const int year = local.tm_year + 1900;
  if (year < 1980) return kDosTimeMin;
  if (year > 2107) return kDosTimeMax;
  DosDateTime value;
  value.year = year;
  value.month = local.tm_mon + 1;
  value.day = local.tm_mday;
  value.hour = local.tm_hour;
  value.minute = local.tm_min;
  value.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
  return PackDosDateTime(value);
}

namespace {

// Whether seconds is where HostTimeFromPacked's steps end for the fields read as UTC (utc):
// its zone offset leads back to it.
bool SettlesAt(std::time_t utc, std::time_t seconds) {
  struct tm zone;
  return localtime_r(&seconds, &zone) != nullptr && utc - zone.tm_gmtoff == seconds;
}

}  // namespace

bool HostTimeFromPacked(std::uint32_t packed, std::time_t& seconds) {
  // A walk gives many files one date: the last answer on the thread is taken again while it
  // still settles in the zone now in force (one conversion instead of three).
  struct Last {
    std::uint32_t packed = 0;
    std::time_t utc = 0;
    std::time_t seconds = 0;
    bool valid = false;
  };
  thread_local Last last;
  if (last.valid && last.packed == packed && SettlesAt(last.utc, last.seconds)) {
    seconds = last.seconds;
    return true;
  }
  const DosDateTime value = UnpackDosDateTime(packed);
  if (!IsValidDosDateTime(value)) return false;
  struct tm local = {};
  local.tm_year = value.year - 1900;
  local.tm_mon = value.month - 1;
  local.tm_mday = value.day;
  local.tm_hour = value.hour;
  local.tm_min = value.minute;
  local.tm_sec = value.second;
  // Not mktime: it looks at the zone file again on every call (a stat per file of a copy).
  // The fields read as UTC, less the zone's offset at that moment; the offset is taken again
  // at the result, which settles it across a change to or from summer time.
  const std::time_t utc = timegm(&local);
  if (utc == static_cast<std::time_t>(-1)) return false;
  std::time_t result = utc;
  for (int step = 0; step < 3; ++step) {
    struct tm zone;
    if (localtime_r(&result, &zone) == nullptr) return false;
    const std::time_t next = utc - zone.tm_gmtoff;
    if (next == result) break;
    result = next;
  }
  seconds = result;
  last = {packed, utc, result, true};
  return true;
}

}  // namespace fenrik
