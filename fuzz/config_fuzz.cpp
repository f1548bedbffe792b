// Arbitrary bytes as "Fenrik.CFG": the reader must stay inside them, and whatever it accepts
// must be written back as a file that reads as the same record and writes as the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/config_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fenrik;
  const ConfigReadResult read =
      DecodeConfigFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read.state.status != ConfigStatus::Accepted) {
    return 0;
  }
  const std::string written = EncodeConfigFile(read.file);
  const ConfigReadResult again = DecodeConfigFile(written);
  if (again.state.status != ConfigStatus::Accepted || !(again.file == read.file) ||
      EncodeConfigFile(again.file) != written) {
    std::abort();
  }
  return 0;
}
