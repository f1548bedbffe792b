// The number rule of the dialogs' integer fields and the message for a field that breaks it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fenrik {

// The value of a field's text: leading blanks, an optional minus sign, at least one digit and
// nothing else. Values beyond the 32-bit range saturate, so they fail any 16-bit range check.
std::optional<std::int64_t> ParseFieldInteger(std::string_view text);

// "Unzulässige Eingabe: " with the first 9 characters of the text, then the range on two
// more lines.
std::string InvalidInputMessage(std::string_view fieldText, int minimum, int maximum);

}  // namespace fenrik
