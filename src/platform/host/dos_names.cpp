#include "platform/host/dos_names.h"

#include <cstdint>

#include "util/text.h"

namespace fenrik {

namespace {

constexpr std::string_view kReserved = "\"*:<>?\\|";
constexpr char32_t kMappedBase = 0xF000;

constexpr char32_t kEscape = 0xF07F;  // marks a stand-in that is part of the host name

// The bytes HostNameToDos must look at: the reserved characters, and 0xEF, with which every
// stand-in begins. A name without any (nearly every name) stays as it is.
struct ByteClasses {
  bool reserved[256] = {};
  bool special[256] = {};
  constexpr ByteClasses() {
    for (const char c : kReserved) {
      reserved[static_cast<unsigned char>(c)] = special[static_cast<unsigned char>(c)] = true;
    }
    special[0xEF] = true;
  }
};
constexpr ByteClasses kBytes;

bool IsReserved(char c) { return kBytes.reserved[static_cast<unsigned char>(c)]; }

// The code point U+F000..U+F07F whose UTF-8 form (EF 80 80..EF 81 BF) starts at text[at],
// or -1.
int StandInAt(std::string_view text, std::size_t at) {
  if (at + 2 >= text.size()) return -1;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  if (byte(0) != 0xEF || (byte(1) & 0xFE) != 0x80 || (byte(2) & 0xC0) != 0x80) return -1;
  return static_cast<int>(kMappedBase) + ((byte(1) & 0x01) << 6 | (byte(2) & 0x3F));
}

bool NeedsEscape(int code) {
  return code == static_cast<int>(kEscape) ||
         IsReserved(static_cast<char>(code - static_cast<int>(kMappedBase)));
}

std::u32string Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t position = 0;
  while (position < text.size()) out += AsciiUpper(DecodeUtf8(text, position));
  return out;
}

bool Glob(std::u32string_view pattern, std::u32string_view name) {
  // Iterative matcher with one backtrack point: linear in practice, never exponential.
  std::size_t p = 0, n = 0, starP = std::u32string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::u32string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

}  // namespace

std::string HostNameToDos(std::string_view hostName) {
  bool plain = true;
  for (const char c : hostName) plain = plain && !kBytes.special[static_cast<unsigned char>(c)];
  if (plain) return std::string(hostName);
  std::string out;
  out.reserve(hostName.size());
  for (std::size_t i = 0; i < hostName.size(); ++i) {
    const char c = hostName[i];
    if (IsReserved(c)) {
      AppendUtf8(out, kMappedBase + static_cast<unsigned char>(c));
      continue;
    }
    // A host name that already holds a stand-in (or the escape) gets the escape before it,
    // so that it cannot come back as the reserved character: the mapping stays one to one.
    if (const int code = StandInAt(hostName, i); code >= 0 && NeedsEscape(code)) {
      AppendUtf8(out, kEscape);
      out.append(hostName.substr(i, 3));
      i += 2;
      continue;
    }
    out += c;
  }
  return out;
}

std::string DosNameToHost(std::string_view dosName) {
  std::string out;
  out.reserve(dosName.size());
  for (std::size_t i = 0; i < dosName.size(); ++i) {
    const int code = StandInAt(dosName, i);
    if (code == static_cast<int>(kEscape)) {
      const int next = StandInAt(dosName, i + 3);
      if (next >= 0 && NeedsEscape(next)) {
        out.append(dosName.substr(i + 3, 3));  // an escaped stand-in is itself
        i += 5;
        continue;
      }
    } else if (code >= 0 && IsReserved(static_cast<char>(code - kMappedBase))) {
      out += static_cast<char>(code - kMappedBase);
      i += 2;
      continue;
    }
    out += dosName[i];
  }
  return out;
}

bool HasWildcards(std::string_view dosName) {
  return dosName.find_first_of("*?") != std::string_view::npos;
}

bool MatchesEveryName(std::string_view pattern) { return pattern == "*" || pattern == "*.*"; }

bool MatchDosWildcard(std::string_view pattern, std::string_view name) {
  if (MatchesEveryName(pattern)) return true;
  const std::u32string p = Decode(pattern);
  const std::u32string n = Decode(name);
  if (Glob(p, n)) return true;
  const bool nameHasDot = n.find(U'.') != std::u32string::npos;
  if (nameHasDot) return false;
  const std::u32string_view view(p);
  if (view.size() >= 2 && view.substr(view.size() - 2) == U".*") {
    return Glob(view.substr(0, view.size() - 2), n);
  }
  if (!view.empty() && view.back() == U'.') return Glob(view.substr(0, view.size() - 1), n);
  return false;
}

}  // namespace fenrik
