// A machine whose clock stands still at a moment the test chooses, with memory figures and
// the number of usable CPUs the test sets.
#pragma once

#include <algorithm>
#include <thread>

#include "platform/system_info.h"

namespace fenrik {

class FixedSystemInfo final : public SystemInfo {
 public:
  DosDateTime Now() override { return now; }
  MemoryState Memory() override { return memory; }
  unsigned Processors() override { return processors; }

  DosDateTime now{2026, 12, 22, 15, 0, 0};
  MemoryState memory{512ull << 20, 2048ull << 20};
  unsigned processors = std::max(1u, std::thread::hardware_concurrency());
};

}  // namespace fenrik
