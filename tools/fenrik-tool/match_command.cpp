// fenrik-tool match MUSTER [NAME...]: prints the names the pattern matches, one a line, and
// answers like grep: 0 when one matched, 1 when none did, 2 for an invalid pattern or a
// failed output.
#include <iostream>
#include <string>

#include "pattern/pattern.h"
#include "tool.h"

namespace fenrik::tool {

namespace {

bool PrintIfMatching(const CompiledPattern& pattern, const std::string& name) {
  if (!MatchCompiled(pattern, name)) {
    return false;
  }
  std::cout << name << '\n';
  return true;
}

}  // namespace

int RunMatch(const Call& call) {
  const Arguments& arguments = call.operands;
  if (arguments.empty()) {
    return Usage(FindSubcommand("match"), "es fehlt das MUSTER");
  }
  CompiledPattern pattern = CompilePattern(arguments[0]);
  if (pattern.invalid) {
    return Fail("ungültiges Muster: \"" + arguments[0] + "\"", 2);
  }
  bool any = false;
  if (arguments.size() > 1) {
    for (std::size_t i = 1; i < arguments.size(); ++i) {
      any |= PrintIfMatching(pattern, arguments[i]);
    }
  } else {
    std::string line;
    while (std::getline(std::cin, line)) {
      any |= PrintIfMatching(pattern, line);
    }
  }
  ReleasePattern(pattern);
  std::cout.flush();
  if (!std::cout) {
    return Fail("Ausgabe fehlgeschlagen", 2);
  }
  return any ? 0 : 1;
}

}  // namespace fenrik::tool
