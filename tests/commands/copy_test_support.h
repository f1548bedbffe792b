// What the tests of copy, move and duplicate share: the fixture with its helpers, a tree of
// three levels, and a second drive on another file system (a tmpfs where this process may
// mount one, otherwise a plain directory whose renames answer 17 as another file system's
// would).
#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "panes/shown_names.h"
#include "support/faulty_file_system.h"

namespace fenrik {

inline constexpr std::uint8_t kCopyAction = 11, kMoveAction = 12, kCopyAsAction = 16,
                              kMoveAsAction = 17, kDuplicateAction = 19;

class CopyFixture : public CommandFixture {
 protected:
  CopyFixture() {
    state_.copyParams.sets[0] = CopyParamSet{};
    state_.copyParams.sets[1] = CopyParamSet{};
  }

  CopyParamSet& Params(int set) { return state_.copyParams.sets[static_cast<std::size_t>(set)]; }

  // The active pane (0) shows source with names marked, the other one target.
  void Show(const std::string& source, const std::string& target,
            const std::vector<std::string>& names) {
    Load(0, source);
    Load(1, target);
    SetActive(0);
    MarkNames(0, names);
  }

  SearchResult Entry(FileSystem& files, std::string_view path) {
    SearchResult entry;
    EXPECT_EQ(LookupEntry(files, path, entry), dos::kOk) << path;
    return entry;
  }
  SearchResult Entry(std::string_view path) { return Entry(*host_, path); }

  std::string Read(std::string_view relative) { return ReadWholeFile(tree_.Path(relative)); }
  bool Exists(std::string_view relative) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(tree_.Path(relative), error));
  }

  // The texts of the file error reports shown so far, from the first'th box on.
  std::vector<std::string> ErrorBoxes(std::size_t first = 0) const {
    std::vector<std::string> texts;
    const std::vector<MessageBoxRecord>& boxes = windows_.messageBoxes();
    for (std::size_t i = first; i < boxes.size(); ++i) {
      if (boxes[i].caption == "Fehler") texts.push_back(boxes[i].text);
    }
    return texts;
  }

  static std::string ErrorText(std::string_view path, std::string_view error) {
    return "Fehler bei der Bearbeitung von\r\n\r\n" + ShownName(path) + "\r\n\r\n" +
           std::string(error);
  }
};

// A tree of three levels with dates on everything (even seconds: a DOS date keeps no odd
// one), below root (relative to the builder).
inline void BuildThreeLevels(TreeBuilder& tree, const std::string& root) {
  tree.File(root + "/top.txt", "top")
      .File(root + "/one/a.txt", "a")
      .File(root + "/one/two/b.txt", "bb")
      .File(root + "/one/two/three/c.txt", "ccc")
      .Dir(root + "/one/empty");
  int day = 1;
  for (const char* path : {"/top.txt", "/one/a.txt", "/one/two/b.txt", "/one/two/three/c.txt",
                           "/one/two/three", "/one/two", "/one/empty", "/one"}) {
    tree.Time(root + path, 2020, 3, day++, 10, 20, 30);
  }
}

// Every name below root that a pending file's temporary name would have.
inline std::vector<std::string> TemporaryLeftovers(const std::string& root) {
  std::vector<std::string> found;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->path().filename().string().rfind(".fenrik-", 0) == 0) {
      found.push_back(it->path().string());
    }
  }
  return found;
}

// A directory on another file system: a tmpfs mounted on it, or, where this process may not
// mount (or FENRIK_TEST_NO_MOUNT is set, to try that way here), the directory itself with every
// rename answering 17 through a fault-injecting file system. The test says in its output which
// of the two it used.
class OtherFileSystem {
 public:
  explicit OtherFileSystem(std::string directory) : directory_(std::move(directory)) {
    std::filesystem::create_directories(directory_);
    mounted_ = std::getenv("FENRIK_TEST_NO_MOUNT") == nullptr &&
               mount("none", directory_.c_str(), "tmpfs", 0, "size=64m") == 0;
    std::cout << (mounted_ ? "[ another file system: a tmpfs ]\n"
                           : "[ another file system: injected code 17 (no tmpfs could be "
                             "mounted) ]\n");
  }
  ~OtherFileSystem() {
    if (mounted_) umount2(directory_.c_str(), MNT_DETACH);
  }
  OtherFileSystem(const OtherFileSystem&) = delete;
  OtherFileSystem& operator=(const OtherFileSystem&) = delete;

  bool mounted() const { return mounted_; }

  // Makes faulty answer renames as a rename across file systems would, unless a tmpfs does.
  // Call it after the test's own faults: the first fault that fits a call wins.
  void Inject(FaultyFileSystem& faulty) const {
    if (mounted_) return;
    faulty.FailFrom(FsOperation::kRename, 1, dos::kNotSameDevice);
    faulty.FailFrom(FsOperation::kRenameReplacing, 1, dos::kNotSameDevice);
  }

 private:
  std::string directory_;
  bool mounted_ = false;
};

}  // namespace fenrik
