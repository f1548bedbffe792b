// What the program asks of the machine besides files and windows: the present moment (for
// touch, the system report and the filters' default date bound) and the memory for the system
// report, and how many processors its threads may use. Tests inject a fixed clock and chosen
// figures.
#pragma once

#include <algorithm>
#include <cstdint>
#include <thread>

#include "util/dos_date.h"

namespace fenrik {

struct MemoryState {
  // Bytes that programs can still get without the system swapping (Linux: MemAvailable),
  // and all of memory (MemTotal). 0 when the platform does not tell.
  std::uint64_t available = 0;
  std::uint64_t total = 0;
};

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;

  // The present local date and time, to the second. The year is the real one, also outside
  // the packed range; packing clamps it.
  virtual DosDateTime Now() = 0;

  // The memory figures as they are now. Cannot fail: what is unknown is 0.
  virtual MemoryState Memory() = 0;

  // The processors this process may run on, at least 1: work spread over threads takes no
  // more of them than can run at once (a process held to two CPUs gets two, not the
  // machine's count).
  virtual unsigned Processors() { return std::max(1u, std::thread::hardware_concurrency()); }
};

}  // namespace fenrik
