#include "platform/host/dos_attrib.h"

namespace fenrik {

namespace {

constexpr std::uint32_t kValidAttrib = 0x1;  // valid_flags bit of versions 3, 4 and 5

struct BlobLayout {
  std::size_t stringLength = 0;  // the hex string, without its NUL
  std::size_t wordOffset = 0;    // of the attribute word
  std::size_t flagsOffset = 0;   // of valid_flags; 0 for version 1, which has none
  std::size_t structOffset = 0;
};

std::uint32_t Load32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::uint16_t Load16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

void Store32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

constexpr std::size_t Align(std::size_t offset, std::size_t to) {
  return (offset + to - 1) / to * to;
}

std::optional<std::uint32_t> ParseHex(std::string_view text) {
  if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return {};
  std::uint32_t value = 0;
  for (std::size_t i = 2; i < text.size(); ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0 || value > 0x0FFFFFFF) return {};
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

// The layout of a binary blob, or nothing when value is not one of the known versions.
std::optional<BlobLayout> FindBlobLayout(std::string_view value) {
  const std::size_t nul = value.find('\0');
  if (nul == std::string_view::npos) return {};
  BlobLayout layout;
  layout.stringLength = nul;
  const std::size_t versionAt = Align(nul + 1, 2);
  if (versionAt + 4 > value.size()) return {};
  const std::uint16_t version = Load16(value, versionAt);
  if (Load16(value, versionAt + 2) != version) return {};
  layout.structOffset = Align(versionAt + 4, 4);
  if (version == 1) {
    layout.wordOffset = layout.structOffset;
  } else if (version >= 3 && version <= 5) {
    layout.flagsOffset = layout.structOffset;
    layout.wordOffset = layout.structOffset + 4;
  } else {
    return {};
  }
  if (layout.wordOffset + 4 > value.size()) return {};
  return layout;
}

bool IsBlob(std::string_view value) {
  const std::size_t nul = value.find('\0');
  return nul != std::string_view::npos && nul + 1 < value.size();
}

// "0x" and word in at least digits hex digits, zeros in front: as long as digits asks (a
// blob's string may be longer than any word needs).
std::string HexText(std::uint32_t word, std::size_t digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (; word != 0 || hex.empty(); word >>= 4) hex.insert(hex.begin(), kDigits[word & 0xF]);
  if (hex.size() < digits) hex.insert(0, digits - hex.size(), '0');
  return "0x" + hex;
}

std::size_t HexDigits(std::uint32_t word) {
  std::size_t digits = 1;
  while (word >>= 4) ++digits;
  return digits;
}

// The blob with a new hex string. The struct must keep its offset modulo 8 (its 64-bit
// fields are aligned to the start of the value), so the string gets leading zeros until
// the padding works out; the string is only informative, Samba reads the struct.
std::string Restring(std::string_view value, const BlobLayout& layout, std::uint32_t word) {
  if (layout.stringLength == 0) return std::string(value);  // ksmbd leaves it empty
  for (std::size_t digits = HexDigits(word);; ++digits) {
    const std::string text = HexText(word, digits);
    const std::size_t structAt = Align(Align(text.size() + 1, 2) + 4, 4);
    if (text.size() < layout.stringLength || structAt % 8 != layout.structOffset % 8) continue;
    std::string out = text;
    out.resize(Align(text.size() + 1, 2), '\0');
    const std::size_t versionAt = Align(layout.stringLength + 1, 2);
    out.append(value.substr(versionAt, 4));
    out.resize(structAt, '\0');
    out.append(value.substr(layout.structOffset));
    return out;
  }
}

}  // namespace

std::optional<std::uint32_t> ParseDosAttrib(std::string_view value) {
  if (!IsBlob(value)) {
    if (!value.empty() && value.back() == '\0') value.remove_suffix(1);
    return ParseHex(value);
  }
  const std::optional<BlobLayout> layout = FindBlobLayout(value);
  if (!layout) return ParseHex(value.substr(0, value.find('\0')));
  if (layout->flagsOffset != 0 && (Load32(value, layout->flagsOffset) & kValidAttrib) == 0) {
    return {};
  }
  return Load32(value, layout->wordOffset);
}

std::string UpdateDosAttrib(std::string_view existing, std::uint32_t word) {
  if (!IsBlob(existing)) return HexText(word, 1);
  const std::optional<BlobLayout> found = FindBlobLayout(existing);
  if (!found) return HexText(word, 1);
  std::string out = Restring(existing, *found, word);
  const std::optional<BlobLayout> layout = FindBlobLayout(out);
  if (!layout) return HexText(word, 1);
  Store32(out, layout->wordOffset, word);
  if (layout->flagsOffset != 0) {
    Store32(out, layout->flagsOffset, Load32(out, layout->flagsOffset) | kValidAttrib);
  }
  return out;
}

}  // namespace fenrik
