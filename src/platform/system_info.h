// What the program asks of the machine besides files and windows: the present moment (for
// touch, the system report and the filters' default date bound). Tests inject a fixed clock.
#pragma once

#include "util/dos_date.h"

namespace fenrik {

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;

  // The present local date and time, to the second. The year is the real one, also outside
  // the packed range; packing clamps it.
  virtual DosDateTime Now() = 0;
};

}  // namespace fenrik
