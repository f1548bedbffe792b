// Cutting texts at a character count, as the dialogs' length limits count: code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fenrik {

// The first count characters of a UTF-8 text (all of it when it is shorter); never cuts
// inside a character.
std::string FirstCharacters(std::string_view text, std::size_t count);

}  // namespace fenrik
