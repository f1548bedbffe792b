// Settings sections of Fenrik.INI: read leniently, written with every other line kept, the
// file replaced in one step and never overwritten when it cannot be read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/host/ini_settings.h"
#include "platform/ini_text.h"
#include "support/common_temp_dir.h"

namespace fenrik {
namespace {

// The section is found as "[fenster]" although "Fenster" is asked for, so the case of a header
// does not matter. The comment line and "kaputt", which has no '=', give no entry, and the blanks
// and the CR around 12 are trimmed. Links=99 stands under the next header and must not replace the
// 12.
TEST(IniText, ReadsOneSectionLeniently) {
  const std::string text =
      "[Laufwerke]\nC=/\n[fenster]\n ; Kommentar\nLinks = 12 \r\nkaputt\nOben=-3\n[Andere]\nLinks=99\n";
  EXPECT_EQ(ReadIniSection(text, "Fenster"),
            (IniValues{{"Links", "12"}, {"Oben", "-3"}}));
  EXPECT_TRUE(ReadIniSection(text, "Fehlt").empty());
  EXPECT_TRUE(ReadIniSection("", "Fenster").empty());
  // A byte order mark (an editor's UTF-8 file) before the first header.
  EXPECT_EQ(ReadIniSection("\xEF\xBB\xBF[Fenster]\nLinks=7\n", "Fenster"),
            (IniValues{{"Links", "7"}}));
}

// A key that is already there keeps its line but takes the spelling of the new values: OBEN=1
// becomes Oben=6. Keys that are missing follow in the order of the values, and new lines end as
// the text's own lines do.
TEST(IniText, SettingValuesKeepsEverythingElse) {
  const IniValues values{{"Links", "5"}, {"Oben", "6"}};
  const struct {
    const char* label;
    const char* before;
    const char* after;
  } kRows[] = {
      {"empty file", "", "[Fenster]\nLinks=5\nOben=6\n"},
      {"section appended", "[Laufwerke]\nC=/\n", "[Laufwerke]\nC=/\n[Fenster]\nLinks=5\nOben=6\n"},
      {"keys replaced in place, unknown key and comment kept",
       "[Fenster]\n; mein Fenster\nOBEN=1\nFarbe=blau\nLinks=2\n\n[Laufwerke]\nC=/\n",
       "[Fenster]\n; mein Fenster\nOben=6\nFarbe=blau\nLinks=5\n\n[Laufwerke]\nC=/\n"},
      {"missing key added at the section's end, before its blank line",
       "[Fenster]\nLinks=2\n\n[Laufwerke]\nC=/\n",
       "[Fenster]\nLinks=5\nOben=6\n\n[Laufwerke]\nC=/\n"},
      {"doubled key written once", "[Fenster]\nLinks=1\nLinks=2\nOben=3\n",
       "[Fenster]\nLinks=5\nOben=6\n"},
      {"CR LF kept", "[Laufwerke]\r\nC=/\r\n", "[Laufwerke]\r\nC=/\r\n[Fenster]\r\nLinks=5\r\nOben=6\r\n"},
      {"the section behind a byte order mark set in place, the mark kept",
       "\xEF\xBB\xBF[Fenster]\nLinks=1\nOben=2\n", "\xEF\xBB\xBF[Fenster]\nLinks=5\nOben=6\n"},
  };
  for (const auto& row : kRows) {
    EXPECT_EQ(SetIniValues(row.before, "Fenster", values), row.after) << row.label;
  }
}

// A key that is missing, or stands only in another section, leaves the switch on. Of two lines for
// one key the later decides: 0 followed by ja is on.
TEST(IniSwitchTest, ASwitchIsOnUnlessItsLastLineSaysOff) {
  const struct {
    const char* text;
    bool on;
  } cases[] = {
      {"", true},
      {"[Optionen]\nAktualisieren=1\n", true},
      {"[Optionen]\nAktualisieren=0\n", false},
      {"[optionen]\r\n aktualisieren = AUS \r\n", false},
      {"[Optionen]\nAktualisieren=nein\n", false},
      {"[Optionen]\nAktualisieren=0\nAktualisieren=ja\n", true},
      {"[Fenster]\nAktualisieren=0\n", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IniSwitchOn(ReadIniSection(c.text, "Optionen"), "Aktualisieren"), c.on) << c.text;
  }
}

TEST(IniSettingsStore, WritesThroughOneReplacementAndLeavesAnUnreadableFileAlone) {
  TempDir temp;
  IniSettingsStore store(temp.Path("Fenrik.INI"));
  EXPECT_TRUE(store.ReadSection("Fenster").empty()) << "no file";
  ASSERT_TRUE(store.WriteValues("Fenster", {{"Breite", "640"}}));
  EXPECT_EQ(temp.ReadFile("Fenrik.INI"), "[Fenster]\nBreite=640\n");
  // The file changes behind the store's back and loses [Fenster]. The next write must start from
  // what is on disk now, or [Laufwerke] and [Papierkorb] would be lost.
  temp.WriteFile("Fenrik.INI", "[Laufwerke]\nC=/\n[Papierkorb]\nx=1\n");
  struct stat before {};
  ASSERT_EQ(stat(temp.Path("Fenrik.INI").c_str(), &before), 0);
  ASSERT_TRUE(store.WriteValues("Fenster", {{"Breite", "800"}}));
  EXPECT_EQ(temp.ReadFile("Fenrik.INI"), "[Laufwerke]\nC=/\n[Papierkorb]\nx=1\n[Fenster]\nBreite=800\n");
  struct stat after {};
  ASSERT_EQ(stat(temp.Path("Fenrik.INI").c_str(), &after), 0);
  // A file renamed over the old one brings its own inode, while writing into the old file would
  // keep st_ino.
  EXPECT_NE(before.st_ino, after.st_ino) << "replaced, not rewritten in place";
  EXPECT_EQ(store.ReadSection("fenster"), (IniValues{{"Breite", "800"}}));

  // A file its owner made read-only stays as it is.
  ASSERT_EQ(chmod(temp.Path("Fenrik.INI").c_str(), 0444), 0);
  // A rename needs write permission on the directory only, so mode 0444 would not stop a
  // replacement by itself; the store has to refuse.
  EXPECT_FALSE(store.WriteValues("Fenster", {{"Breite", "1024"}}));
  EXPECT_EQ(temp.ReadFile("Fenrik.INI"), "[Laufwerke]\nC=/\n[Papierkorb]\nx=1\n[Fenster]\nBreite=800\n");

  // A FIFO under the name cannot be read: it stays, nothing is written.
  IniSettingsStore fifo(temp.Path("Fifo.INI"));
  ASSERT_EQ(mkfifo(temp.Path("Fifo.INI").c_str(), 0600), 0);
  // A plain open of a FIFO for reading waits for a writer, and there is none here: the call must
  // fail without blocking.
  EXPECT_FALSE(fifo.WriteValues("Fenster", {{"Breite", "800"}}));
  struct stat kind {};
  // lstat looks at the name without opening it, so the check cannot block on the FIFO.
  ASSERT_EQ(lstat(temp.Path("Fifo.INI").c_str(), &kind), 0);
  EXPECT_TRUE(S_ISFIFO(kind.st_mode));
}

}  // namespace
}  // namespace fenrik

