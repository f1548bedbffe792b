#include "platform/qt/qt_font_mapping.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/qt/qt_text.h"
#include "util/text.h"

namespace fenrik {
namespace {

constexpr std::uint8_t kPitchMask = 0x03;
constexpr std::uint8_t kFixedPitch = 1;
constexpr std::uint8_t kVariablePitch = 2;

QString FaceName(const LogFont& description) {
  std::string bytes;
  for (const std::uint8_t byte : description.faceName) {
    if (byte == 0) break;
    bytes.push_back(static_cast<char>(byte));
  }
  return ToQString(Cp1252ToUtf8(bytes));
}

void SetFaceName(LogFont& description, QString family) {
  // Qt names a family that several foundries offer "Family [Foundry]"; the face is the family.
  if (const qsizetype foundry = family.lastIndexOf(QStringLiteral(" ["));
      foundry > 0 && family.endsWith(QLatin1Char(']'))) {
    family.truncate(foundry);
  }
  const std::string bytes = Utf8ToCp1252(ToUtf8(family));
  description.faceName.fill(0);
  const std::size_t length = std::min(bytes.size(), description.faceName.size() - 1);
  for (std::size_t i = 0; i < length; ++i) {
    description.faceName[i] = static_cast<std::uint8_t>(bytes[i]);
  }
}

// The largest height a description may ask for, far above any font a screen needs. A file may
// hold anything up to 32767, and a font taller than the window leaves nothing to click.
constexpr int kLargestPixels = 512;

// The pixel size whose cell height (QFontMetrics::height) comes closest to cellHeight without
// passing it, so a layout computed from the height never gets a taller line than it asked for.
// The cell grows with the size, so a binary search finds it; each size tried loads the font.
int PixelSizeForCellHeight(QFont font, int cellHeight) {
  int best = 1;
  int low = 2;
  int high = cellHeight;
  while (low <= high) {
    const int size = low + (high - low) / 2;
    font.setPixelSize(size);
    if (QFontMetrics(font).height() > cellHeight) {
      high = size - 1;
    } else {
      best = size;
      low = size + 1;
    }
  }
  return best;
}

}  // namespace

bool IsFixedPitch(const QFont& font) {
  if (QFontInfo(font).fixedPitch()) return true;
  // Some monospace families carry no such flag in the font configuration (Noto Sans Mono, for
  // one): then the advances tell, a narrow and a wide letter, a digit, a blank and an umlaut.
  const QFontMetricsF metrics(font);
  const qreal advance = metrics.horizontalAdvance(QLatin1Char('M'));
  if (advance <= 0) return false;
  for (const char16_t c : {u'i', u'W', u'0', u' ', u'.', u'\u00C4'}) {
    if (metrics.horizontalAdvance(QChar(c)) != advance) return false;
  }
  return true;
}

QFont FontFromLogFont(const LogFont& description, const QFont& systemFont) {
  QFont font = systemFont;
  const QString face = FaceName(description);
  const std::uint8_t pitch = description.pitchAndFamily & kPitchMask;
  if (!face.isEmpty()) {
    font.setFamily(face);
  } else if (pitch == kFixedPitch) {
    // The desktop's monospace family: the system font's family with a typewriter hint is not
    // enough, since a named family wins over the hint.
    font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
  }
  font.setFixedPitch(pitch == kFixedPitch);
  if (pitch == kFixedPitch) font.setStyleHint(QFont::TypeWriter);
  const int weight = description.weight <= 0 ? 400 : std::min<int>(description.weight, 1000);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(description.italic != 0);
  font.setUnderline(description.underline != 0);
  font.setStrikeOut(description.strikeOut != 0);
  const int height = description.height;  // 0, or beyond the largest size: the system's size
  if (height < 0 && -height <= kLargestPixels) {
    font.setPixelSize(-height);
  } else if (height > 0 && height <= kLargestPixels) {
    font.setPixelSize(PixelSizeForCellHeight(font, height));
  }
  return font;
}

LogFont LogFontFromFont(const QFont& font, const LogFont& base) {
  LogFont description = base;
  const QFontInfo info(font);
  SetFaceName(description, font.family());
  const int pixels = font.pixelSize() > 0 ? font.pixelSize() : info.pixelSize();
  description.height = static_cast<std::int16_t>(-std::clamp(pixels, 1, 32767));
  description.weight = static_cast<std::int16_t>(font.weight());
  description.italic = font.italic() ? 1 : 0;
  description.underline = font.underline() ? 1 : 0;
  description.strikeOut = font.strikeOut() ? 1 : 0;
  const bool fixed = font.fixedPitch() || IsFixedPitch(font);
  description.pitchAndFamily = static_cast<std::uint8_t>((base.pitchAndFamily & ~kPitchMask) |
                                                         (fixed ? kFixedPitch : kVariablePitch));
  return description;
}

}  // namespace fenrik
