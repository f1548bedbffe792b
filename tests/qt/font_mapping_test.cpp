// Font descriptions to Qt fonts and back, and the metrics the layout measures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>
#include <cstring>

#include "config/layout_metrics.h"
#include "platform/qt/qt_font_mapping.h"
#include "platform/qt/qt_window_system.h"
#include "qt/qt_test_support.h"

namespace fenrik {
namespace {

// The sign of the height selects its meaning: -13 asks for characters 13 pixels high, 13 for a
// whole cell of 13, and 0 leaves the size to the system font. The face is given in CP1252 bytes
// and may be at most 31 long, as the field also holds a terminator, which the copy leaves to the
// zero bytes already there.
LogFont Description(std::int16_t height, std::int16_t weight, const char* face, std::uint8_t pitch,
                    std::uint8_t italic = 0, std::uint8_t underline = 0,
                    std::uint8_t strikeOut = 0) {
  LogFont font;
  font.height = height;
  font.weight = weight;
  font.italic = italic;
  font.underline = underline;
  font.strikeOut = strikeOut;
  font.pitchAndFamily = pitch;
  std::memcpy(font.faceName.data(), face, std::strlen(face));
  return font;
}

TEST(FontMapping, CharacterHeightDescriptionsRoundTrip) {
  struct Case {
    const char* name;
    LogFont description;
  };
  const Case cases[] = {
      {"plain sans", Description(-13, 400, "DejaVu Sans", 2)},
      {"bold mono", Description(-16, 700, "DejaVu Sans Mono", 0x31)},
      {"light italic serif", Description(-20, 300, "DejaVu Serif", 0x12, 1)},
      {"black underlined struck", Description(-11, 900, "DejaVu Sans", 2, 0, 1, 1)},
      {"face beyond ASCII", Description(-12, 400, "Schrift \xC4\xD6\xDC", 2)},
  };
  const QFont system = QApplication::font();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QFont font = FontFromLogFont(c.description, system);
    // A character height maps straight to pixels: -13 gives pixelSize 13.
    EXPECT_EQ(font.pixelSize(), -c.description.height);
    // The description is also the base for the way back, so fields that a QFont cannot carry are
    // taken from it, while height, weight, pitch and face have to be found again from the font.
    EXPECT_EQ(LogFontFromFont(font, c.description), c.description);
  }
}

TEST(FontMapping, FontsCarryEveryAttribute) {
  const QFont system = QApplication::font();
  const QFont font = FontFromLogFont(Description(-15, 700, "DejaVu Sans Mono", 1, 1, 1, 1), system);
  EXPECT_EQ(font.family(), "DejaVu Sans Mono");
  EXPECT_EQ(font.weight(), QFont::Bold);
  EXPECT_TRUE(font.italic());
  EXPECT_TRUE(font.underline());
  EXPECT_TRUE(font.strikeOut());
  // QFontInfo describes the font that was really matched, so this needs DejaVu Sans Mono to be
  // installed. The family checks only read back the requested name, which is why "Schrift Ä" need
  // not exist.
  EXPECT_TRUE(QFontInfo(font).fixedPitch());
  const QFont face = FontFromLogFont(Description(-15, 0, "Schrift \xC4", 2), system);
  EXPECT_EQ(face.family(), QString::fromUtf8("Schrift Ä")) << "face names are CP1252";
  EXPECT_EQ(face.weight(), QFont::Normal) << "weight 0 is normal";
}

TEST(FontMapping, HeightsFollowTheirSign) {
  const QFont system = QApplication::font();
  for (const int cell : {12, 16, 20, 31}) {
    SCOPED_TRACE(cell);
    const QFont font = FontFromLogFont(
        Description(static_cast<std::int16_t>(cell), 400, "DejaVu Sans", 2), system);
    const int height = QFontMetrics(font).height();
    EXPECT_LE(height, cell) << "a positive height is the whole cell";
    // Pixel sizes come in whole steps and may not hit the cell exactly. For a cell of 20, a height
    // from 17 to 20 passes.
    EXPECT_GE(height, cell - 3);
  }
  const QFont byDefault = FontFromLogFont(Description(0, 400, "DejaVu Sans", 2), system);
  // Compared through QFontInfo because a font set in points reports a pixelSize of -1.
  EXPECT_EQ(QFontInfo(byDefault).pixelSize(), QFontInfo(system).pixelSize());
}

// A file may hold any height: 32767 made the start measure cell heights for a minute, and a font
// taller than the window leaves nothing to click. A height beyond 512 pixels keeps the system
// font's size; the face and the rest still apply.
TEST(FontMapping, AbsurdHeightsKeepTheSystemSize) {
  const QFont system = QApplication::font();
  const int systemPixels = QFontInfo(system).pixelSize();
  // 513 is the first height over the limit. -32768 is the extreme case, since its positive
  // counterpart does not fit into 16 bits.
  for (const std::int16_t height : {std::int16_t{32767}, std::int16_t{-32768}, std::int16_t{513},
                                    std::int16_t{-600}}) {
    SCOPED_TRACE(height);
    const QFont font = FontFromLogFont(Description(height, 700, "DejaVu Serif", 2), system);
    EXPECT_EQ(QFontInfo(font).pixelSize(), systemPixels);
    EXPECT_EQ(font.family(), "DejaVu Serif");
    EXPECT_EQ(font.weight(), QFont::Bold);
  }
  // The limit itself still counts, in both signs. The check for more than 400 shows that the cell
  // height was really applied and did not fall back to the system size.
  EXPECT_EQ(FontFromLogFont(Description(-512, 400, "DejaVu Sans", 2), system).pixelSize(), 512);
  const QFont cell = FontFromLogFont(Description(512, 400, "DejaVu Sans", 2), system);
  EXPECT_LE(QFontMetrics(cell).height(), 512);
  EXPECT_GT(QFontMetrics(cell).height(), 400);
}

TEST(FontMapping, ChosenFontsReplaceOnlyWhatTheDialogChooses) {
  LogFont base = Description(-13, 400, "DejaVu Sans", 0x22);
  base.width = 7;
  base.charSet = 0;
  base.quality = 2;
  // "DejaVu Sans" ends at byte 11, so byte 30 is leftover data that a C string read would not
  // notice; the test looks at it directly.
  base.faceName[30] = 0x55;  // bytes after the terminator
  QFont chosen(QStringLiteral("DejaVu Sans Mono"));
  chosen.setPixelSize(18);
  chosen.setWeight(QFont::Bold);
  const LogFont result = LogFontFromFont(chosen, base);
  EXPECT_EQ(result.height, -18);
  EXPECT_EQ(result.weight, 700);
  // 0x22 is the family 0x20 with pitch 2. The monospaced font replaces the pitch with 1, which
  // gives 0x21.
  EXPECT_EQ(result.pitchAndFamily, 0x21) << "family bits stay, the pitch is the font's";
  EXPECT_EQ(result.width, 7);
  EXPECT_EQ(result.quality, 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(result.faceName.data())), "DejaVu Sans Mono");
  EXPECT_EQ(result.faceName[30], 0) << "a new face clears the old bytes";

  // Qt writes a foundry in brackets after the family name; the description keeps the family alone,
  // without the blank before the bracket.
  const LogFont foundry = LogFontFromFont(QFont(QStringLiteral("Courier [Adobe]")), base);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(foundry.faceName.data())), "Courier");
  // "A Very Long Family Name Beyond" has 30 characters and the blank after it is the 31st, so the
  // cut falls right behind that blank.
  const LogFont longName = LogFontFromFont(
      QFont(QStringLiteral("A Very Long Family Name Beyond Thirty-One Bytes")), base);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(longName.faceName.data())),
            "A Very Long Family Name Beyond ")
      << "cut to 31 bytes and a terminator";
}

TEST(FontMapping, WindowSystemFontsAndMetrics) {
  QtWindowSystem ws;
  EXPECT_EQ(ws.createFont(LogFont{}), kSystemFont) << "an unset description";
  const FontHandle big = ws.createFont(Description(-24, 400, "DejaVu Sans", 2));
  const FontHandle small = ws.createFont(Description(-10, 400, "DejaVu Sans", 2));
  EXPECT_NE(big, kSystemFont);
  EXPECT_NE(big, small);
  const TextMetrics bigMetrics = ws.textMetrics(big);
  const TextMetrics smallMetrics = ws.textMetrics(small);
  EXPECT_GT(bigMetrics.height, smallMetrics.height);
  EXPECT_GT(bigMetrics.averageCharWidth, smallMetrics.averageCharWidth);
  const QFontMetrics system(QApplication::font());
  EXPECT_EQ(ws.textMetrics(kSystemFont).height, system.height());
  EXPECT_EQ(ws.textMetrics(kSystemFont).averageCharWidth, system.averageCharWidth());
  ws.destroyFont(big);
  EXPECT_EQ(ws.textMetrics(big).height, system.height()) << "a destroyed font is gone";
  // No expectation follows; the call only has to return.
  ws.destroyFont(kSystemFont);
}

// The app's lists pad their columns with spaces; without a chosen face they ask for a fixed pitch.
TEST(FontMapping, FixedPitchWithoutAFaceIsTheDesktopsMonospace) {
  const QFont system = QApplication::font();
  LogFont fixed;
  // Only the pitch is set. The empty face and the height of 0 leave the family and the size to be
  // filled in.
  fixed.pitchAndFamily = 1;
  const QFont font = FontFromLogFont(fixed, system);
  EXPECT_TRUE(font.fixedPitch());
  EXPECT_EQ(font.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family())
      << "the desktop's monospace family";
  const QFontMetricsF advances(font);
  // Narrow, wide, digit and blank are each held against 'M'. The floating-point metrics would also
  // show a difference of less than a pixel, which adds up along a padded line.
  for (const char c : {'i', 'W', '0', ' '}) {
    EXPECT_EQ(advances.horizontalAdvance(QLatin1Char(c)), advances.horizontalAdvance('M')) << c;
  }
  EXPECT_EQ(QFontInfo(font).pixelSize(), QFontInfo(system).pixelSize()) << "height 0";

  // Size and weight must still apply when the family comes from the desktop.
  LogFont boldLarge = fixed;
  boldLarge.height = -18;
  boldLarge.weight = 700;
  const QFont large = FontFromLogFont(boldLarge, system);
  EXPECT_TRUE(IsFixedPitch(large));
  EXPECT_EQ(large.pixelSize(), 18);
  EXPECT_EQ(large.weight(), QFont::Bold);

  LogFont variable;
  variable.pitchAndFamily = 2;
  EXPECT_EQ(FontFromLogFont(variable, system).family(), system.family())
      << "without a fixed pitch an empty face keeps the system family";
}

TEST(FontMapping, FixedPitchIsFlaggedOrMeasured) {
  struct Case {
    const char* family;
    bool fixed;
  };
  const Case cases[] = {
      {"DejaVu Sans Mono", true},
      {"Noto Sans Mono", true},  // monospace without the font configuration's flag
      {"DejaVu Sans", false},
      {"DejaVu Serif", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    QFont font{QString::fromLatin1(c.family)};
    font.setPixelSize(12);
    // Qt silently replaces a family that is missing, and the answer would then describe the
    // substitute. Asking for the matched family first turns that into a clear failure.
    ASSERT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family)) << "font not installed";
    EXPECT_EQ(IsFixedPitch(font), c.fixed);
  }
}

// A pane sets its list's horizontal extent to characters x averageCharWidth of the list font;
// with the default list font that must reach the end of every line, and not by a wide margin.
TEST(FontMapping, DefaultListFontExtentCoversItsLines) {
  testing_qt::RecordingEvents events;
  QtWindowSystem ws;
  const Handle main = ws.createMainWindow("Liste", {10, 10, 600, 400}, events);
  const Handle list = ws.createControl(main, ControlClass::ListBox, "", kControlBorder,
                                       {5, 5, 300, 200});
  // An unset description makes FontToCreate supply the left list's default, which must be a font
  // of its own and not the system font.
  const FontHandle font = ws.createFont(FontToCreate(kFontLeftList, LogFont{}));
  ASSERT_NE(font, kSystemFont);
  ws.setFont(list, font);
  // Taken from the widget after setFont, so the lines are measured in the font the list draws
  // with, while width comes from the metrics the window system reports.
  const QFontMetrics drawn(ws.widget(list)->font());
  const int width = ws.textMetrics(font).averageCharWidth;
  ASSERT_GT(width, 0);

  struct Case {
    const char* name;
    const char* line;
  };
  const Case cases[] = {
      {"upper-case name", "WINWORD6.EXE"},
      {"wide capitals", "MMMMMMMM WWW  [VERZEICHNIS]"},
      {"digits", "BERICHT7 TXT     1234567  12.03.25  14:07"},
      {"lower-case", "notiz    txt          12  01.01.80  00:00"},
      {"narrow letters", "iiiiiiii lll  |||"},
      {"umlauts", "GRÜN     BMP  ÄÖÜäöüß  3072"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString line = QString::fromUtf8(c.line);
    // Counted after the conversion from UTF-8, so an umlaut is one character and not two bytes.
    const int characters = static_cast<int>(line.size());
    const int advance = drawn.horizontalAdvance(line);
    // With a width of 8, the 12 characters of "WINWORD6.EXE" get an extent of 96: the line may be
    // at most 96 pixels long and must be longer than 12 * 7 = 84.
    EXPECT_LE(advance, characters * width) << "the end of the line cannot be scrolled to";
    EXPECT_GT(advance, characters * (width - 1)) << "a pixel too wide per character";
  }
  ws.destroyFont(font);
}

}  // namespace
}  // namespace fenrik
