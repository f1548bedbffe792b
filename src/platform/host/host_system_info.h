// The machine's clock in the local time zone, and its memory from /proc/meminfo.
#pragma once

#include <string_view>

#include "platform/system_info.h"

namespace fenrik {

// The CPUs the calling thread may run on (its affinity mask), at least 1; the machine's count
// where the mask cannot be read.
unsigned UsableProcessors();

class HostSystemInfo final : public SystemInfo {
 public:
  HostSystemInfo();
  DosDateTime Now() override;
  MemoryState Memory() override;
  unsigned Processors() override { return UsableProcessors(); }
};

// MemAvailable and MemTotal of a /proc/meminfo text (kB there, bytes here); a line that is
// missing or unreadable leaves its figure 0.
MemoryState ParseMemInfo(std::string_view text);

}  // namespace fenrik
