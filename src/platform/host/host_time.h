// Host times (seconds since 1970, UTC) to packed DOS date and time in local time, and back.
// Both use localtime_r/mktime after one tzset by the caller (HostFileSystem's constructor):
// plain localtime re-reads the zone file on every call when TZ is unset.
#pragma once

#include <cstdint>
#include <ctime>

namespace fenrik {

// Before 1 January 1980 reads as kDosTimeMin, after 31 December 2107 as kDosTimeMax.
std::uint32_t PackedFromHostTime(std::time_t seconds);

// The host time of a packed value (seconds rounded down to even, as packing keeps them).
// False when the value is no real date (month 13, day 0, ...).
bool HostTimeFromPacked(std::uint32_t packed, std::time_t& seconds);

}  // namespace fenrik
