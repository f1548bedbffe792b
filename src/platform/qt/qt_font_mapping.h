// Font descriptions (the stored 50-byte layout) to Qt fonts and back.
//
// Heights follow the stored convention: negative is the character (em) height in pixels, which
// is Qt's pixel size; positive is the cell height (ascent + descent), met by searching the pixel
// size whose metrics come closest; 0, or a height beyond 512 pixels (taller than any screen needs),
// keeps the system font's size. Weights 1..1000 are the same
// scale in both (400 normal, 700 bold); 0 means normal. The face name is CP1252 bytes up to the
// first zero; an empty face keeps the system font's family, or with a fixed pitch takes the
// desktop's fixed-pitch family.
#pragma once

#include <QFont>

#include "platform/log_font.h"

namespace fenrik {

QFont FontFromLogFont(const LogFont& description, const QFont& systemFont);

// Whether every character of font advances the same: the font database says so, or it measures
// so (not every monospace family is flagged as one).
bool IsFixedPitch(const QFont& font);

// The description of font, starting from base: face, height, weight, italic, underline,
// strike-out and pitch are replaced; width, escapement, orientation, character set, precision,
// quality and the family bits of pitchAndFamily stay as base has them. The height comes back as
// a character height (negative), the pitch as what the font really is (1 fixed, 2 variable).
LogFont LogFontFromFont(const QFont& font, const LogFont& base);

}  // namespace fenrik
