// A machine whose clock stands still at a moment the test chooses, with memory figures the
// test sets. Its steady clock moves by millisecondsPerAsk at every ask, so that work which
// watches the time sees it pass as fast as the test wants.
#pragma once

#include "platform/system_info.h"

namespace fenrik {

class FixedSystemInfo final : public SystemInfo {
 public:
  DosDateTime Now() override { return now; }
  MemoryState Memory() override { return memory; }
  std::uint64_t SteadyMilliseconds() override {
    const std::uint64_t value = milliseconds;
    milliseconds += millisecondsPerAsk;
    return value;
  }

  DosDateTime now{2026, 12, 22, 15, 0, 0};
  MemoryState memory{512ull << 20, 2048ull << 20};
  std::uint64_t milliseconds = 0;
  std::uint64_t millisecondsPerAsk = 0;
};

}  // namespace fenrik
