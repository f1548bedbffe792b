// "Überspringen" and "Alle überspringen" in the walks of delete, set attributes and touch:
// a failed entry stays as it is and marked while the walk goes on, and after "Alle
// überspringen" no further failure of the walk is reported.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "commands/copy_test_support.h"
#include "support/faulty_file_system.h"

namespace fenrik {
namespace {

class SkipFailuresTest : public CommandFixture {
 protected:
  SkipFailuresTest() { UseFileSystem(faulty_); }
  FaultyFileSystem faulty_{*host_};
};

TEST_F(SkipFailuresTest, AFailedEntryIsPassedByAndTheWalkGoesOn) {
  constexpr int kSetReadOnly = 109;
  // a.txt and b.txt fail, c.txt does not; done tells whether the command reached c.txt.
  const struct {
    const char* name;
    std::uint8_t action;
    void (*prepare)(ScriptedWindowSystem& windows, FaultyFileSystem& faulty, TreeBuilder& tree);
    bool (*done)(const TreeBuilder& tree);
  } commands[] = {
      {"Lösche", 14,
       [](ScriptedWindowSystem& windows, FaultyFileSystem& faulty, TreeBuilder&) {
         windows.queueDialog("Ask", {DialogAction::Ok()});  // "Markierte Dateien löschen?"
         // Each failed entry: the delete tried first, then the one after the look.
         for (int call = 1; call <= 4; ++call) {
           faulty.FailCall(FsOperation::kDeleteFile, call, dos::kAccessDenied);
         }
       },
       [](const TreeBuilder& tree) { return !std::filesystem::exists(tree.Path("c.txt")); }},
      {"Attribute Setzen", 6,
       [](ScriptedWindowSystem& windows, FaultyFileSystem& faulty, TreeBuilder&) {
         windows.queueDialog("SetAttr", {DialogAction::Click(kSetReadOnly), DialogAction::Ok()});
         faulty.FailCall(FsOperation::kSetAttributes, 1, dos::kAccessDenied);
         faulty.FailCall(FsOperation::kSetAttributes, 2, dos::kAccessDenied);
       },
       [](const TreeBuilder& tree) {
         struct stat info;
         return stat(tree.Path("c.txt").c_str(), &info) == 0 && (info.st_mode & 0222) == 0;
       }},
      {"Touch", 8,
       [](ScriptedWindowSystem&, FaultyFileSystem&, TreeBuilder& tree) {
         tree.Mode("a.txt", 0444).Mode("b.txt", 0444);
       },
       [](const TreeBuilder& tree) {
         struct stat info;
         return stat(tree.Path("c.txt").c_str(), &info) == 0 &&
                info.st_mtime > 1000000000 + 3600 * 24 * 365;  // not 2001 any more
       }},
  };
  const struct {
    const char* name;
    std::vector<MessageResult> answers;
    std::size_t reports;
    bool reachesTheEnd;
  } answers[] = {
      {"Überspringen twice", {MessageResult::Skip, MessageResult::Skip}, 2, true},
      {"Alle überspringen at the first", {MessageResult::SkipAll}, 1, true},
      {"Überspringen, then Abbrechen", {MessageResult::Skip, MessageResult::Cancel}, 2, false},
      {"Abbrechen at the first", {MessageResult::Cancel}, 1, false},
  };
  for (const auto& command : commands) {
    for (const auto& row : answers) {
      SCOPED_TRACE(std::string(command.name) + ", " + row.name);
      for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        std::filesystem::remove(tree_.Path(name));
        tree_.File(name, name).Time(name, 2001, 1, 1);
      }
      faulty_.ClearFaults();
      command.prepare(windows_, faulty_, tree_);
      for (const MessageResult answer : row.answers) windows_.queueMessageBoxAnswer(answer);
      const std::size_t boxes = windows_.messageBoxes().size();
      Load(0, "C:\\");
      MarkNames(0, {"a.txt", "b.txt", "c.txt"});
      RunAction(command.action);
      const std::vector<MessageBoxRecord>& shown = windows_.messageBoxes();
      ASSERT_EQ(shown.size() - boxes, row.reports);
      EXPECT_EQ(shown[boxes].buttons, MessageButtons::RetrySkipCancel);
      EXPECT_NE(shown[boxes].text.find("a.txt"), std::string::npos) << shown[boxes].text;
      EXPECT_EQ(command.done(tree_), row.reachesTheEnd);
      std::vector<std::string> marked{"a.txt", "b.txt"};
      if (!row.reachesTheEnd) marked.push_back("c.txt");
      EXPECT_EQ(MarkedNames(0), marked) << "what failed keeps its mark";
      EXPECT_TRUE(std::filesystem::exists(tree_.Path("a.txt")));
      EXPECT_TRUE(std::filesystem::exists(tree_.Path("b.txt")));
      for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        if (std::filesystem::exists(tree_.Path(name))) tree_.Mode(name, 0644);
      }
    }
  }
}

// One "Alle überspringen" stands for the whole walk, also when it was given for a directory
// that cannot be read: the files whose delete fails after it go by without a report.
TEST_F(SkipFailuresTest, AnUnreadableDirectorysAnswerForAllPassesLaterFailedFiles) {
  tree_.File("d/inside.txt", "i").File("e.txt", "e").File("f.txt", "f");
  faulty_.SetFindFirstHook([this](std::string_view pattern) {
    if (pattern == "C:\\d\\*.*") faulty_.FailCall(FsOperation::kFindFirst, 1, dos::kAccessDenied);
  });
  faulty_.FailFrom(FsOperation::kDeleteFile, 1, dos::kAccessDenied);
  windows_.queueDialog("Ask", {DialogAction::Ok()});
  windows_.queueMessageBoxAnswer(MessageResult::SkipAll);
  Load(0, "C:\\");
  MarkNames(0, {"d", "e.txt", "f.txt"});
  RunAction(14);
  std::vector<std::string> asked;
  for (const MessageBoxRecord& box : windows_.messageBoxes()) {
    if (box.buttons == MessageButtons::RetrySkipCancel) asked.push_back(box.text);
  }
  ASSERT_EQ(asked.size(), 1u) << "the answer for all was asked again";
  EXPECT_NE(asked[0].find("C:\\d"), std::string::npos) << asked[0];
  for (const char* name : {"d/inside.txt", "e.txt", "f.txt"}) {
    EXPECT_TRUE(std::filesystem::exists(tree_.Path(name))) << name;
  }
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"d", "e.txt", "f.txt"}));
}

// A file passed by inside a marked tree, by Überspringen or Alle überspringen, for delete and
// move (renamed on one file system; copied on the threads across file systems): the
// directories that hold it are left without a further question, the marked tree keeps its
// mark, and a directory beside them that the walk emptied is still removed.
class PassedInTreeTest : public CopyFixture {
 protected:
  PassedInTreeTest() : other_(tree_.Path("d")) {
    tree_.File("c/src/top/sub/bad.txt", "b").Dir("c/src/top/empty").Dir("c/dst").Dir("d/dst");
    DriveTable table;
    table.roots[DriveIndex('C')] = tree_.Path("c");
    table.roots[DriveIndex('D')] = tree_.Path("d");
    drives_ = std::make_unique<HostFileSystem>(table, "", tree_.Path("c"));
    faulty_ = std::make_unique<FaultyFileSystem>(*drives_);
  }
  OtherFileSystem other_;
  std::unique_ptr<HostFileSystem> drives_;
  std::unique_ptr<FaultyFileSystem> faulty_;
};

TEST_F(PassedInTreeTest, TheDirectoriesHoldingWhatWasPassedByAreLeftWithoutAQuestion) {
  enum class Kind { kDelete, kMoveOne, kMoveAcross };
  const struct {
    const char* name;
    Kind kind;
  } commands[] = {
      {"Lösche", Kind::kDelete},
      {"Verschiebe on one file system", Kind::kMoveOne},
      {"Verschiebe across file systems, on the copy threads", Kind::kMoveAcross},
  };
  for (const auto& command : commands) {
    for (const MessageResult answer : {MessageResult::Skip, MessageResult::SkipAll}) {
      SCOPED_TRACE(std::string(command.name) +
                   (answer == MessageResult::Skip ? ", Überspringen" : ", Alle überspringen"));
      std::filesystem::remove_all(tree_.Path("c/src"));
      tree_.File("c/src/top/sub/bad.txt", "b").Dir("c/src/top/empty");
      for (const char* drive : {"c/dst", "d/dst"}) {
        std::filesystem::remove_all(tree_.Path(std::string(drive) + "/top"));
      }
      faulty_->ClearFaults();
      faulty_->SetConcurrentCopies(command.kind == Kind::kMoveAcross);
      switch (command.kind) {
        case Kind::kDelete: faulty_->FailFrom(FsOperation::kDeleteFile, 1, dos::kAccessDenied); break;
        case Kind::kMoveOne: faulty_->FailFrom(FsOperation::kRename, 1, dos::kAccessDenied); break;
        case Kind::kMoveAcross:
          faulty_->FailFrom(FsOperation::kCopyWholeFile, 1, dos::kWriteFault);
          other_.Inject(*faulty_);
          break;
      }
      UseFileSystem(*faulty_);
      Params(1).keepDate = 0;  // the move walks the tree instead of renaming it whole
      Show("C:\\src", command.kind == Kind::kMoveAcross ? "D:\\dst" : "C:\\dst", {"top"});
      const std::size_t first = windows_.messageBoxes().size();
      windows_.queueMessageBoxAnswer(answer);
      if (command.kind == Kind::kDelete) {
        windows_.queueDialog("Ask", {DialogAction::Ok()});
        RunAction(14);
      } else {
        RunAction(kMoveAction);
      }
      const std::vector<std::string> errors = ErrorBoxes(first);
      ASSERT_EQ(errors.size(), 1u) << "after the skip: " << errors.back();
      EXPECT_NE(errors[0].find("bad.txt"), std::string::npos) << errors[0];
      EXPECT_EQ(windows_.messageBoxes()[first].buttons, MessageButtons::RetrySkipCancel);
      EXPECT_TRUE(Exists("c/src/top/sub/bad.txt"));
      EXPECT_FALSE(Exists("c/src/top/empty")) << "the emptied directory beside it stayed";
      EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"top"}) << "the tree is not done";
    }
  }
}

// A move across file systems cannot take a FIFO: reported without a retry and passed by. The
// directories that hold it are not removed (no question about them), the rest of the tree
// goes, a directory the walk emptied beside them too, and the marked tree keeps its mark.
TEST_F(PassedInTreeTest, AMoveAcrossFileSystemsLeavesTheDirectoriesHoldingAFifo) {
  tree_.Fifo("c/src/top/sub/pipe").File("c/src/top/a.txt", "a").File("c/src/top/sub/b.txt", "b");
  std::filesystem::remove(tree_.Path("c/src/top/sub/bad.txt"));
  other_.Inject(*faulty_);
  UseFileSystem(*faulty_);
  Params(1).keepDate = 0;
  Show("C:\\src", "D:\\dst", {"top"});
  const std::size_t first = windows_.messageBoxes().size();
  RunAction(kMoveAction);
  EXPECT_EQ(ErrorBoxes(first),
            std::vector<std::string>{ErrorText("C:\\src\\top\\sub\\pipe", "Zugriff verweigert")});
  EXPECT_EQ(windows_.messageBoxes()[first].buttons, MessageButtons::Ok) << "no retry to offer";
  EXPECT_TRUE(std::filesystem::is_fifo(tree_.Path("c/src/top/sub/pipe")));
  EXPECT_FALSE(Exists("d/dst/top/sub/pipe"));
  EXPECT_EQ(Read("d/dst/top/a.txt"), "a");
  EXPECT_EQ(Read("d/dst/top/sub/b.txt"), "b");
  EXPECT_FALSE(Exists("c/src/top/a.txt"));
  EXPECT_FALSE(Exists("c/src/top/sub/b.txt"));
  EXPECT_FALSE(Exists("c/src/top/empty")) << "the emptied directory beside it stayed";
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"top"}) << "the tree is not done";
}

}  // namespace
}  // namespace fenrik
