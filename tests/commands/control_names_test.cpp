// Names holding control characters, every byte from 0x01 to 0x1F and DEL, through the commands
// a user runs on them: each is one list line, is copied, renamed and deleted exactly, and the
// messages and the progress window show it escaped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "panes/progress_window.h"

namespace fenrik {
namespace {

constexpr int kPromptField = 101;

// "c" + the byte + "x", for every control byte.
std::vector<std::string> ControlNames() {
  std::vector<std::string> names;
  for (int byte = 1; byte <= 0x20; ++byte) {
    names.push_back("c" + std::string(1, static_cast<char>(byte == 0x20 ? 0x7F : byte)) + "x");
  }
  return names;
}

bool HoldsControl(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

class ControlNamesTest : public CommandFixture {
 protected:
  ControlNamesTest() {
    for (const std::string& name : ControlNames()) tree_.File("Q/" + name, name);
    tree_.File("Q/zwei\nzeilen/innen\ttab.txt", "innen").Dir("Z");
  }
  std::vector<std::string> OnDisk(const std::string& directory) const {
    std::vector<std::string> names;
    for (const auto& [path, node] : SnapshotTree(tree_.Path(directory))) names.push_back(path);
    return names;
  }
  std::vector<std::string> AllNames() {
    std::vector<std::string> names = ControlNames();
    names.push_back("zwei\nzeilen");
    return names;
  }
};

TEST_F(ControlNamesTest, EachNameIsOneEscapedLineAndIsCopiedAndDeletedExactly) {
  Load(0, "C:\\Q");
  Load(1, "C:\\Z");
  ASSERT_EQ(Lines(0).size(), AllNames().size());
  for (const std::string& line : Lines(0)) EXPECT_FALSE(HoldsControl(line)) << line;

  SetActive(0);
  MarkNames(0, AllNames());
  RunAction(11);  // Kopiere
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(OnDisk("Z"), OnDisk("Q"));
  for (const std::string& name : ControlNames()) {
    EXPECT_EQ(ReadWholeFile(tree_.Path("Z/" + name)), name);
  }

  SetActive(1);
  MarkNames(1, AllNames());
  windows_.queueDialog("Ask", {DialogAction::Ok()});
  RunAction(14);  // Lösche
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(OnDisk("Z").empty());
  EXPECT_EQ(OnDisk("Q").size(), AllNames().size() + 1) << "the source is untouched";
}

TEST_F(ControlNamesTest, ARenameOffersTheNameAsItIsAndTakesTheTypedOneExactly) {
  Load(0, "C:\\Q");
  SetActive(0);
  MarkNames(0, {"zwei\nzeilen", std::string("c\x1Bx")});
  // The directory comes first.
  windows_.queueDialog("Input",
                       {DialogAction::Type(kPromptField, "drei\nzeilen\t"), DialogAction::Ok()});
  windows_.queueDialog("Input",
                       {DialogAction::Type(kPromptField, "c\x1B[31mx"), DialogAction::Ok()});
  RunAction(13);  // Neuer Name
  std::vector<std::string> offered;
  for (const DialogRecord& record : windows_.dialogs()) {
    if (record.name == "Input") offered.push_back(record.opened.text(kPromptField));
  }
  EXPECT_EQ(offered, (std::vector<std::string>{"zwei\nzeilen", "c\x1Bx"}));
  EXPECT_EQ(ReadWholeFile(tree_.Path("Q/c\x1B[31mx")), "c\x1Bx");
  EXPECT_EQ(ReadWholeFile(tree_.Path("Q/drei\nzeilen\t/innen\ttab.txt")), "innen");
}

TEST_F(ControlNamesTest, MessagesAndTheProgressWindowShowTheNameEscaped) {
  tree_.File("R/brief\n.txt", "alt").File("Z/brief\n.txt", "neu");
  Load(0, "C:\\R");
  Load(1, "C:\\Z");
  SetActive(0);
  MarkNames(0, {"brief\n.txt"});
  windows_.queueDialog("AskAll", {DialogAction::Cancel()});  // the same name in the target
  RunAction(11);
  const DialogRecord* asked = windows_.lastDialog("AskAll");
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->opened.text(101), "brief\\n.txt");
  const DialogRecord* progress = windows_.lastDialog("BusyInfo");
  if (progress != nullptr) {  // a short walk may end before its window opens
    EXPECT_EQ(progress->last.text(kProgressName), "Datei: brief\\n.txt");
  }
  EXPECT_EQ(ReadWholeFile(tree_.Path("Z/brief\n.txt")), "neu");
}

}  // namespace
}  // namespace fenrik
