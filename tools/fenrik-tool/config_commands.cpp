#include "tool.h"

namespace fenrik::tool {

int RunConfigDump(const Arguments&) { return Fail("dieser Befehl ist noch nicht verfügbar", 2); }

int RunConfigBuild(const Arguments&) { return Fail("dieser Befehl ist noch nicht verfügbar", 2); }

}  // namespace fenrik::tool
