// A machine whose clock stands still at a moment the test chooses, with memory figures the
// test sets.
#pragma once

#include "platform/system_info.h"

namespace fenrik {

class FixedSystemInfo final : public SystemInfo {
 public:
  DosDateTime Now() override { return now; }
  MemoryState Memory() override { return memory; }

  DosDateTime now{2026, 12, 22, 15, 0, 0};
  MemoryState memory{512ull << 20, 2048ull << 20};
};

}  // namespace fenrik
