// Arbitrary text as a command line: the split never faults, every argument it gives comes
// back unchanged when quoted and split again, and the program's end found for the
// working-directory rule is where the split ends the first argument.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "launch/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fenrik;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> arguments = SplitCommandLine(line);
  std::string again;
  for (const std::string& argument : arguments) {
    if (!again.empty()) again += ' ';
    again += QuoteArgument(argument);
  }
  if (SplitCommandLine(again) != arguments) std::abort();
  const std::vector<std::string> first = SplitCommandLine(line.substr(0, FirstArgumentEnd(line)));
  if (first.size() > 1 || (arguments.empty() != first.empty()) ||
      (!first.empty() && first.front() != arguments.front())) {
    std::abort();
  }
  return 0;
}
