// Copy and move where the target is the source under another name: a second drive letter on the
// same host directory, a symbolic link on the way to the other pane's directory, a hard link.
// Whatever leads there, a directory never goes into itself and no file loses its bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "commands/copy_move.h"
#include "commands/copy_test_support.h"

namespace fenrik {
namespace {

class CopyAliasTest : public CopyFixture {
 protected:
  // C: is the test's directory, D: the directory d inside it (so C:\d and D:\ are one).
  CopyAliasTest() {
    tree_.Dir("d");
    DriveTable table;
    table.roots[DriveIndex('C')] = tree_.root();
    table.roots[DriveIndex('D')] = tree_.Path("d");
    drives_ = std::make_unique<HostFileSystem>(table, "", tree_.root());
    UseFileSystem(*drives_);
  }

  // The error boxes of the commands themselves ("Fenrik Fehlermeldung"), from first on.
  std::vector<std::string> CommandErrors(std::size_t first = 0) const {
    std::vector<std::string> texts;
    const std::vector<MessageBoxRecord>& boxes = windows_.messageBoxes();
    for (std::size_t i = first; i < boxes.size(); ++i) {
      if (boxes[i].caption == "Fenrik Fehlermeldung") texts.push_back(boxes[i].text);
    }
    return texts;
  }

  std::unique_ptr<HostFileSystem> drives_;
};

TEST_F(CopyAliasTest, ADirectoryIsNeverCopiedOrMovedIntoItself) {
  // C:\d\src\dir holds a subdirectory; the other pane reaches a place inside it, or dir itself,
  // by another way each time.
  ASSERT_EQ(symlink("src/dir", tree_.Path("d/todir").c_str()), 0);
  ASSERT_EQ(symlink("src", tree_.Path("d/tosrc").c_str()), 0);
  const struct {
    const char* name;
    const char* target;  // the other pane's directory
    bool onto;           // the target is dir itself, not a place inside it
  } rows[] = {
      {"into its own subdirectory", "C:\\d\\src\\dir\\sub", false},
      {"into it through a link", "C:\\d\\todir\\sub", false},
      {"into it on another drive letter", "D:\\src\\dir\\sub", false},
      {"onto itself on another drive letter", "D:\\src", true},
      {"onto itself through a link", "C:\\d\\tosrc", true},
  };
  for (const std::uint8_t action : {kCopyAction, kMoveAction}) {
    const bool move = action == kMoveAction;
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (move ? ", move" : ", copy"));
      tree_.File("d/src/dir/a.txt", "a").File("d/src/dir/sub/b.txt", "b");
      tree_.File("d/src/after.txt", "after").Time("d/src/after.txt", 2020, 1, 2, 3, 4, 6);
      const TreeSnapshot before = SnapshotTree(tree_.Path("d/src"));
      const std::size_t boxes = windows_.messageBoxes().size();
      Show("C:\\d\\src", row.target, {"dir", "after.txt"});
      RunAction(action);
      const std::vector<std::string> errors = CommandErrors(boxes);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0],
                std::string("Das Verzeichnis\r\n\r\nC:\\d\\src\\dir\r\n\r\nkann nicht ") +
                    (row.onto ? "auf" : "in") + " sich selbst " +
                    (move ? "verschoben" : "kopiert") + " werden.");
      EXPECT_TRUE(ErrorBoxes(boxes).empty()) << ErrorBoxes(boxes).front();
      // The refused directory is as it was; the file after it went its way (onto itself: it
      // stays untouched).
      TreeSnapshot expected = before;
      const TreeSnapshot after = SnapshotTree(tree_.Path("d/src"));
      if (!row.onto) {
        expected["dir/sub/after.txt"] = before.at("after.txt");
        expected["dir/sub"].modified = after.at("dir/sub").modified;
        if (move) expected.erase("after.txt");
      }
      EXPECT_EQ(DescribeTreeChanges(expected, after), "");
      EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"dir"})
          << "the refused directory stays marked, the walk went on";
      std::filesystem::remove_all(tree_.Path("d/src"));
    }
  }
}

TEST_F(CopyAliasTest, AFileOntoItselfUnderAnotherNameIsLeftAsItIs) {
  // Both panes show one directory by two ways: nothing is asked, copied or lost, whether the
  // rules would ask or replace without asking.
  ASSERT_EQ(symlink("src", tree_.Path("d/tosrc").c_str()), 0);
  const auto asked = [this] {
    return std::count_if(windows_.dialogs().begin(), windows_.dialogs().end(),
                         [](const DialogRecord& dialog) { return dialog.name == "AskAll"; });
  };
  for (const int ask : {1, 0}) {
    for (const char* other : {"D:\\src", "C:\\d\\tosrc"}) {
      for (const std::uint8_t action : {kCopyAction, kMoveAction}) {
        SCOPED_TRACE(std::string(other) + (action == kMoveAction ? ", move" : ", copy") +
                     (ask != 0 ? ", asking" : ", replacing"));
        Params(0).askSame = Params(1).askSame = static_cast<std::uint8_t>(ask);
        tree_.File("d/src/a.txt", "precious").Time("d/src/a.txt", 2020, 1, 2, 3, 4, 6);
        const TreeSnapshot before = SnapshotTree(tree_.Path("d/src"));
        const auto questions = asked();
        const std::size_t boxes = windows_.messageBoxes().size();
        Show("C:\\d\\src", other, {"a.txt"});
        RunAction(action);
        EXPECT_EQ(DescribeTreeChanges(before, SnapshotTree(tree_.Path("d/src"))), "");
        EXPECT_EQ(asked(), questions) << "nothing to ask";
        EXPECT_EQ(windows_.messageBoxes().size(), boxes);
      }
    }
  }
}

TEST_F(CopyAliasTest, AMoveAcrossTwoDriveLettersOnOneFileSystemRenamesOverTheTarget) {
  tree_.File("d/src/a.txt", "new").File("d/dst/a.txt", "old");
  struct stat info;
  ASSERT_EQ(stat(tree_.Path("d/src/a.txt").c_str(), &info), 0);
  const ino_t inode = info.st_ino;
  Params(1).askSame = 0;
  Show("C:\\d\\src", "D:\\dst", {"a.txt"});
  RunAction(kMoveAction);
  EXPECT_TRUE(ErrorBoxes().empty()) << ErrorBoxes().front();
  EXPECT_FALSE(Exists("d/src/a.txt"));
  EXPECT_EQ(Read("d/dst/a.txt"), "new");
  ASSERT_EQ(stat(tree_.Path("d/dst/a.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_ino, inode) << "renamed, not copied";
}

}  // namespace
}  // namespace fenrik
