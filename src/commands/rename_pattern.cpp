/*
 * Matches names against a mask and builds new names from a target text. A mask is split into
 * elements and matched by backtracking, which yields what each star and question mark took. The
 * target text is parsed once into pieces, and MakeTargetName fills these for one name after
 * another with the captures, parts of the old name and a counter. Captures are tied to the target
 * by order alone: its first star gets the first star's text, and so on. Case mapping and the check
 * for invalid names serve the callers too.
 */
#include "commands/rename_pattern.h"

#include <cstddef>

#include "util/text.h"

namespace fenrik {

namespace {

struct MaskElement {
  enum class Kind : std::uint8_t { Literal, Star, Single };
  Kind kind = Kind::Literal;
  // Set for Literal only.
  char32_t ch = 0;
};

std::vector<MaskElement> ParseMask(std::string_view mask) {
  std::vector<MaskElement> elements;
  std::size_t i = 0;
  while (i < mask.size()) {
    if (mask[i] == '*') {
      // Two stars in a row take nothing more than one; keeping one keeps the captures apart.
      elements.push_back({MaskElement::Kind::Star, 0});
      ++i;
    } else if (mask[i] == '?') {
      elements.push_back({MaskElement::Kind::Single, 0});
      ++i;
    } else {
      // A quote makes the next character literal, so '* stands for a star itself. A quote at the
      // very end has nothing to protect and stands for itself.
      if (mask[i] == '\'' && i + 1 < mask.size()) ++i;
      elements.push_back({MaskElement::Kind::Literal, DecodeUtf8(mask, i)});
    }
  }
  // An empty mask takes every name, captured whole as one star.
  if (elements.empty()) elements.push_back({MaskElement::Kind::Star, 0});
  return elements;
}

// Backtracking over (element, character) with a table of positions known to fail, so the
// cost stays at elements x characters x characters for any mask.
class MaskMatcher {
 public:
  // Keeps a reference to the elements and a view of the name, so both must outlive the matcher.
  MaskMatcher(const std::vector<MaskElement>& elements, std::string_view name)
      : elements_(elements), name_(name) {
    std::size_t position = 0;
    while (position < name.size()) {
      offsets_.push_back(position);
      chars_.push_back(DecodeUtf8(name, position));
    }
    // One offset more than there are characters, so that a slice can end at the end of the name.
    offsets_.push_back(name.size());
    failed_.assign((elements.size() + 1) * (chars_.size() + 1), false);
  }

  // True when the elements from element on take exactly the characters from ch on. Captures are
  // pushed before going deeper and popped on failure, so after a success they stand in mask order
  // and after a failure they are as before. With "*.txt" and "a.b.txt" the star tries all 7
  // characters first, then fewer, and succeeds with "a.b".
  bool Match(std::size_t element, std::size_t ch) {
    if (element == elements_.size()) return ch == chars_.size();
    // Whether the rest matches depends on this pair alone, not on how it was reached, so one
    // failure holds for every later try.
    const std::size_t key = element * (chars_.size() + 1) + ch;
    if (failed_[key]) return false;
    const MaskElement& e = elements_[element];
    bool ok = false;
    switch (e.kind) {
      case MaskElement::Kind::Literal:
        // Both sides are folded, so "a" in the mask also takes "A".
        ok = ch < chars_.size() && AsciiUpper(chars_[ch]) == AsciiUpper(e.ch) &&
             Match(element + 1, ch + 1);
        break;
      case MaskElement::Kind::Single:
        if (ch < chars_.size()) {
          captures_.singles.emplace_back(Slice(ch, ch + 1));
          ok = Match(element + 1, ch + 1);
          if (!ok) captures_.singles.pop_back();
        }
        break;
      case MaskElement::Kind::Star:
        // Longest piece first, down to the empty one at end == ch. The test comes before the
        // decrement, so the unsigned end is never used below ch.
        for (std::size_t end = chars_.size() + 1; end-- > ch && !ok;) {
          captures_.stars.emplace_back(Slice(ch, end));
          ok = Match(element + 1, end);
          if (!ok) captures_.stars.pop_back();
        }
        break;
    }
    if (!ok) failed_[key] = true;
    return ok;
  }

  // Moves the captures out, so it is good for one call after a successful Match.
  MaskCaptures TakeCaptures() { return std::move(captures_); }

 private:
  std::string_view Slice(std::size_t from, std::size_t to) const {
    return name_.substr(offsets_[from], offsets_[to] - offsets_[from]);
  }

  const std::vector<MaskElement>& elements_;
  std::string_view name_;
  std::vector<char32_t> chars_;
  std::vector<std::size_t> offsets_;
  std::vector<bool> failed_;
  MaskCaptures captures_;
};

// Upper and lower case of one character: ASCII and the Latin-1 letters (U+00C0 to U+00FE
// without the signs x and ÷ and without ß, which has no one-character capital).
char32_t UpperChar(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  // ä (0xE4) becomes Ä (0xC4). ÿ (0xFF) is left alone, as its capital lies outside Latin-1.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  return c;
}

char32_t LowerChar(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

template <char32_t (*kMap)(char32_t)>
std::string MapCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t start = position;
    const char32_t c = DecodeUtf8(text, position);
    if (c >= kRawByteBase) {
      out.append(text.substr(start, position - start));  // a byte that is no UTF-8 stays
    } else {
      AppendUtf8(out, kMap(c));
    }
  }
  return out;
}

// Only the last dot counts: "a.tar.gz" has the base "a.tar" and the extension "gz". A leading dot
// starts no extension, so ".profile" is all base.
std::string_view BaseOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// The dot belongs to neither part, so the pattern has to write it: "[B].[E]" turns "README" into
// "README.".
std::string_view ExtensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
}

std::optional<TargetPiece> Placeholder(std::string_view code) {
  using Kind = TargetPiece::Kind;
  if (code.size() == 1) {
    switch (code[0]) {
      case 'A': case 'a': return TargetPiece{Kind::Name, {}, 0};
      case 'B': case 'b': return TargetPiece{Kind::Base, {}, 0};
      case 'E': case 'e': return TargetPiece{Kind::Extension, {}, 0};
      case 'N': case 'n': return TargetPiece{Kind::Counter, {}, 1};
      case 'G': case 'g': return TargetPiece{Kind::Upper, {}, 0};
      case 'K': case 'k': return TargetPiece{Kind::Lower, {}, 0};
      case 'U': case 'u': return TargetPiece{Kind::Unchanged, {}, 0};
      default: return std::nullopt;
    }
  }
  // The digit is the least width, 1 to 9; "[N0]" and "[N12]" are unknown placeholders.
  if (code.size() == 2 && (code[0] == 'N' || code[0] == 'n') && code[1] >= '1' && code[1] <= '9') {
    return TargetPiece{Kind::Counter, {}, code[1] - '0'};
  }
  return std::nullopt;
}

}  // namespace

std::optional<MaskCaptures> MatchRenameMask(std::string_view mask, std::string_view name) {
  const std::vector<MaskElement> elements = ParseMask(mask);
  MaskMatcher matcher(elements, name);
  if (!matcher.Match(0, 0)) return std::nullopt;
  return matcher.TakeCaptures();
}

// Sets error only when it fails and does not clear it otherwise; that is up to the caller.
std::optional<TargetPattern> ParseTargetPattern(std::string_view text, std::string& error) {
  TargetPattern pattern;
  auto appendText = [&pattern](std::string_view piece) {
    // Joins neighbouring text into one piece, so "a[[b" becomes the single text "a[b".
    if (pattern.pieces.empty() || pattern.pieces.back().kind != TargetPiece::Kind::Text) {
      pattern.pieces.push_back({TargetPiece::Kind::Text, {}, 0});
    }
    pattern.pieces.back().text.append(piece);
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '*') {
      pattern.pieces.push_back({TargetPiece::Kind::Star, {}, 0});
      ++i;
    } else if (c == '?') {
      pattern.pieces.push_back({TargetPiece::Kind::Single, {}, 0});
      ++i;
    } else if (c == '[') {
      // Must come before the search for "]", or "[[" would be read as the start of a placeholder.
      if (i + 1 < text.size() && text[i + 1] == '[') {
        appendText("[");
        i += 2;
        continue;
      }
      const std::size_t close = text.find(']', i + 1);
      if (close == std::string_view::npos) {
        error = "Zielmuster: \"[\" ohne \"]\" (ein \"[\" selbst wird \"[[\" geschrieben)";
        return std::nullopt;
      }
      const std::string_view code = text.substr(i + 1, close - i - 1);
      const std::optional<TargetPiece> piece = Placeholder(code);
      if (!piece) {
        error = "Zielmuster: unbekannter Platzhalter [" + std::string(code) + "]";
        return std::nullopt;
      }
      pattern.pieces.push_back(*piece);
      i = close + 1;
    } else {
      const std::size_t next = text.find_first_of("*?[", i);
      const std::size_t end = next == std::string_view::npos ? text.size() : next;
      appendText(text.substr(i, end - i));
      i = end;
    }
  }
  return pattern;
}

// A case placeholder adds nothing itself but holds for what follows until the next one.
// "[G][B]_[N3].[K][E]" makes "FOTO_007.jpg" of "Foto.JPG" with counter 7.
std::string MakeTargetName(const TargetPattern& pattern, std::string_view oldName,
                           const MaskCaptures& captures, long counter) {
  using Kind = TargetPiece::Kind;
  std::string out;
  Kind caseMode = Kind::Unchanged;
  std::size_t star = 0;
  std::size_t single = 0;
  auto put = [&out, &caseMode](std::string_view piece) {
    if (caseMode == Kind::Upper) {
      out += UpperName(piece);
    } else if (caseMode == Kind::Lower) {
      out += LowerName(piece);
    } else {
      out.append(piece);
    }
  };
  for (const TargetPiece& piece : pattern.pieces) {
    switch (piece.kind) {
      case Kind::Text: put(piece.text); break;
      case Kind::Star:
        // A star beyond those the mask captured adds nothing.
        if (star < captures.stars.size()) put(captures.stars[star]);
        ++star;
        break;
      case Kind::Single:
        if (single < captures.singles.size()) put(captures.singles[single]);
        ++single;
        break;
      case Kind::Name: put(oldName); break;
      case Kind::Base: put(BaseOf(oldName)); break;
      case Kind::Extension: put(ExtensionOf(oldName)); break;
      case Kind::Counter: {
        std::string digits = std::to_string(counter);
        // Pads but never cuts: 1234 at width 3 stays "1234".
        if (digits.size() < static_cast<std::size_t>(piece.width)) {
          digits.insert(0, static_cast<std::size_t>(piece.width) - digits.size(), '0');
        }
        out += digits;
        break;
      }
      case Kind::Upper:
      case Kind::Lower:
      case Kind::Unchanged: caseMode = piece.kind; break;
    }
  }
  return out;
}

// Returns "" for a usable name, otherwise the reason as the user reads it.
std::string InvalidNameReason(std::string_view name) {
  if (name.empty()) return "leerer Name";
  if (name == "." || name == "..") return "\"" + std::string(name) + "\" ist kein Name";
  // The length is given because the set holds a NUL, at which a plain literal would end.
  if (name.find_first_of(std::string_view("\\/\0", 3)) != std::string_view::npos) {
    return "\"\\\" und \"/\" gehören nicht in einen Namen";
  }
  // The characters a DOS path reads as syntax; a host name holding one comes from the disk
  // as its stand-in, never from a typed pattern.
  if (name.find_first_of("\":<>|") != std::string_view::npos) {
    return "die Zeichen \" : < > | gehören nicht in einen Namen";
  }
  // Counts bytes, not characters: 128 times "ä" is 256 bytes and too long.
  if (name.size() > 255) return "Name länger als 255 Bytes";
  return {};
}

std::string UpperName(std::string_view text) { return MapCase<UpperChar>(text); }
std::string LowerName(std::string_view text) { return MapCase<LowerChar>(text); }

}  // namespace fenrik
