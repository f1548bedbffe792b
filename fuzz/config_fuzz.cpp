// Arbitrary bytes as "Fenrik.CFG": the reader must stay inside them, and whatever it accepts
// must be written back as a file that reads as the same record and writes as the same bytes.
// The written file is the input itself but for the canonical forms, which keep every size: a
// negative string length becomes 0, a bank flag above 1 becomes 1. So it has the input's
// length, and where a byte differs the written one is 0 or 1. Only a path holding a NUL byte
// (read as absent, as it names no directory) makes the written file shorter; it must then
// still read as the same record.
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
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const bool pathDropped = written.size() < size && input.find('\0') != std::string_view::npos;
  if (written.size() != size && !pathDropped) {
    std::abort();
  }
  for (std::size_t i = 0; i < size && !pathDropped; ++i) {
    if (static_cast<std::uint8_t>(written[i]) != data[i] && written[i] != 0 && written[i] != 1) {
      std::abort();
    }
  }
  const ConfigReadResult again = DecodeConfigFile(written);
  if (again.state.status != ConfigStatus::Accepted || !(again.file == read.file) ||
      EncodeConfigFile(again.file) != written) {
    std::abort();
  }
  return 0;
}
