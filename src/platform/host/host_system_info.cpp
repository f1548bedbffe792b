#include "platform/host/host_system_info.h"

#include <ctime>

namespace fenrik {

HostSystemInfo::HostSystemInfo() {
  tzset();  // once: localtime_r does not read the zone itself
}

DosDateTime HostSystemInfo::Now() {
  const std::time_t seconds = std::time(nullptr);
  struct tm local;
  if (localtime_r(&seconds, &local) == nullptr) {
    return DosDateTime{};
  }
  DosDateTime value;
  value.year = local.tm_year + 1900;
  value.month = local.tm_mon + 1;
  value.day = local.tm_mday;
  value.hour = local.tm_hour;
  value.minute = local.tm_min;
  value.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
  return value;
}

}  // namespace fenrik
