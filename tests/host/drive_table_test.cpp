/*
 * Checks how the INI text with the sections [Laufwerke] and [Laufwerksnamen] becomes a table of
 * drive roots and volume labels, and how changed labels go back into that text. The writer takes
 * the old text along with the table, because everything outside the label sections has to come out
 * again. Most write tests therefore parse, write and parse again, and expect the same table. The
 * last test covers the label forms on their own.
 */
#include "platform/drive_table.h"

#include <gtest/gtest.h>

#include <string>

namespace fenrik {
namespace {

// Section names and drive letters match in any case and with blanks around them. A line counts
// only within its section, so C=/not/a/drive under [windows] leaves C at "/". A line with two
// letters or without "=" sets nothing.
TEST(DriveTable, ParsesDrivesAndLabels) {
  const DriveTable table = ParseDriveTable(
      "\xEF\xBB\xBF; Fenrik drives\r\n"
      "[windows]\r\n"
      "Device=lp,raw,usb\r\n"
      "C=/not/a/drive\r\n"
      "[ Laufwerke ]\r\n"
      "c = /\r\n"
      "D=/mnt//daten/\r\n"
      "E=relative/path\r\n"
      "FF=/two/letters\r\n"
      "# a comment\r\n"
      "G\r\n"
      "d=/mnt/later\r\n"
      "[LAUFWERKSNAMEN]\r\n"
      "C=DATEN.123\r\n"
      "D=  ARCHIV  \r\n"
      "E=ABCDEFGHIJKL\r\n");
  EXPECT_EQ(table.roots[DriveIndex('C')], "/");
  EXPECT_EQ(table.roots[DriveIndex('D')], "/mnt/later") << "a later line replaces an earlier";
  EXPECT_EQ(table.roots[DriveIndex('E')], "") << "roots are absolute";
  EXPECT_EQ(table.roots[DriveIndex('F')], "");
  EXPECT_EQ(table.roots[DriveIndex('G')], "");
  EXPECT_EQ(table.labels[DriveIndex('C')], "DATEN.123");
  EXPECT_EQ(table.labels[DriveIndex('D')], "ARCHIV");
  EXPECT_EQ(table.labels[DriveIndex('E')], "ABCDEFGH.IJK");
  // Parsed separately because the later d= line above hides this value; index 3 is D, counted from
  // A = 0.
  EXPECT_EQ(ParseDriveTable("[Laufwerke]\nD=/mnt//daten/\n").roots[3], "/mnt/daten");
}

// All label sections merge into one at the place of the first, in drive order. An empty label
// writes no line, so D=AUCH disappears with the second section.
TEST(DriveTable, WritingLabelsKeepsEverythingElse) {
  const std::string text =
      "; mine\r\n[windows]\r\nDevice=lp\r\n[Laufwerksnamen]\r\nC=ALT\r\n"
      "; dropped with its section\r\n[Laufwerke]\r\nC=/\r\n[laufwerksnamen]\r\nD=AUCH\r\n";
  DriveTable table = ParseDriveTable(text);
  table.labels[DriveIndex('C')] = "NEU";
  table.labels[DriveIndex('D')] = "";
  table.labels[DriveIndex('Z')] = "Z.1";
  const std::string written = WriteDriveLabels(text, table);
  EXPECT_EQ(written,
            "; mine\r\n[windows]\r\nDevice=lp\r\n[Laufwerksnamen]\r\nC=NEU\r\nZ=Z.1\r\n"
            "[Laufwerke]\r\nC=/\r\n");
  EXPECT_EQ(ParseDriveTable(written), table);

  // The copy still has its root for C; without labels no section is added, but the unfinished last
  // line gets its line end.
  DriveTable none = table;
  none.labels = {};
  EXPECT_EQ(WriteDriveLabels("[Laufwerke]\nC=/", none), "[Laufwerke]\nC=/\n");
  none.labels[0] = "A";
  EXPECT_EQ(WriteDriveLabels("", none), "[Laufwerksnamen]\nA=A\n");
}

TEST(DriveTable, WrittenLabelsReadBackAsTheyWereRead) {
  // Inputs the reader takes in a way a writer can miss: each must read back unchanged.
  using namespace std::string_view_literals;
  // Views with the sv suffix keep their full length; a plain C string would end at the first NUL
  // of the last text.
  const std::string_view texts[] = {
      // A byte order mark before the first section, then the section once more: the later
      // line wins (found by fuzzing).
      "\xEF\xBB\xBF[Laufwerksnamen]\nD=\xEF\n[Laufwerksnamen]\nD="sv,
      "\xEF\xBB\xBF[Laufwerksnamen]\r\nC=ALT\r\n[Laufwerke]\r\nC=/\r\n"sv,
      "[Laufwerksnamen]\nD=ERST\n[windows]\nD=nicht\n[ laufwerksnamen ]\nD=\n"sv,
      "  [Laufwerksnamen]  \nE=  X.Y  \n; [Laufwerke]\nF=/\n"sv,
      // Carriage returns at line ends of a file without CR LF (found by fuzzing): a second
      // write must not end every line with CR LF.
      "[\r\r\rd\n\0\0\0s\r\r\r\r\r\xff\r\r"sv,
  };
  for (const std::string_view text : texts) {
    SCOPED_TRACE(std::string(text));
    const DriveTable table = ParseDriveTable(text);
    const std::string written = WriteDriveLabels(text, table);
    EXPECT_EQ(ParseDriveTable(written), table) << written;
    // Compared with the first result and not with the input, since merging sections may rightly
    // change the input once.
    EXPECT_EQ(WriteDriveLabels(written, table), written) << "written again unchanged";
    EXPECT_EQ(written.rfind("\xEF\xBB\xBF", 0) == 0,
              text.rfind("\xEF\xBB\xBF", 0) == 0)
        << "the mark stays where it was";
  }
}

TEST(VolumeLabel, FcbAndDotForms) {
  struct Row {
    const char* typed;
    const char32_t* fcb;
    const char* dot;
  };
  // The FCB form is always 11 characters, 8 for the name and 3 for the extension, padded with
  // blanks and counted in characters, not UTF-8 bytes. In "A.B.C" both B and C land at position 8,
  // so C overwrites B.
  const Row rows[] = {
      {"DATEN.123", U"DATEN   123", "DATEN.123"},
      {"ARCHIV", U"ARCHIV     ", "ARCHIV"},
      {"ABCDEFGHIJKL", U"ABCDEFGHIJK", "ABCDEFGH.IJK"},  // the 12th character is dropped
      {"klein.Gr", U"klein   Gr ", "klein.Gr"},         // case stays
      {"MY DISK", U"MY DISK    ", "MY DISK"},
      {".ABC", U"        ABC", ".ABC"},
      {"A.B.C", U"A       C  ", "A.C"},                 // a second '.' moves to 8 again
      {"", U"           ", ""},
      {"   ", U"           ", ""},
      {"Gr\xC3\xBC\xC3\x9F" "e", U"Gr\u00FC\u00DFe      ", "Gr\xC3\xBC\xC3\x9F" "e"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(LabelFcbForm(row.typed), row.fcb) << row.typed;
    EXPECT_EQ(NormalizeVolumeLabel(row.typed), row.dot) << row.typed;
  }
  // A label is stored as one line of the file, so a line feed kept in it would split the entry.
  EXPECT_EQ(NormalizeVolumeLabel("A\nB\tC"), "ABC") << "control characters cannot be stored";
}

}  // namespace
}  // namespace fenrik
