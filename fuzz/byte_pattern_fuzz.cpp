// Arbitrary text as a byte pattern: never a fault, always the full 128 bytes, and the same
// text gives the same bytes whether the array is new or reused.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "config/byte_pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fenrik;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const BytePattern pattern = ParseBytePattern(text);
  static_assert(sizeof(pattern) == kBytePatternSize);
  std::optional<BytePattern> reused = BytePattern{};
  reused->fill(0xA5);
  ParseBytePattern(text, reused);
  if (!reused || *reused != pattern) {
    std::abort();
  }
  return 0;
}
