// How many cells of a fixed-pitch line a character takes: none for a combining mark or a
// zero-width character, two for a wide East Asian character or an emoji, one for every other.
// The table is the one the C library's wcwidth uses (Unicode 15, East Asian Width W and F),
// kept here because the core includes no POSIX header and must not depend on the locale.
#pragma once

#include <cstddef>
#include <string_view>

namespace fenrik {

// 0, 1 or 2. A character the table does not know (unassigned, a control, a raw byte of a name
// that is not UTF-8: kRawByteBase + byte) takes one cell, as the list shows it.
int CharacterWidth(char32_t c);

// The cells of a UTF-8 text: the sum of CharacterWidth over its characters (a byte that is not
// valid UTF-8 takes one).
std::size_t TextWidth(std::string_view text);

}  // namespace fenrik
