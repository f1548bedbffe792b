#include "panes/shown_names.h"

#include "panes/entry_line.h"
#include "util/text.h"

namespace fenrik {
namespace {

constexpr std::string_view kHostCharacters = "\"*:<>?\\|";
constexpr char32_t kStandInBase = 0xF000;

bool IsHostCharacter(char32_t c) {
  return c < 0x80 && kHostCharacters.find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The escape of a control character: "\n", "\t" or "\xNN".
void AppendEscaped(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (c == '\n') {
    out += "\\n";
  } else if (c == '\t') {
    out += "\\t";
  } else {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
}

std::size_t EscapedLength(unsigned char c) { return c == '\n' || c == '\t' ? 2 : 4; }

// Whether text needs more than a plain copy to be shown: stand-ins start with the byte EF.
bool NeedsShowing(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0xEF || IsControl(byte)) return true;
  }
  return false;
}

// Appends text with the stand-ins of the characters that keep passes turned back.
template <typename Keep>
void AppendReplacingStandIns(std::string& out, std::string_view text, Keep keep) {
  // Stand-ins start with the byte EF; most names have none and are copied whole.
  if (text.find('\xEF') == std::string_view::npos) {
    out += text;
    return;
  }
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t start = position;
    const char32_t c = DecodeUtf8(text, position);
    if (c >= kStandInBase && IsHostCharacter(c - kStandInBase) && keep(c - kStandInBase)) {
      out += static_cast<char>(c - kStandInBase);
    } else {
      out.append(text.substr(start, position - start));
    }
  }
}

}  // namespace

void AppendShownName(std::string& out, std::string_view dosText) {
  // Most names need nothing and are copied whole.
  if (!NeedsShowing(dosText)) {
    out += dosText;
    return;
  }
  std::size_t run = 0;  // start of the bytes still to copy as they are
  for (std::size_t position = 0; position < dosText.size(); ++position) {
    const auto byte = static_cast<unsigned char>(dosText[position]);
    if (IsControl(byte)) {
      out.append(dosText.substr(run, position - run));
      AppendEscaped(out, byte);
      run = position + 1;
    } else if (byte == 0xEF) {
      std::size_t next = position;
      const char32_t c = DecodeUtf8(dosText, next);
      if (c >= kStandInBase && IsHostCharacter(c - kStandInBase)) {
        out.append(dosText.substr(run, position - run));
        out += static_cast<char>(c - kStandInBase);
        run = next;
      }
      position = next - 1;
    }
  }
  out.append(dosText.substr(run));
}

std::size_t ShownWidth(std::string_view dosText) {
  // Most names are printable ASCII: one character per byte.
  bool printable = true;
  for (const char c : dosText) {
    printable = printable && static_cast<unsigned char>(c - 0x20) < 0x5F;
  }
  if (printable) return dosText.size();
  std::size_t length = DisplayWidth(dosText);
  for (const char c : dosText) {
    if (const auto byte = static_cast<unsigned char>(c); IsControl(byte)) {
      length += EscapedLength(byte) - 1;
    }
  }
  return length;
}

std::string ShownName(std::string_view dosText) {
  std::string out;
  AppendShownName(out, dosText);
  return out;
}

std::string ShownPath(std::string_view dosPath) {
  std::string out;
  AppendReplacingStandIns(out, dosPath, [](char32_t c) { return c != U'\\'; });
  return out;
}

std::string TypedName(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c != '\\' && IsHostCharacter(static_cast<unsigned char>(c))) {
      AppendUtf8(out, kStandInBase + static_cast<unsigned char>(c));
    } else {
      out += c;
    }
  }
  return out;
}

std::string TypedPath(std::string_view text) {
  if (!text.empty() && text.front() == '/') {
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size());
  std::size_t position = 0;
  if (DriveOfPath(text) != 0) {
    out.append(text.substr(0, 2));
    position = 2;
  }
  for (; position < text.size(); ++position) {
    const char c = text[position];
    if (c != '\\' && IsHostCharacter(static_cast<unsigned char>(c))) {
      AppendUtf8(out, kStandInBase + static_cast<unsigned char>(c));
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace fenrik
