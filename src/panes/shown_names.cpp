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
  AppendReplacingStandIns(out, dosText, [](char32_t) { return true; });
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
