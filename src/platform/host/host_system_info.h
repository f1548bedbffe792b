// The machine's clock in the local time zone.
#pragma once

#include "platform/system_info.h"

namespace fenrik {

class HostSystemInfo final : public SystemInfo {
 public:
  HostSystemInfo();
  DosDateTime Now() override;
};

}  // namespace fenrik
