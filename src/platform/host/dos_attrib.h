// The extended attribute user.DOSATTRIB, where Samba and Wine keep the DOS attributes a
// Linux file system has no place for. It comes in two forms:
// - text: "0x" and hex digits, sometimes with a trailing NUL (Wine, older Samba);
// - Samba's binary blob: a NUL-terminated hex string, padding to 2, uint16 version, uint16
//   level (the same number), padding to 4, then the version's struct, little-endian. The
//   attribute word is the struct's first uint32 in version 1, and the second (after
//   valid_flags, whose bit 0x1 says the word is valid) in versions 3, 4 and 5.
// Only the byte codec lives here; reading and writing the attribute is the file system's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fenrik {

constexpr const char* kDosAttribName = "user.DOSATTRIB";

// The attribute word of a stored value, or nothing when the value is in no known form.
std::optional<std::uint32_t> ParseDosAttrib(std::string_view value);

// The value to store for word: existing changed in place when it is a binary blob of a known
// version (every other field of Samba's survives), otherwise the text form "0x%x". A value
// that cannot be parsed (a blob of an unknown version, a truncated one) is replaced by the
// text form: what its other fields held cannot be kept, the attributes must be.
std::string UpdateDosAttrib(std::string_view existing, std::uint32_t word);

}  // namespace fenrik
