#include "tool.h"

namespace fenrik::tool {

int RunList(const Arguments&) { return Fail("dieser Befehl ist noch nicht verfügbar", 2); }

}  // namespace fenrik::tool
