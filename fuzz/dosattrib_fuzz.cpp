// user.DOSATTRIB values come from any file on the disk, written by any program. Parsing never
// fails badly, and an updated value always reads back with the word that was written, also
// when what was there could not be parsed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/dos_attrib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  // The first byte chooses the word to store; the rest is the value found on the file.
  const std::uint32_t word = data[0] & 0x27u;
  const std::string_view existing(reinterpret_cast<const char*>(data + 1), size - 1);
  (void)fenrik::ParseDosAttrib(existing);
  // Whatever was there, the value written back always holds the word.
  const std::string updated = fenrik::UpdateDosAttrib(existing, word);
  const std::optional<std::uint32_t> back = fenrik::ParseDosAttrib(updated);
  if (!back || (*back & 0x27u) != word) {
    std::abort();
  }
  return 0;
}
