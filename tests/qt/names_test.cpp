// Names that are no plain text, in the real path field and the real name prompt: bytes that are
// not UTF-8 (a name from an older Latin-1 disk) and control characters survive the widgets,
// so the program enters such a directory and a name accepted as offered stays as it is.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "commands/action_table.h"
#include "config/config_codec.h"
#include "platform/host/host_file_system.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_system.h"
#include "qt/qt_program.h"
#include "qt/qt_test_support.h"
#include "support/common_temp_dir.h"
#include "support/common_tree.h"
#include "support/fixed_system_info.h"

namespace fenrik {
namespace {

using testing_qt::WhenModalShown;

// Puts names with awkward bytes on a temporary drive and follows them through the text
// conversions, the path field and the name prompt, comparing bytes at the end. The byte E9 would
// open a three-byte sequence in UTF-8, but no continuation byte follows it, so this name is
// invalid there. The same constant builds the tree and the expectations. LineOf turns a name into
// the list line that the tests select.
const std::string kLatin1 = "caf\xE9";

class NamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each odd directory gets exactly one file, which the test that enters them relies on when it
    // expects a single entry.
    temp_.WriteFile(kLatin1 + "/drinnen.txt", "1");
    temp_.WriteFile("zwei\nzeilen/unten.txt", "2");
    temp_.WriteFile("brief " + kLatin1 + ".txt", "3");
    ConfigFile record;
    record.banks.slots[0].bank.emplace();
    record.banks.slots[0].name = "Bank";
    record.panes[0].path = "C:\\";
    record.panes[1].path = "C:\\";
    temp_.WriteFile("Fenrik.CFG", EncodeConfigFile(record));
    files_ = std::make_unique<HostFileSystem>(temp_.AsDrive('C'), "", temp_.path());
    program_ = testing_qt::StartedProgram(windows_, *files_, system_);
  }

  int LineOf(const std::string& name) {
    const PaneState& pane = program_->panes.panes[0];
    for (std::size_t line = 0; line < pane.entries.size(); ++line) {
      // The comparison is byte for byte, so a name altered while the directory was read is not
      // found.
      if (pane.entries[line].name == name) return static_cast<int>(line);
    }
    ADD_FAILURE() << "no entry " << name;
    return -1;
  }

  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const DirEntry& entry : program_->panes.panes[0].entries) names.push_back(entry.name);
    return names;
  }

  TempDir temp_;
  std::unique_ptr<HostFileSystem> files_;
  QtWindowSystem windows_;
  FixedSystemInfo system_;
  std::unique_ptr<Program> program_;
};

TEST_F(NamesTest, TheTextConversionsKeepEveryByte) {
  // The samples include a character outside the 16-bit range, bytes that never occur in UTF-8, a
  // sequence cut short, an encoded surrogate and control characters.
  for (const std::string& text :
       {std::string("plain"), std::string("Umlaut \xC3\xA4 und \xF0\x9F\x98\x80"), kLatin1,
        std::string("\xFF\xFE\x80 alone"), std::string("cut \xE2\x82"), std::string("\xED\xA0\x80"),
        std::string("zwei\nzeilen\t\x01\x7F")}) {
    EXPECT_EQ(ToUtf8(ToQString(text)), text);
  }
  EXPECT_EQ(CodePointCount(ToQString(kLatin1)), 4u) << "a byte that is no UTF-8 is one character";
  // Seven characters are cut to four: c, a, f and the lone byte, which must come back unchanged.
  EXPECT_EQ(CutToChars(ToQString(kLatin1 + "xyz"), 4), kLatin1);
}

// The viewer marks a search hit by characters; Qt measures in UTF-16 units.
TEST(Utf16OffsetTest, CountsACharacterOfTwoUnitsOnceAndAByteStandInOnce) {
  struct Case {
    std::string text;
    std::size_t chars;
    qsizetype units;
  };
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair
  for (const Case& c : {Case{"abc", 2, 2}, Case{emoji + "ab", 1, 2}, Case{emoji + "ab", 2, 3},
                        Case{"a" + emoji + emoji + "b", 3, 5}, Case{"M\xFC" "ll", 2, 2},
                        Case{"\xFC\xFC" + emoji, 2, 2}, Case{"ab", 7, 2}, Case{"", 1, 0}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utf16Offset(ToQString(c.text), c.chars), c.units);
  }
}

TEST_F(NamesTest, ADirectoryWhoseNameIsNoTextOrHoldsANewlineIsEntered) {
  for (const std::string& directory : {kLatin1, std::string("zwei\nzeilen")}) {
    SCOPED_TRACE(directory);
    ReloadPane(program_->panes, 0);  // back at the root
    windows_.setCurrentLine(program_->panes.panes[0].list, LineOf(directory));
    ReloadPane(program_->panes, 0, Reload::IntoSelected);
    EXPECT_EQ(GetPathText(program_->panes, 0), "C:\\" + directory);
    EXPECT_EQ(Names().size(), 1u);
    // The field is set back to the root so that the reload at the start of the next round lists it
    // again.
    SetPathText(program_->panes, 0, "C:\\");
  }
}

TEST_F(NamesTest, ANameAcceptedAsOfferedIsNotRenamed) {
  const std::string name = "brief " + kLatin1 + ".txt";
  const PaneState& pane = program_->panes.panes[0];
  // The line is marked through the window system and not by a click, so the counters are recounted
  // before the action runs.
  windows_.setLineSelected(pane.list, LineOf(name), true);
  UpdateStatus(program_->panes, 0, 0, 0, Recount::Yes);
  WhenModalShown([](QWidget* prompt) { QTest::keyClick(prompt, Qt::Key_Return); });
  RunAction(program_->commandContext, 13);  // Neuer Name
  // The file still answers to its original bytes; a name changed on its way through the prompt
  // would have moved it.
  EXPECT_EQ(ReadWholeFile(temp_.Path(name)), "3");
}

}  // namespace
}  // namespace fenrik
