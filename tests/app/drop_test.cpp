// Drag and drop through the main window's events: what a drag from a list offers, and that a
// drop copies or moves with the rules of the copy or move set, or refuses with a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/window_events.h"
#include "commands/action_table.h"
#include "commands/drag_drop.h"
#include "program_fixture.h"
#include "util/file_uri.h"

namespace fenrik {
namespace {

// Names a shell or a URI could take apart: a blank, a newline, a '%', bytes that are no UTF-8.
const std::string kOdd = "zwei Wörter\n50%.txt";
const std::string kRaw = "roh\xFF\xFE.bin";

class DropTest : public ProgramTest {
 protected:
  void SetUp() override {
    temp_.WriteFile("SRC/a.txt", "neu");
    temp_.WriteFile("SRC/" + kOdd, "odd");
    temp_.WriteFile("SRC/" + kRaw, "raw");
    temp_.WriteFile("SRC/c.txt", "c");
    temp_.WriteFile("SRC/TREE/x.txt", "x");
    temp_.WriteFile("DST/a.txt", "alt");
    temp_.WriteFile("ANDERS/b.txt", "b");
  }

  // Starts with the left pane on C:\SRC and the right one on C:\DST.
  void StartOnBoth() {
    Start();
    Show(0, "C:\\SRC");
    Show(1, "C:\\DST");
  }

  void Show(int pane, const std::string& path) {
    windows_.typeInto(controls().pathFields[pane], path);
    windows_.leaveField(controls().pathFields[pane]);
  }

  Handle List(int pane) { return controls().lists[pane]; }

  bool Lists(int pane, const std::string& name) {
    for (const DirEntry& entry : program().panes.panes[static_cast<std::size_t>(pane)].entries) {
      if (entry.name == name && !entry.removed) return true;
    }
    return false;
  }

  // The line of the entry named exactly name.
  int Line(int pane, const std::string& name) {
    const PaneState& state = program().panes.panes[static_cast<std::size_t>(pane)];
    for (std::size_t i = 0; i < state.entries.size(); ++i) {
      if (state.entries[i].name == name) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no entry " << name;
    return -1;
  }

  std::string Uris(const std::vector<std::string>& relative) {
    std::vector<std::string> paths;
    for (const std::string& path : relative) paths.push_back(temp_.Path(path));
    return UriListOf(paths);
  }

  std::vector<std::string> MarkedNames(int pane) {
    std::vector<std::string> names;
    for (const int line : windows_.selectedLines(List(pane))) {
      names.push_back(program().panes.panes[static_cast<std::size_t>(pane)]
                          .entries[static_cast<std::size_t>(line)].name);
    }
    return names;
  }

  CopyParamSet& Set(int set) { return program().commands.copyParams.sets[set]; }

  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : windows_.messageBoxes()) texts.push_back(box.text);
    return texts;
  }
};

TEST_F(DropTest, ADragOffersTheEntriesWhoseNamesComeBackExactly) {
  StartOnBoth();
  windows_.selectLines(List(0), {Line(0, "a.txt"), Line(0, kOdd), Line(0, kRaw)});
  const std::string marked = Uris({"SRC/a.txt", "SRC/" + kOdd, "SRC/" + kRaw});
  std::vector<std::string> uris;
  for (const ListedUri& uri : ParseUriList(windows_.dragFrom(List(0), Line(0, kOdd)))) {
    uris.push_back(uri.path);
  }
  std::vector<std::string> expected;
  for (const ListedUri& uri : ParseUriList(marked)) expected.push_back(uri.path);
  std::sort(uris.begin(), uris.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(uris, expected) << "a drag on a marked line offers every marked entry";
  EXPECT_EQ(windows_.dragFrom(List(0), Line(0, "TREE")), Uris({"SRC/TREE"}))
      << "a drag on an unmarked line offers that entry";
  EXPECT_EQ(windows_.selectedLines(List(0)).size(), 3u) << "the marks stay";
  EXPECT_EQ(windows_.dragFrom(List(0), -1), "");

  // Dropped on the other list, the names arrive byte for byte; a.txt is asked about.
  windows_.queueDialog("AskAll", {DialogAction::Ok()});
  windows_.dropOn(List(1), windows_.dragFrom(List(0), Line(0, kOdd)), List(0));
  EXPECT_EQ(temp_.ReadFile("DST/a.txt"), "neu");
  EXPECT_EQ(temp_.ReadFile("DST/" + kOdd), "odd");
  EXPECT_EQ(temp_.ReadFile("DST/" + kRaw), "raw");
  EXPECT_EQ(temp_.ReadFile("SRC/" + kOdd), "odd") << "a copy";
  EXPECT_TRUE(Lists(1, kOdd)) << "the target pane was read again";
  EXPECT_EQ(program().panes.activePane, 1);
}

// The copy set for a plain drop, the move set with Shift, from another program or the other
// list alike: the same question, the same rule, the same progress window as the commands.
TEST_F(DropTest, ADropCopiesOrMovesWithTheRulesOfItsSet) {
  const struct {
    const char* name;
    bool fromOtherList;
    bool shift;
    bool moveSetSkips;  // the move set skips same names, else it replaces them
    bool answerJa;      // to the copy set's overwrite question
    const char* target;  // DST/a.txt afterwards
  } rows[] = {
      {"copy from outside, Ja", false, false, true, true, "neu"},
      {"copy from outside, Nein", false, false, true, false, "alt"},
      {"copy from the other list, Ja", true, false, true, true, "neu"},
      {"move with Shift, the move set skips", false, true, true, false, "alt"},
      {"move from the other list, the move set replaces", true, true, false, false, "neu"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(temp_.Path("DST"));
    temp_.WriteFile("DST/a.txt", "alt");
    temp_.WriteFile("SRC/a.txt", "neu");
    temp_.WriteFile("SRC/c.txt", "c");
    temp_.WriteFile("SRC/TREE/x.txt", "x");
    StartOnBoth();
    Set(1).askSame = 0;
    Set(1).skipSame = row.moveSetSkips ? 1 : 0;
    if (!row.shift) {
      windows_.queueDialog("AskAll", {row.answerJa ? DialogAction::Ok() : DialogAction::Cancel()});
    }
    const std::size_t dialogs = windows_.dialogs().size();
    windows_.dropOn(List(1), Uris({"SRC/a.txt", "SRC/c.txt", "SRC/TREE"}),
                    row.fromOtherList ? List(0) : kNoHandle, {.shift = row.shift});
    int questions = 0;
    bool progress = false;
    for (std::size_t i = dialogs; i < windows_.dialogs().size(); ++i) {
      questions += windows_.dialogs()[i].name == "AskAll" ? 1 : 0;
      progress = progress || windows_.dialogs()[i].name == "BusyInfo";
    }
    EXPECT_EQ(questions, row.shift ? 0 : 1) << "only the copy set asks";
    EXPECT_TRUE(progress) << "the walk's progress window";
    EXPECT_EQ(temp_.ReadFile("DST/a.txt"), row.target);
    EXPECT_EQ(temp_.Exists("SRC/a.txt"), !row.shift || row.moveSetSkips);
    EXPECT_EQ(temp_.ReadFile("DST/c.txt"), "c");
    EXPECT_EQ(temp_.ReadFile("DST/TREE/x.txt"), "x");
    EXPECT_EQ(temp_.Exists("SRC/c.txt"), !row.shift) << "moved with Shift";
    EXPECT_EQ(temp_.Exists("SRC/TREE"), !row.shift);
    EXPECT_TRUE(Lists(1, "c.txt")) << "the target pane was read again";
    EXPECT_EQ(Lists(0, "c.txt"), !row.shift) << "the source pane too after a move";
    EXPECT_TRUE(BoxTexts().empty());
    windows_.closeMainWindow();
  }
}

// A move keeps the marks of what stays: the drag does not take them away.
TEST_F(DropTest, AMoveFromTheOtherListKeepsTheMarksOfWhatStays) {
  StartOnBoth();
  Set(1).askSame = 0;
  Set(1).skipSame = 1;
  windows_.selectLines(List(0), {Line(0, "a.txt"), Line(0, "c.txt"), Line(0, "TREE")});
  const std::string offered = windows_.dragFrom(List(0), Line(0, "c.txt"));
  windows_.dropOn(List(1), offered, List(0), {.shift = true});
  EXPECT_FALSE(temp_.Exists("SRC/c.txt"));
  EXPECT_EQ(temp_.ReadFile("DST/a.txt"), "alt") << "skipped by the move set";
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"a.txt"});
  EXPECT_FALSE(temp_.Exists("SRC/TREE")) << "moved whole, with the marked entries";
}

TEST_F(DropTest, AListsOwnEntriesDroppedOnItDoNothing) {
  StartOnBoth();
  windows_.selectLines(List(0), {Line(0, "a.txt")});
  const std::size_t dialogs = windows_.dialogs().size();
  windows_.dropOn(List(0), windows_.dragFrom(List(0), Line(0, "a.txt")), List(0));
  // From another program, entries of the pane's own directory land on themselves: nothing.
  windows_.dropOn(List(0), Uris({"SRC/a.txt"}), kNoHandle);
  windows_.dropOn(List(0), Uris({"SRC/a.txt"}), kNoHandle, {.shift = true});
  EXPECT_EQ(temp_.ReadFile("SRC/a.txt"), "neu");
  for (std::size_t i = dialogs; i < windows_.dialogs().size(); ++i) {
    EXPECT_NE(windows_.dialogs()[i].name, "AskAll") << "nothing was asked";
  }
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(windows_.selectedLines(List(0)), std::vector<int>{Line(0, "a.txt")});
}

// Another program may name the pane's own entries by another way: a doubled or a trailing
// slash, a linked parent. A file or a link is left as it is, untouched and without a word;
// only a directory onto itself is refused, as the copy refuses it.
TEST_F(DropTest, OwnEntriesByAnotherSpellingAreLeftAsTheyAre) {
  std::filesystem::create_symlink("SRC", temp_.Path("LSRC"));
  std::filesystem::create_symlink("a.txt", temp_.Path("SRC/flink"));
  const struct {
    std::string path;
    bool refused;
  } rows[] = {
      {temp_.Path("SRC") + "//a.txt", false}, {temp_.Path("SRC/a.txt") + "/", false},
      {temp_.Path("LSRC/a.txt"), false},      {temp_.Path("LSRC/flink"), false},
      {temp_.Path("SRC/TREE") + "/", false},  {temp_.Path("LSRC/TREE"), true},
  };
  for (const bool shift : {false, true}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(row.path + (shift ? " with Shift" : ""));
      StartOnBoth();
      const std::size_t boxes = BoxTexts().size();
      const std::size_t dialogs = windows_.dialogs().size();
      windows_.dropOn(List(0), UriListOf({row.path}), kNoHandle, {.shift = shift});
      EXPECT_EQ(temp_.ReadFile("SRC/a.txt"), "neu");
      EXPECT_TRUE(std::filesystem::is_symlink(temp_.Path("SRC/flink")));
      EXPECT_EQ(temp_.ReadFile("SRC/TREE/x.txt"), "x");
      for (std::size_t i = dialogs; i < windows_.dialogs().size(); ++i) {
        EXPECT_NE(windows_.dialogs()[i].name, "AskAll") << "nothing was asked";
      }
      const std::vector<std::string> texts = BoxTexts();
      EXPECT_EQ(texts.size(), boxes + (row.refused ? 1 : 0)) << texts.back();
      if (row.refused && texts.size() > boxes) {
        EXPECT_NE(texts.back().find("Das Verzeichnis"), std::string::npos) << texts.back();
      }
      windows_.closeMainWindow();
    }
  }
}

// A drop that comes while a command's walk runs (its progress window lets events through) is
// refused: a second walk would work on the lists under the first.
TEST_F(DropTest, NoDropIsTakenWhileACommandWalks) {
  StartOnBoth();
  windows_.selectLines(List(0), {Line(0, "c.txt"), Line(0, "TREE")});
  bool taken = true;
  windows_.atPump(1, [&] {
    taken = program().events->takesDrop(List(1));
    windows_.dropOn(List(1), Uris({"ANDERS/b.txt"}), kNoHandle);
  });
  RunAction(program().commandContext, 11);  // Kopiere
  EXPECT_FALSE(taken);
  EXPECT_TRUE(temp_.Exists("DST/c.txt")) << "the command itself ran";
  EXPECT_FALSE(temp_.Exists("DST/b.txt"));
  EXPECT_TRUE(program().events->takesDrop(List(1))) << "taken again once the walk is over";
}

TEST_F(DropTest, RemoteURIsAreRefusedAndNothingIsCopied) {
  StartOnBoth();
  windows_.dropOn(List(1), UriListOf({temp_.Path("SRC/c.txt"), temp_.Path("ANDERS/b.txt")}) +
                               "smb://server/share/x.txt\r\n");
  EXPECT_FALSE(temp_.Exists("DST/b.txt")) << "not even the local files";
  EXPECT_FALSE(temp_.Exists("DST/c.txt"));
  ASSERT_EQ(windows_.messageBoxes().size(), 1u);
  EXPECT_EQ(windows_.messageBoxes()[0].caption, "Fenrik Fehlermeldung");
  EXPECT_EQ(windows_.messageBoxes()[0].icon, MessageIcon::Stop);
  EXPECT_NE(windows_.messageBoxes()[0].text.find("smb://server/share/x.txt"), std::string::npos);
}

TEST_F(DropTest, ADirectoryDroppedIntoItselfIsRefusedAsTheCopyRefusesIt) {
  StartOnBoth();
  Show(1, "C:\\SRC\\TREE");
  windows_.dropOn(List(1), Uris({"SRC"}), kNoHandle);
  EXPECT_FALSE(temp_.Exists("SRC/TREE/SRC"));
  ASSERT_EQ(windows_.messageBoxes().size(), 1u);
  EXPECT_NE(windows_.messageBoxes()[0].text.find("kann nicht in sich selbst kopiert werden"),
            std::string::npos)
      << windows_.messageBoxes()[0].text;
}

TEST_F(DropTest, FilesFromSeveralDirectoriesAllArrive) {
  StartOnBoth();
  windows_.dropOn(List(1), Uris({"SRC/c.txt", "ANDERS/b.txt", "SRC/" + kRaw}), kNoHandle,
                  {.shift = true});
  EXPECT_EQ(temp_.ReadFile("DST/b.txt"), "b");
  EXPECT_EQ(temp_.ReadFile("DST/" + kRaw), "raw");
  EXPECT_FALSE(temp_.Exists("ANDERS/b.txt"));
  EXPECT_FALSE(temp_.Exists("SRC/" + kRaw));
}

// A dropped link is copied or moved as the link it is, as Kopiere does with a marked one:
// never followed into the file or the tree it leads to, dangling or not.
TEST_F(DropTest, LinksArriveAsLinks) {
  std::filesystem::create_symlink("a.txt", temp_.Path("SRC/flink"));
  std::filesystem::create_symlink("TREE", temp_.Path("SRC/dlink"));
  std::filesystem::create_symlink("nirgends", temp_.Path("SRC/dangling"));
  for (bool shift : {false, true}) {
    SCOPED_TRACE(shift);
    std::filesystem::remove_all(temp_.Path("DST"));
    temp_.MakeDirectory("DST");
    StartOnBoth();
    windows_.dropOn(List(1), Uris({"SRC/flink", "SRC/dlink", "SRC/dangling"}), kNoHandle,
                    {.shift = shift});
    for (const std::string name : {"flink", "dlink", "dangling"}) {
      EXPECT_TRUE(std::filesystem::is_symlink(temp_.Path("DST/" + name))) << name;
      EXPECT_EQ(std::filesystem::is_symlink(temp_.Path("SRC/" + name)), !shift) << name;
    }
    EXPECT_EQ(std::filesystem::read_symlink(temp_.Path("DST/dlink")), "TREE");
    EXPECT_FALSE(temp_.Exists("DST/TREE")) << "the tree was not copied";
    EXPECT_EQ(temp_.ReadFile("SRC/TREE/x.txt"), "x") << "nor moved away";
    EXPECT_EQ(temp_.ReadFile("SRC/a.txt"), "neu");
    EXPECT_TRUE(BoxTexts().empty());
    windows_.closeMainWindow();
  }
}


// A pane whose directory another program removed before the pane saw it: the drop is refused
// once, naming that directory, before anything is touched; the sources stay where they are.
TEST_F(DropTest, ADropOnAPaneWhoseDirectoryIsGoneIsRefused) {
  for (const bool shift : {false, true}) {
    SCOPED_TRACE(shift ? "move" : "copy");
    temp_.MakeDirectory("DST");
    StartOnBoth();
    std::filesystem::remove_all(temp_.Path("DST"));
    const std::size_t boxes = BoxTexts().size();
    windows_.dropOn(List(1), Uris({"SRC/c.txt", "SRC/TREE"}), kNoHandle, {.shift = shift});
    EXPECT_FALSE(temp_.Exists("DST"));
    EXPECT_EQ(temp_.ReadFile("SRC/c.txt"), "c");
    EXPECT_EQ(temp_.ReadFile("SRC/TREE/x.txt"), "x");
    const std::vector<std::string> texts = BoxTexts();
    ASSERT_EQ(texts.size(), boxes + 1) << texts.back();
    EXPECT_NE(texts.back().find("C:\\DST"), std::string::npos) << texts.back();
    EXPECT_EQ(texts.back().find("C:\\SRC"), std::string::npos) << texts.back();
    EXPECT_NE(texts.back().find(shift ? "nichts verschoben" : "nichts kopiert"),
              std::string::npos)
        << texts.back();
    windows_.closeMainWindow();
  }
}


// A path typed into the pane's field but not yet taken (the field still has the keyboard)
// names no directory the list shows: a drop on the list goes where the list shows, and the
// field shows that directory again.
TEST_F(DropTest, ADropGoesWhereTheListShowsNotToAPathTypedButNotTaken) {
  StartOnBoth();
  windows_.typeInto(controls().pathFields[1], "C:\\ANDERS");
  windows_.dropOn(List(1), Uris({"SRC/c.txt"}), kNoHandle);
  EXPECT_EQ(temp_.ReadFile("DST/c.txt"), "c");
  EXPECT_FALSE(temp_.Exists("ANDERS/c.txt"));
  EXPECT_EQ(PathText(1), "C:\\DST");
  EXPECT_TRUE(Lists(1, "c.txt"));
  EXPECT_TRUE(Lists(1, "a.txt"));
}

}  // namespace
}  // namespace fenrik
