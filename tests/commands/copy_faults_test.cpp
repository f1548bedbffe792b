// Every file-system call of a copy and of a move fails in turn. A small tree goes onto a
// target that holds older versions of some of its files; the n-th call of the command fails
// with the code that call would naturally give, the user answers Cancel, and then:
// - every source file is as it was, or (a move) gone with its target complete;
// - every old target file holds its old bytes or the source's, every new one is complete;
// - no temporary file is left anywhere;
// - a failure in the walk stopped it there: the failed entry and all later ones are marked,
//   and so is the marked directory it lies in.
// "Lösche" and "Attribute Setzen" go through the same sweep below.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>

#include "commands/copy_move.h"
#include "commands/copy_test_support.h"

namespace fenrik {
namespace {

// The code a failing call of each operation gives on its own.
DosCode NaturalCode(FsOperation operation) {
  switch (operation) {
    case FsOperation::kFindFirst:
    case FsOperation::kGetAttributes: return dos::kFileNotFound;
    case FsOperation::kFindNext: return dos::kAccessDenied;
    case FsOperation::kRead: return dos::kReadFault;
    case FsOperation::kWrite:
    case FsOperation::kClose:
    case FsOperation::kOpenPendingFile:
    case FsOperation::kCopyInto: return dos::kWriteFault;
    case FsOperation::kDosToHost: return dos::kPathNotFound;
    default: return dos::kAccessDenied;
  }
}

const char* OperationName(FsOperation operation) {
  static const char* const kNames[] = {
      "FindFirst",       "FindNext",          "GetAttributes",       "SetAttributes",
      "SetFileTime",     "Rename",            "DeleteFile",          "CreateDirectory",
      "RemoveDirectory", "Open",              "Read",                "Write",
      "Close",           "CopyLink",          "CurrentDirectoryOf",
      "SetCurrentDrive", "ChangeDirectory",   "GetVolumeLabel",      "SetVolumeLabel",
      "RemoveVolumeLabel", "DosToHost",       "OpenPendingFile",     "CopyInto",
      "SetOpenFileAttributes", "CommitPendingFile", "SetEntryTime", "CopyWholeFile",
      "PlaceOfTarget",   "RenameReplacing",   "MoveToTrash",         "StampEntry",
      "DeleteIfUnchanged"};
  static_assert(std::size(kNames) == static_cast<std::size_t>(FsOperation::kCount));
  return kNames[static_cast<std::size_t>(operation)];
}

// A failure of these calls changes what the command did, so the user must hear of it (a
// walked directory that cannot be read, at its start or half way, too); a failing look at
// one entry may just count it as absent (the copy then meets the reason, or nothing).
bool MustBeReported(FsOperation operation) {
  switch (operation) {
    case FsOperation::kGetAttributes:
    case FsOperation::kPlaceOfTarget:
    case FsOperation::kDosToHost: return false;
    default: return true;
  }
}

// What a run left where, without dates: the names, kinds, bytes and link texts.
std::map<std::string, std::string> Outcome(const TreeSnapshot& snapshot) {
  std::map<std::string, std::string> outcome;
  for (const auto& [path, node] : snapshot) {
    outcome[path] = std::string(1, node.type) + std::to_string(node.contentHash) + node.linkTarget;
  }
  return outcome;
}

// The path a file error report names.
std::string ReportedPath(const std::string& text) {
  const std::string head = "Fehler bei der Bearbeitung von\r\n\r\n";
  if (text.rfind(head, 0) != 0) return {};
  const std::size_t end = text.find("\r\n\r\n", head.size());
  return text.substr(head.size(), end - head.size());
}

// The action, whether pending files get temporary names (the file systems without nameless
// files) instead of none, whether the failing call first reaches the disk (a rename that
// happened, a copy whose bytes got there, yet the call reports failure), and whether the
// copies inside the walked directories are made on threads while the walk goes on (each
// whole copy is then one call that fails as a whole).
struct SweepCase {
  std::uint8_t action;
  bool named;
  FaultTiming timing;
  bool concurrent = false;
  bool oneFileSystem = false;  // a move that renames over the older versions
};

void PrintTo(const SweepCase& sweep, std::ostream* out) {
  *out << (sweep.action == kMoveAction ? "move" : "copy")
       << (sweep.named ? ", named pending files" : ", nameless pending files")
       << (sweep.timing == FaultTiming::kAfter ? ", failing after the call" : "")
       << (sweep.concurrent ? ", copies on threads" : "")
       << (sweep.oneFileSystem ? ", on one file system" : "");
}

class CopyFaultSweep : public CopyFixture, public ::testing::WithParamInterface<SweepCase> {
 protected:
  CopyFaultSweep() : other_(tree_.Path("other")) {}

  struct Run {
    std::string root;    // host directory of drive C:
    std::string target;  // host directory the entries go to
    std::unique_ptr<HostFileSystem> drives;
    std::unique_ptr<FaultyFileSystem> faulty;
  };

  // A fresh tree for one run: C:\src, and the target with older versions of a.txt, sub\c.txt
  // and z.txt (the other files are new there).
  Run Prepare(int number, bool acrossDrives) {
    Run run;
    const std::string base = "runs/" + std::to_string(number);
    run.root = tree_.Path(base);
    const std::string d = "other/" + std::to_string(number);
    const std::string target = acrossDrives ? d + "/dst" : base + "/dst";
    tree_.File(base + "/src/a.txt", "new a").File(base + "/src/b.txt", "new b");
    tree_.File(base + "/src/sub/c.txt", "new c").File(base + "/src/sub/deep/d.txt", "new d");
    tree_.File(base + "/src/z.txt", "new z").Link(base + "/src/link", "a.txt");
    tree_.File(target + "/a.txt", "old a").File(target + "/sub/c.txt", "old c");
    tree_.File(target + "/z.txt", "old z");
    for (const char* path : {"/src/a.txt", "/src/b.txt", "/src/sub/c.txt",
                             "/src/sub/deep/d.txt", "/src/z.txt", "/src/sub/deep", "/src/sub"}) {
      tree_.Time(base + path, 2024, 6, 1, 12, 0, 0);
    }
    run.target = tree_.Path(target);
    DriveTable table;
    table.roots[DriveIndex('C')] = run.root;
    if (acrossDrives) table.roots[DriveIndex('D')] = tree_.Path(d);
    run.drives = std::make_unique<HostFileSystem>(table, "", run.root);
    run.drives->UseNamedPendingFiles(GetParam().named);
    run.faulty = std::make_unique<FaultyFileSystem>(*run.drives);
    run.faulty->SetConcurrentCopies(GetParam().concurrent);
    return run;
  }

  // The panes on the run's drives; faults set afterwards count the command's calls only.
  void Start(Run& run, bool acrossDrives) {
    UseFileSystem(*run.faulty);
    Params(0).askSame = 0;  // "Kopieren": the older versions are replaced without a question
    Params(1).askSame = 0;
    Show("C:\\src", acrossDrives ? "D:\\dst" : "C:\\dst", kMarked);
  }

  void Sweep(std::uint8_t action, bool acrossDrives);

  // Everything the run left, checked against the snapshots taken before it.
  void Check(const Run& run, bool move, const TreeSnapshot& sources, const TreeSnapshot& targets,
             std::size_t firstBox);

  const std::vector<std::string> kMarked = {"sub", "a.txt", "b.txt", "link", "z.txt"};
  OtherFileSystem other_;
};

void CopyFaultSweep::Check(const Run& run, bool move, const TreeSnapshot& sources,
                           const TreeSnapshot& targets, std::size_t firstBox) {
  const TreeSnapshot sourcesAfter = SnapshotTree(run.root + "/src");
  const TreeSnapshot targetsAfter = SnapshotTree(run.target);
  if (!move) {
    EXPECT_EQ(DescribeTreeChanges(sources, sourcesAfter), "") << "a copy changed its source";
  }
  for (const auto& [path, node] : sources) {
    if (node.type == 'd') continue;
    const auto kept = sourcesAfter.find(path);
    if (kept != sourcesAfter.end()) {
      EXPECT_EQ(kept->second, node) << "source " << path << " changed";
      continue;
    }
    const auto moved = targetsAfter.find(path);
    ASSERT_NE(moved, targetsAfter.end()) << "source " << path << " is lost";
    EXPECT_EQ(moved->second.contentHash, node.contentHash) << path;
    EXPECT_EQ(moved->second.linkTarget, node.linkTarget) << path;
  }
  for (const auto& [path, node] : targets) {
    const auto after = targetsAfter.find(path);
    ASSERT_NE(after, targetsAfter.end()) << "old target " << path << " is gone";
    if (node.type != 'f') continue;
    const auto source = sources.find(path);
    EXPECT_TRUE(after->second.contentHash == node.contentHash ||
                after->second.contentHash == source->second.contentHash)
        << "old target " << path << " holds neither its old bytes nor the new ones";
  }
  for (const auto& [path, node] : targetsAfter) {
    if (targets.count(path) != 0 || node.type == 'd') continue;
    const auto source = sources.find(path);
    ASSERT_NE(source, sources.end()) << "target " << path << " comes from nowhere";
    EXPECT_EQ(node.contentHash, source->second.contentHash) << "target " << path << " is partial";
    EXPECT_EQ(node.size, source->second.size) << path;
  }
  EXPECT_EQ(TemporaryLeftovers(tree_.root()), std::vector<std::string>{});

  // The first report shown while the walk ran names where it stopped.
  const std::vector<MessageBoxRecord>& boxes = windows_.messageBoxes();
  std::string stoppedAt;
  for (std::size_t i = firstBox; i < boxes.size(); ++i) {
    if (boxes[i].whileModeless && boxes[i].caption == "Fehler") {
      stoppedAt = ReportedPath(boxes[i].text);
      break;
    }
  }
  std::vector<std::string> expected;
  if (!stoppedAt.empty()) {
    // A failure of the target's side names the target, at the same relative path.
    const std::size_t prefix = stoppedAt.find("\\src\\") != std::string::npos
                                   ? stoppedAt.find("\\src\\") + 5
                                   : stoppedAt.find("\\dst\\") + 5;
    const std::string relative = stoppedAt.substr(prefix);
    const std::string top = relative.substr(0, relative.find('\\'));
    const auto at = std::find(kMarked.begin(), kMarked.end(), top);
    ASSERT_NE(at, kMarked.end()) << stoppedAt;
    // A marked directory of which a part failed is not done: it keeps its mark.
    expected.assign(at, kMarked.end());
  }
  // A move's source pane is read again: an entry that is gone (its deletion reached the disk
  // and yet reported failure) has no line to mark.
  std::erase_if(expected, [&](const std::string& name) { return sourcesAfter.count(name) == 0; });
  std::vector<std::string> marked = MarkedNames(0);
  std::sort(marked.begin(), marked.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(marked, expected) << "stopped at: " << (stoppedAt.empty() ? "-" : stoppedAt);
}

void CopyFaultSweep::Sweep(std::uint8_t action, bool acrossDrives) {
  const bool move = action == kMoveAction;
  // The calls of the command when nothing fails.
  Run baseline = Prepare(0, acrossDrives);
  Start(baseline, acrossDrives);
  if (acrossDrives) other_.Inject(*baseline.faulty);
  ASSERT_EQ(MarkedNames(0), kMarked) << "the walk goes in this order";
  const std::size_t setup = baseline.faulty->CallLog().size();
  RunAction(action);
  const std::vector<FsOperation> log = baseline.faulty->CallLog();
  const std::vector<FsOperation> calls(log.begin() + static_cast<std::ptrdiff_t>(setup),
                                       log.end());
  ASSERT_TRUE(ErrorBoxes().empty()) << ErrorBoxes().front();
  ASSERT_GT(calls.size(), 20u);
  const auto sourcesDone = Outcome(SnapshotTree(baseline.root + "/src"));
  const auto targetsDone = Outcome(SnapshotTree(baseline.target));

  for (std::size_t failing = 0; failing < calls.size(); ++failing) {
    const FsOperation operation = calls[failing];
    const int nth = static_cast<int>(std::count(calls.begin(), calls.begin() + failing + 1,
                                                operation));
    SCOPED_TRACE(std::string("call ") + std::to_string(failing + 1) + ": " +
                 OperationName(operation) + " #" + std::to_string(nth));
    Run run = Prepare(static_cast<int>(failing) + 1, acrossDrives);
    const TreeSnapshot sources = SnapshotTree(run.root + "/src");
    const TreeSnapshot targets = SnapshotTree(run.target);
    Start(run, acrossDrives);
    run.faulty->FailCall(operation, nth, NaturalCode(operation), GetParam().timing);
    if (acrossDrives) other_.Inject(*run.faulty);  // after the sweep's fault, which wins
    const std::size_t firstBox = windows_.messageBoxes().size();
    RunAction(action);
    Check(run, move, sources, targets, firstBox);
    // A failure the command got round (a refused rename onto an older version is what the
    // rename says for any target in the way; the rule then replaces it) need not be told.
    const bool sameEnd = Outcome(SnapshotTree(run.root + "/src")) == sourcesDone &&
                         Outcome(SnapshotTree(run.target)) == targetsDone;
    if (MustBeReported(operation) && !sameEnd) {
      EXPECT_FALSE(ErrorBoxes(firstBox).empty()) << "the failure was not reported";
    }
    if (HasFatalFailure()) return;
  }
}

// A copy within one drive; a move onto another file system, where the older versions are
// replaced by copies, and on one file system, where the renames replace them.
TEST_P(CopyFaultSweep, OntoOlderVersions) {
  const bool move = GetParam().action == kMoveAction;
  Sweep(GetParam().action, move && !GetParam().oneFileSystem);
}

INSTANTIATE_TEST_SUITE_P(
    CopyAndMove, CopyFaultSweep,
    ::testing::Values(SweepCase{kCopyAction, false, FaultTiming::kBefore},
                      SweepCase{kCopyAction, true, FaultTiming::kBefore},
                      SweepCase{kCopyAction, false, FaultTiming::kAfter},
                      SweepCase{kMoveAction, false, FaultTiming::kBefore},
                      SweepCase{kMoveAction, true, FaultTiming::kBefore},
                      SweepCase{kMoveAction, false, FaultTiming::kAfter},
                      SweepCase{kCopyAction, false, FaultTiming::kBefore, true},
                      SweepCase{kMoveAction, false, FaultTiming::kBefore, true},
                      SweepCase{kMoveAction, false, FaultTiming::kBefore, false, true},
                      SweepCase{kMoveAction, false, FaultTiming::kAfter, false, true}),
    [](const ::testing::TestParamInfo<SweepCase>& info) {
      const bool move = info.param.action == kMoveAction;
      return std::string(!move                       ? "Copy"
                         : info.param.oneFileSystem ? "MoveOnOneFileSystem"
                                                    : "MoveAcrossFileSystems") +
             (info.param.named ? "NamedPendingFiles" : "NamelessPendingFiles") +
             (info.param.timing == FaultTiming::kAfter ? "FailingAfterTheCall" : "") +
             (info.param.concurrent ? "CopiesOnThreads" : "");
    });


// Every call of "Lösche" and of "Attribute Setzen" (read-only on) over a small tree fails in
// turn, the user answering Cancel: nothing outside the marked entries changes, each entry is
// either done or as it was, an entry that is left keeps its mark, and a failure that changed
// what the command did is told.
class EntryFaultSweep : public CopyFixture, public ::testing::WithParamInterface<bool> {
 protected:
  static constexpr int kSetReadOnly = 109;  // in the attribute masks dialog
  bool Deleting() const { return GetParam(); }

  // A fresh tree C:\<n>\src (with a file beside the marked ones), on the test's drive.
  std::string Prepare(int number) {
    const std::string base = std::to_string(number) + "/src";
    tree_.File(base + "/a.txt", "a").File(base + "/sub/b.txt", "b");
    tree_.File(base + "/sub/deep/c.txt", "c").File(base + "/sub/deep/d.txt", "d");
    tree_.File(base + "/z.txt", "z").File(base + "/unmarked.txt", "u");
    tree_.Link(base + "/sub/link", "../unmarked.txt");
    return base;
  }

  // The pane on the run's tree with the entries marked; faults set afterwards count the
  // command's calls only.
  void Start(FaultyFileSystem& faulty, const std::string& base) {
    UseFileSystem(faulty);
    Load(0, "C:\\" + base.substr(0, base.find('/')) + "\\src");
    SetActive(0);
    MarkNames(0, kMarked);
  }

  void Act() {
    if (Deleting()) {
      windows_.queueDialog("Ask", {DialogAction::Ok()});
      RunAction(14);
    } else {
      windows_.queueDialog("SetAttr", {DialogAction::Click(kSetReadOnly), DialogAction::Ok()});
      RunAction(6);
    }
  }

  // What an entry may have become: gone (a delete) or read-only with its bytes (attributes).
  void Check(const std::string& base, const TreeSnapshot& before) {
    const TreeSnapshot after = SnapshotTree(tree_.Path(base));
    for (const auto& [path, node] : before) {
      const std::string& entry = path;
      const bool marked = std::any_of(kMarked.begin(), kMarked.end(), [&](const std::string& m) {
        return entry == m || entry.rfind(m + "/", 0) == 0;
      });
      const auto now = after.find(path);
      if (!marked) {
        ASSERT_NE(now, after.end()) << "unmarked " << path << " is gone";
        EXPECT_EQ(now->second, node) << "unmarked " << path << " changed";
        continue;
      }
      if (now == after.end()) {
        EXPECT_TRUE(Deleting()) << path << " is gone";
        continue;
      }
      TreeNode expected = now->second;
      if (!Deleting() && node.type == 'f') {
        EXPECT_TRUE(expected.mode == node.mode || expected.mode == (node.mode & ~0222u)) << path;
        expected.mode = node.mode;
        expected.dosAttributes = node.dosAttributes;
        expected.modified = node.modified;
      }
      EXPECT_EQ(expected.contentHash, node.contentHash) << path;
      EXPECT_EQ(expected.linkTarget, node.linkTarget) << path;
    }
    if (Deleting()) {
      // What is left of the marked entries keeps its mark.
      for (const std::string& name : kMarked) {
        const bool left = after.count(name) != 0;
        const std::vector<std::string> marked = MarkedNames(0);
        EXPECT_EQ(std::find(marked.begin(), marked.end(), name) != marked.end(), left) << name;
      }
    }
  }

  // What a run left: names, kinds, bytes, link texts and (for the attributes) modes.
  std::map<std::string, std::string> Shape(const std::string& base) const {
    std::map<std::string, std::string> shape = Outcome(SnapshotTree(tree_.Path(base)));
    if (!Deleting()) {
      for (const auto& [path, node] : SnapshotTree(tree_.Path(base))) {
        shape[path] += ":" + std::to_string(node.mode);
      }
    }
    return shape;
  }

  const std::vector<std::string> kMarked = {"a.txt", "sub", "z.txt"};
};

TEST_P(EntryFaultSweep, EveryCallFailingInTurn) {
  const std::string first = Prepare(0);
  FaultyFileSystem baseline(*host_);
  Start(baseline, first);
  const std::size_t setup = baseline.CallLog().size();
  Act();
  ASSERT_TRUE(ErrorBoxes().empty()) << ErrorBoxes().front();
  const std::vector<FsOperation> all = baseline.CallLog();
  const std::vector<FsOperation> log(all.begin() + static_cast<std::ptrdiff_t>(setup), all.end());
  const auto doneShape = Shape(first);
  ASSERT_GT(log.size(), 8u);
  for (std::size_t failing = 0; failing < log.size(); ++failing) {
    const FsOperation operation = log[failing];
    const int nth =
        static_cast<int>(std::count(log.begin(), log.begin() + failing + 1, operation));
    SCOPED_TRACE(std::string("call ") + std::to_string(failing + 1) + ": " +
                 OperationName(operation) + " #" + std::to_string(nth));
    const std::string base = Prepare(static_cast<int>(failing) + 1);
    const TreeSnapshot before = SnapshotTree(tree_.Path(base));
    FaultyFileSystem faulty(*host_);
    Start(faulty, base);
    faulty.FailCall(operation, nth, NaturalCode(operation));
    const std::size_t firstBox = windows_.messageBoxes().size();
    Act();
    Check(base, before);
    if (MustBeReported(operation) && Shape(base) != doneShape) {
      EXPECT_FALSE(ErrorBoxes(firstBox).empty()) << "the failure was not reported";
    }
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(DeleteAndAttributes, EntryFaultSweep, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Delete" : "SetAttributes");
                         });

}  // namespace
}  // namespace fenrik
