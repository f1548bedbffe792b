// Where an entry goes in the trash and what its info file says, decided without a disk.
#include "platform/host/trash_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace fenrik {
namespace {

// onHome, top and shared go into the TrashSituation that ChooseTrash decides from; directory,
// relativeTo and fallback are what has to come out, and what only labels a failure.
struct ChoiceCase {
  const char* what;
  bool onHome;
  const char* top;
  SharedTrash shared;
  const char* directory;
  const char* relativeTo;
  const char* fallback;  // "" when there is none
};

// A fallback exists in just one row, the usable .Trash off the home file system: the first choice
// is .Trash/1000 inside it and .Trash-1000 stands by. Where .Trash is a link, not sticky, a file
// or absent, .Trash-1000 is already the first choice, so nothing is left to fall back to.
TEST(TrashRulesTest, TheTrashDirectoryFollowsTheFileSystemAndTheSharedTrashsState) {
  const ChoiceCase cases[] = {
      {"home file system", true, "/media/stick", SharedTrash::kUsable,
       "/home/anna/.local/share/Trash", "", ""},
      {"shared sticky .Trash", false, "/media/stick", SharedTrash::kUsable,
       "/media/stick/.Trash/1000", "/media/stick", "/media/stick/.Trash-1000"},
      {".Trash is a link", false, "/media/stick", SharedTrash::kLink, "/media/stick/.Trash-1000",
       "/media/stick", ""},
      {".Trash not sticky", false, "/media/stick", SharedTrash::kNotSticky,
       "/media/stick/.Trash-1000", "/media/stick", ""},
      {".Trash is a file", false, "/media/stick", SharedTrash::kNotDirectory,
       "/media/stick/.Trash-1000", "/media/stick", ""},
      {"no .Trash", false, "/media/stick", SharedTrash::kAbsent, "/media/stick/.Trash-1000",
       "/media/stick", ""},
      {"top directory is /", false, "/", SharedTrash::kAbsent, "/.Trash-1000", "/", ""},
  };
  for (const ChoiceCase& c : cases) {
    // The last value, 1000, is the number that ends both .Trash/1000 and .Trash-1000.
    TrashSituation situation{"/home/anna/.local/share/Trash", c.onHome, c.top, c.shared, 1000};
    const TrashChoice choice = ChooseTrash(situation);
    EXPECT_EQ(choice.directory, c.directory) << c.what;
    EXPECT_EQ(choice.relativeTo, c.relativeTo) << c.what;
    // FallbackTrash gets the choice just made and answers with an empty directory when there is no
    // second place to try.
    EXPECT_EQ(FallbackTrash(situation, choice).directory, c.fallback) << c.what;
  }
}

struct InfoCase {
  const char* what;
  const char* relativeTo;
  const char* hostPath;
  const char* pathLine;
};

// Escaping goes byte by byte, so ü (C3 BC) becomes %C3%BC, while the slashes stay. A place below
// relativeTo loses that prefix and its slash; /media/sticky/x only shares letters with
// /media/stick, not a whole component, and stays absolute.
TEST(TrashRulesTest, TheInfoFileNamesTheOriginalPlaceEscapedAndTheLocalDeletionDate) {
  const InfoCase cases[] = {
      {"home: absolute", "", "/home/anna/Bericht.txt", "Path=/home/anna/Bericht.txt"},
      {"blank, umlaut, percent", "", "/home/anna/Grüße 100%.txt",
       "Path=/home/anna/Gr%C3%BC%C3%9Fe%20100%25.txt"},
      {"newline, hash, question mark, reserved", "", "/tmp/a\nb#?&=+;,[]",
       "Path=/tmp/a%0Ab%23%3F%26%3D%2B%3B%2C%5B%5D"},
      {"not UTF-8", "", "/tmp/\xff\x01", "Path=/tmp/%FF%01"},
      {"kept as they are", "", "/tmp/A-z_0.9~", "Path=/tmp/A-z_0.9~"},
      {"top directory: relative", "/media/stick", "/media/stick/Fotos/Bild 1.jpg",
       "Path=Fotos/Bild%201.jpg"},
      {"top directory /", "/", "/srv/x", "Path=srv/x"},
      {"not below the top directory", "/media/stick", "/media/sticky/x", "Path=/media/sticky/x"},
  };
  // Month, day, hour, minute and second have one digit each, so the expected text also checks that
  // they are padded to two.
  const TrashDate date{2027, 1, 3, 9, 5, 7};
  for (const InfoCase& c : cases) {
    const TrashChoice choice{"/t", c.relativeTo, false};
    EXPECT_EQ(TrashInfoText(TrashInfoPath(choice, c.hostPath), date),
              std::string("[Trash Info]\n") + c.pathLine + "\nDeletionDate=2027-01-03T09:05:07\n")
        << c.what;
  }
}

TEST(TrashRulesTest, NamesInTheTrashAreNumberedAndCutToFitTheInfoSuffix) {
  // The second argument counts the attempts from 0: the first has no suffix, and attempt n gets n
  // + 1, so that 1 gives .2 and 9 gives .10.
  EXPECT_EQ(TrashEntryName("a.txt", 0), "a.txt");
  EXPECT_EQ(TrashEntryName("a.txt", 1), "a.txt.2");
  EXPECT_EQ(TrashEntryName("a.txt", 9), "a.txt.10");
  // 255 bytes with ".trashinfo" at most; a two-byte character is never split.
  const std::string longName = std::string(243, 'x') + "\xc3\xa4\xc3\xa4";  // 247 bytes
  // The suffix .trashinfo takes 10 of the 255 bytes, which leaves 245 for the name. Of the 247
  // bytes here the last ä goes as a whole, and 243 + 2 fits exactly.
  const std::string first = TrashEntryName(longName, 0);
  EXPECT_EQ(first, std::string(243, 'x') + "\xc3\xa4");
  EXPECT_LE(first.size() + 10, 255u);
  // The number has to fit into the 245 bytes as well: .3 takes two, so 243 are left and both
  // two-byte characters go.
  const std::string third = TrashEntryName(longName, 2);
  EXPECT_EQ(third, std::string(243, 'x') + ".3");
  // The blank in the name is written as %20, since plain blanks separate the three fields of the
  // line.
  EXPECT_EQ(DirectorySizesLine(4096, 1767430000, "Alte Fotos"), "4096 1767430000 Alte%20Fotos\n");
}

}  // namespace
}  // namespace fenrik
