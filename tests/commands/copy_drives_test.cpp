// Copy and move between two drives, the second on another file system: what a rename cannot
// do the copy does, and a move deletes a source only once its target is complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "commands/copy_move.h"
#include "commands/copy_test_support.h"
#include "util/dos_date.h"

namespace fenrik {
namespace {

class TwoDrivesTest : public CopyFixture {
 protected:
  TwoDrivesTest() : other_(tree_.Path("d")) {
    tree_.Dir("c/src");
    DriveTable table;
    table.roots[DriveIndex('C')] = tree_.Path("c");
    table.roots[DriveIndex('D')] = tree_.Path("d");
    drives_ = std::make_unique<HostFileSystem>(table, "", tree_.Path("c"));
    faulty_ = std::make_unique<FaultyFileSystem>(*drives_);
  }

  // Uses the two drives, with the faults the test set up (call it after those).
  void Start() {
    other_.Inject(*faulty_);
    UseFileSystem(*faulty_);
    tree_.Dir("d/dst");
  }

  OtherFileSystem other_;
  std::unique_ptr<HostFileSystem> drives_;
  std::unique_ptr<FaultyFileSystem> faulty_;
};

TEST_F(TwoDrivesTest, AMoveAcrossFileSystemsLeavesNoSourceBehind) {
  Start();
  BuildThreeLevels(tree_, "c/src/tree");
  tree_.Link("c/src/tree/link", "one/a.txt").File("c/src/file.txt", "f");
  tree_.Time("c/src/tree/link", 2024, 1, 2, 3, 4, 10);
  tree_.Time("c/src/file.txt", 2024, 1, 2, 3, 4, 6).Time("c/src/tree", 2024, 1, 2, 3, 4, 8);
  const TreeSnapshot before = SnapshotTree(tree_.Path("c/src"));
  Show("C:\\src", "D:\\dst", {"tree", "file.txt"});
  RunAction(kMoveAction);
  EXPECT_TRUE(ErrorBoxes().empty()) << ErrorBoxes().front();
  // The emptied directories went deepest first: a parent cannot go before its children, so a
  // wrong order would have been reported.
  EXPECT_TRUE(std::filesystem::is_empty(tree_.Path("c/src")));
  EXPECT_EQ(DescribeTreeChanges(before, SnapshotTree(tree_.Path("d/dst"))), "")
      << "the moved tree keeps contents, links and the dates of files and directories";
  EXPECT_TRUE(TemporaryLeftovers(tree_.root()).empty());
  EXPECT_TRUE(MarkedNames(0).empty());
  EXPECT_TRUE(Names(0).empty());
  EXPECT_EQ(Names(1).size(), 2u);
}

TEST_F(TwoDrivesTest, AcrossDrivesAnExistingTargetIsReplaced) {
  Start();
  tree_.File("c/src/a.txt", "new").File("d/dst/a.txt", "old");
  Params(1).askSame = 0;
  Show("C:\\src", "D:\\dst", {"a.txt"});
  RunAction(kMoveAction);
  EXPECT_EQ(Read("d/dst/a.txt"), "new");
  EXPECT_FALSE(Exists("c/src/a.txt"));
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(TwoDrivesTest, AFullDiskEndsWithAWriteFaultAndLeavesTheOldTargetWhole) {
  if (other_.mounted()) {
    // A tmpfs of 64 MiB: a source of 80 MiB cannot fit.
    tree_.File("c/src/big.dat", std::string(80 << 20, 'b'));
  } else {
    tree_.File("c/src/big.dat", std::string(1 << 20, 'b'));
    faulty_->FailCall(FsOperation::kCopyInto, 1, dos::kWriteFault);
  }
  Start();
  tree_.File("c/src/later.txt", "later").File("d/dst/big.dat", "the old version");
  Params(0).askSame = 0;
  Show("C:\\src", "D:\\dst", {"big.dat", "later.txt"});
  RunAction(kCopyAction);
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{ErrorText("C:\\src\\big.dat", "Schreibfehler")});
  EXPECT_EQ(Read("d/dst/big.dat"), "the old version");
  EXPECT_FALSE(Exists("d/dst/later.txt"));
  EXPECT_TRUE(TemporaryLeftovers(tree_.root()).empty());
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"big.dat", "later.txt"}))
      << "Cancel leaves the file and the rest of the marked entries marked";

  // A move that fails the same way keeps its source.
  faulty_->ClearFaults();
  if (!other_.mounted()) faulty_->FailCall(FsOperation::kCopyInto, 1, dos::kWriteFault);
  other_.Inject(*faulty_);
  MarkNames(0, {"big.dat"});
  Params(1).askSame = 0;
  RunAction(kMoveAction);
  EXPECT_EQ(Read("d/dst/big.dat"), "the old version");
  EXPECT_EQ(ReadWholeFile(tree_.Path("c/src/big.dat")).size(),
            other_.mounted() ? std::size_t{80 << 20} : std::size_t{1 << 20});
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"big.dat"}) << "marked after the reload";
}

TEST_F(TwoDrivesTest, ASourceThatCannotBeDeletedIsKeptBesideItsCompleteCopy) {
  // A read-only file system or a directory that takes no deletions: the copy is whole, the
  // source stays, and the report says which of the two went wrong.
  faulty_->FailFrom(FsOperation::kDeleteIfUnchanged, 1, dos::kAccessDenied);
  Start();
  tree_.File("c/src/a.txt", "a").File("c/src/b.txt", "b");
  Show("C:\\src", "D:\\dst", {"a.txt", "b.txt"});
  RunAction(kMoveAction);
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{ErrorText(
                              "C:\\src\\a.txt", "Kopiert, aber die Quelle lässt sich nicht löschen")});
  EXPECT_EQ(Read("c/src/a.txt"), "a");
  EXPECT_EQ(Read("d/dst/a.txt"), "a");
  EXPECT_FALSE(Exists("d/dst/b.txt"));
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(TwoDrivesTest, ASourceChangedDuringItsCopyStaysWithWhatItHoldsNow) {
  // While its bytes are copied, the source is saved over (an editor writes a new file and
  // renames it over the old one) or written into: the move keeps it and says so.
  const struct {
    const char* name;
    void (*change)(TreeBuilder& tree);
    const char* now;  // what the source holds afterwards
  } rows[] = {
      {"saved over by a rename",
       [](TreeBuilder& tree) {
         tree.File("c/src/.a.txt.swp", "new version");
         std::filesystem::rename(tree.Path("c/src/.a.txt.swp"), tree.Path("c/src/a.txt"));
       },
       "new version"},
      {"written into",
       [](TreeBuilder& tree) {
         std::ofstream(tree.Path("c/src/a.txt"), std::ios::app) << " and more";
       },
       "old and more"},
  };
  Start();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(tree_.Path("d/dst"));
    tree_.Dir("d/dst").File("c/src/a.txt", "old").File("c/src/b.txt", "b");
    faulty_->SetCopyIntoHook([&](std::string_view source) {
      if (source == "C:\\src\\a.txt") row.change(tree_);
    });
    const std::size_t boxes = windows_.messageBoxes().size();
    Show("C:\\src", "D:\\dst", {"a.txt", "b.txt"});
    RunAction(kMoveAction);
    faulty_->SetCopyIntoHook(nullptr);
    EXPECT_EQ(ErrorBoxes(boxes),
              std::vector<std::string>{ErrorText(
                  "C:\\src\\a.txt", "Wurde während des Verschiebens geändert und bleibt erhalten")});
    EXPECT_EQ(Read("c/src/a.txt"), row.now);
    EXPECT_EQ(Read("d/dst/a.txt"), "old") << "the copy holds what was copied";
    EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_TRUE(TemporaryLeftovers(tree_.root()).empty());
  }
  // Unchanged, the same move takes the source away.
  std::filesystem::remove_all(tree_.Path("d/dst"));
  tree_.Dir("d/dst");
  Show("C:\\src", "D:\\dst", {"a.txt", "b.txt"});
  RunAction(kMoveAction);
  EXPECT_FALSE(Exists("c/src/a.txt"));
  EXPECT_EQ(Read("d/dst/b.txt"), "b");
}

TEST_F(TwoDrivesTest, ADiskThatFillsInsideATreeStopsTheCopyWithCompleteFilesOnly) {
  // The files of a walked directory are copied on threads while the walk goes on: the first
  // failure is told once, the walk stops, what got there is whole.
  const int files = 40;
  for (int i = 0; i < files; ++i) {
    tree_.File("c/src/tree/f" + std::to_string(100 + i) + ".dat",
               std::string(other_.mounted() ? 2 << 20 : 1000, static_cast<char>('a' + i % 26)));
  }
  tree_.File("c/src/zz.txt", "later");
  faulty_->SetConcurrentCopies(true);
  if (!other_.mounted()) faulty_->FailFrom(FsOperation::kCopyWholeFile, 12, dos::kWriteFault);
  Start();
  Show("C:\\src", "D:\\dst", {"tree", "zz.txt"});
  RunAction(kCopyAction);
  ASSERT_EQ(ErrorBoxes().size(), 1u) << "one report, Cancel ends the copy";
  EXPECT_NE(ErrorBoxes()[0].find("Schreibfehler"), std::string::npos) << ErrorBoxes()[0];
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"tree", "zz.txt"}))
      << "the marked directory is not complete, the file after it is left";
  EXPECT_FALSE(Exists("d/dst/zz.txt"));
  int copied = 0;
  for (const auto& entry : std::filesystem::directory_iterator(tree_.Path("d/dst/tree"))) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(ReadWholeFile(entry.path().string()), Read("c/src/tree/" + name))
        << name << " is not whole";
    ++copied;
  }
  EXPECT_GT(copied, 0);
  EXPECT_LT(copied, files);
  EXPECT_TRUE(TemporaryLeftovers(tree_.root()).empty());
}

}  // namespace
}  // namespace fenrik
