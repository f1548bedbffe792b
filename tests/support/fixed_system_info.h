// A machine whose clock stands still at a moment the test chooses.
#pragma once

#include "platform/system_info.h"

namespace fenrik {

class FixedSystemInfo final : public SystemInfo {
 public:
  DosDateTime Now() override { return now; }

  DosDateTime now{2026, 12, 22, 15, 0, 0};
};

}  // namespace fenrik
