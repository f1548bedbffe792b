// Info files written ahead of their entries' moves to the trash (PrepareTrash): each is on the
// disk before its entry moves, an entry moves beside it, and whatever does not move takes its
// info file back out of the trash, so that the trash never lists what is not in it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/host_drive_fixture.h"

namespace fenrik {
namespace {

class TrashAheadTest : public HostDriveTest {
 protected:
  TrashAheadTest() { setenv("XDG_DATA_HOME", data_.path().c_str(), 1); }
  ~TrashAheadTest() override { unsetenv("XDG_DATA_HOME"); }

  std::string Trash(const std::string& relative) const {
    return data_.path() + "/Trash/" + relative;
  }
  std::set<std::string> Listed(const std::string& relative) const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Trash(relative))) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  static std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  TempDir data_;  // $XDG_DATA_HOME, on the drive's file system
};

// Each case is one of the entries prepared together; what happens to it between its info file
// being written and its move, and where it ends.
TEST_F(TrashAheadTest, EachEntryMovesBesideItsInfoAndWhatDoesNotMoveLeavesNone) {
  struct Case {
    const char* what;
    const char* name;
    std::function<void()> between;  // after PrepareTrash, before MoveToTrash
    bool move;                         // MoveToTrash is called for it
    DosCode code;
    const char* inFiles;  // its name in files/ afterwards, "" for none
  };
  const Case cases[] = {
      {"moved as prepared", "a.txt", nullptr, true, dos::kOk, "a.txt"},
      {"a directory, with its size", "d", nullptr, true, dos::kOk, "d"},
      {"its name taken in files/ meanwhile (a leftover)", "b.txt",
       [this] { std::ofstream(Trash("files/b.txt")) << "leftover"; }, true,
       dos::kOk, "b.txt.2"},
      {"deleted meanwhile", "c.txt",
       [this] { std::filesystem::remove(temp.Path("c.txt")); }, true,
       dos::kFileNotFound, ""},
      {"never moved (skipped, the walk ended)", "e.txt", nullptr, false, dos::kOk, ""},
  };
  std::vector<std::string> paths;
  for (const Case& c : cases) {
    if (std::string(c.name) == "d") {
      temp.WriteFile("d/inner/x.txt", "12345");
    } else {
      temp.WriteFile(c.name, "x");
    }
    paths.push_back(std::string("T:\\") + c.name);
  }
  files.PrepareTrash(paths);
  // Written and on the disk ahead of the moves, one for each entry.
  std::set<std::string> infos;
  for (const Case& c : cases) infos.insert(std::string(c.name) + ".trashinfo");
  EXPECT_EQ(Listed("info"), infos);
  EXPECT_EQ(Read(Trash("info/a.txt.trashinfo")).rfind("[Trash Info]\nPath=" + temp.Path("a.txt") +
                                                          "\nDeletionDate=",
                                                      0),
            0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.between) c.between();
    if (c.move) {
      EXPECT_DOS(c.code, files.MoveToTrash(std::string("T:\\") + c.name));
    }
  }
  files.DiscardPreparedTrash();
  std::set<std::string> moved = {"b.txt"};  // the leftover
  std::set<std::string> movedInfos;
  for (const Case& c : cases) {
    if (*c.inFiles == '\0') continue;
    moved.insert(c.inFiles);
    movedInfos.insert(std::string(c.inFiles) + ".trashinfo");
  }
  EXPECT_EQ(Listed("files"), moved);
  EXPECT_EQ(Listed("info"), movedInfos) << "an info file only beside an entry that moved";
  EXPECT_EQ(Read(Trash("info/b.txt.2.trashinfo")).rfind("[Trash Info]\nPath=" +
                                                            temp.Path("b.txt") + "\nDeletionDate=",
                                                        0),
            0u);
  EXPECT_EQ(Read(Trash("files/b.txt")), "leftover");
  EXPECT_TRUE(std::filesystem::exists(temp.Path("e.txt"))) << "what was not moved stays";
  EXPECT_FALSE(std::filesystem::exists(temp.Path("a.txt")));
  struct stat info;
  ASSERT_EQ(stat(Trash("info/d.trashinfo").c_str(), &info), 0);
  files.WaitForDirectorySizes();  // counted beside the moves
  EXPECT_EQ(Read(Trash("directorysizes")), "5 " + std::to_string(info.st_mtim.tv_sec) + " d\n");
}

// The file system's end takes back what was prepared and never moved, as DiscardPreparedTrash.
TEST_F(TrashAheadTest, WhatIsPreparedAndNeverMovedLeavesWithTheFileSystem) {
  temp.WriteFile("a.txt", "x");
  {
    HostFileSystem own(temp.AsDrive('T'), "", temp.path());
    own.PrepareTrash({"T:\\a.txt"});
    EXPECT_EQ(Listed("info"), std::set<std::string>{"a.txt.trashinfo"});
  }
  EXPECT_TRUE(Listed("info").empty());
  EXPECT_TRUE(std::filesystem::exists(temp.Path("a.txt")));
}

}  // namespace
}  // namespace fenrik
