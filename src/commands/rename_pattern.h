// Rename by pattern: which names a source mask takes, and the new name a target pattern makes
// of each. Pure functions on names; the command (pattern_rename.*) does the renaming.
//
// Source mask: "*" any sequence (the leftmost star takes as much as it can, so in "*.*" the
// second star is the extension after the last dot), "?" one character, "'c" the character c
// itself; a-z and A-Z compare without case, as in every pattern of the program. An empty mask
// is "*".
//
// Target pattern, from left to right:
//   *      what the next "*" of the mask took (the first star of the pattern is the mask's
//          first star, and so on; a star the mask lacks gives nothing)
//   ?      what the next "?" of the mask took
//   [A]    the whole old name        [B] its base name        [E] its extension (no dot)
//   [N]    a counter: 1 for the first renamed entry, 2 for the next, ...
//   [N3]   the counter with at least 3 digits (001); a width of 1 to 9
//   [G]    from here on in upper case, [K] in lower case, [U] unchanged
//   [[     a "["
//   anything else stands for itself.
// Upper and lower case change ASCII letters and the letters of Latin-1 (ä Ä, é É, ...); "ß"
// stays as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fenrik {

// What the mask took from one name: the text of each "*" and "?", in mask order.
struct MaskCaptures {
  std::vector<std::string> stars;
  std::vector<std::string> singles;
};

// The captures when mask matches the whole name; nothing when it does not.
std::optional<MaskCaptures> MatchRenameMask(std::string_view mask, std::string_view name);

// One piece of a parsed target pattern.
struct TargetPiece {
  enum class Kind : std::uint8_t { Text, Star, Single, Name, Base, Extension, Counter, Upper,
                                   Lower, Unchanged };
  Kind kind = Kind::Text;
  std::string text;  // Text
  int width = 0;     // Counter: the least number of digits
};

struct TargetPattern {
  std::vector<TargetPiece> pieces;
};

// Parses a target pattern. On a malformed pattern error holds the German reason ("Unbekannter
// Platzhalter [X]") and the result is empty.
std::optional<TargetPattern> ParseTargetPattern(std::string_view text, std::string& error);

// The new name for oldName, its captures and its counter value.
std::string MakeTargetName(const TargetPattern& pattern, std::string_view oldName,
                           const MaskCaptures& captures, long counter);

// Why a name made by a pattern cannot be a name of an entry, or "" when it can: empty, "." or
// "..", a "\", "/", NUL or one of " : < > | in it, or over 255 bytes.
std::string InvalidNameReason(std::string_view name);

// The case change of [G] and [K]: ASCII and Latin-1 letters.
std::string UpperName(std::string_view text);
std::string LowerName(std::string_view text);

}  // namespace fenrik
