// The entry a walk works on is the one its listing showed (ExpectListedEntry): another put in
// its place since is refused with 5 and left as it is, and where the listing showed no link,
// none is followed. The directories a walk emptied are removed only where the walk met them
// (RemoveEmptiedDirectory), never through a link put in their place or in their parent's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>

#include "host/host_drive_fixture.h"
#include "util/dos_date.h"

namespace fenrik {
namespace {

namespace fs = std::filesystem;

// Empties the drive (its root is the process's working directory: it stays).
void Clear(TempDir& temp) {
  for (const auto& entry : fs::directory_iterator(temp.path())) fs::remove_all(entry.path());
}

TEST_F(HostDriveTest, AMarkedEntryIsWorkedOnOnlyAsItWasListed) {
  enum class Call {
    kChangeAttributes,
    kSetAttributes,
    kSetFileDate,
    kTouchEntry,
    kDeleteFile,
    kSearch
  };
  struct Case {
    const char* name;
    const char* path;  // below the drive, listed before change
    void (*change)(TempDir& temp);
    DosCode code;  // of every call
  };
  const Case cases[] = {
      {"a file unchanged", "f", [](TempDir&) {}, dos::kOk},
      {"a file swapped for a link to another",
       "f",
       [](TempDir& temp) {
         // Made first and renamed over it, so that it cannot take the freed inode.
         fs::create_symlink(temp.Path("victim/v"), temp.Path("new"));
         fs::rename(temp.Path("new"), temp.Path("f"));
       },
       dos::kAccessDenied},
      {"a file saved over (a new file renamed over it)",
       "f",
       [](TempDir& temp) {
         temp.WriteFile("new", "new");
         fs::rename(temp.Path("new"), temp.Path("f"));
       },
       dos::kAccessDenied},
      {"a link unchanged", "l", [](TempDir&) {}, dos::kOk},
      {"a link that leads elsewhere now",
       "l",
       [](TempDir& temp) {
         fs::create_symlink(temp.Path("victim/v"), temp.Path("new"));
         fs::rename(temp.Path("new"), temp.Path("l"));
       },
       dos::kAccessDenied},
      {"a directory unchanged", "d", [](TempDir&) {}, dos::kOk},
      {"a directory swapped for another",
       "d",
       [](TempDir& temp) {
         fs::rename(temp.Path("d"), temp.Path("aside"));
         fs::rename(temp.Path("victim"), temp.Path("d"));
       },
       dos::kAccessDenied},
      {"a directory swapped for a link",
       "d",
       [](TempDir& temp) {
         fs::rename(temp.Path("d"), temp.Path("aside"));
         fs::create_directory_symlink(temp.Path("victim"), temp.Path("d"));
       },
       dos::kAccessDenied},
  };
  for (const Case& c : cases) {
    for (const Call call : {Call::kChangeAttributes, Call::kSetAttributes, Call::kSetFileDate,
                            Call::kTouchEntry, Call::kDeleteFile, Call::kSearch}) {
      const bool directory = c.path[0] == 'd';
      if (directory != (call == Call::kSearch)) continue;
      const bool link = c.path[0] == 'l';
      if (link && call == Call::kDeleteFile) continue;  // a link listed goes as itself
      SCOPED_TRACE(std::string(c.name) + ", call " + std::to_string(static_cast<int>(call)));
      Clear(temp);
      temp.WriteFile("f", "own");
      temp.WriteFile("target", "own");
      fs::create_symlink(temp.Path("target"), temp.Path("l"));
      temp.WriteFile("d/own.txt", "own");
      temp.WriteFile("victim/v", "victim");
      temp.WriteFile("victim/secret.txt", "secret");
      fs::permissions(temp.Path("victim/v"), fs::perms(0640));
      const std::string path = std::string("T:\\") + c.path;
      const SearchResult listed = Entry(path);
      ASSERT_TRUE(listed.id.Known());
      c.change(temp);
      // The victim's file, wherever the change put it.
      const std::string victim = temp.Path(fs::exists(temp.Path("victim/v")) ? "victim/v" : "d/v");
      struct stat before;
      ASSERT_EQ(stat(victim.c_str(), &before), 0);
      files.ExpectListedEntry(path, listed.id, listed.isLink);
      std::uint8_t attr = 0;
      DosCode code = dos::kOk;
      switch (call) {
        case Call::kChangeAttributes:
          code = files.ChangeAttributes(path, 0, kAttrReadOnly | kAttrArchive, attr);
          break;
        case Call::kSetAttributes: code = files.SetAttributes(path, kAttrReadOnly); break;
        case Call::kSetFileDate:
          code = files.SetFileDate(path, PackDosDateTime({2001, 2, 3, 4, 5, 6}));
          break;
        case Call::kTouchEntry: {
          bool isLink = false;
          code = files.TouchEntry(path, PackDosDateTime({2001, 2, 3, 4, 5, 6}), true, attr, isLink);
          break;
        }
        case Call::kDeleteFile: code = files.DeleteFile(path); break;
        case Call::kSearch: {
          SearchResult inside;
          std::unique_ptr<DirectorySearch> search;
          code = files.FindFirstNames(path + "\\*.*", inside, search);
          break;
        }
      }
      files.ExpectListedEntry({}, {}, false);
      EXPECT_EQ(code, c.code);
      struct stat after;
      ASSERT_EQ(stat(victim.c_str(), &after), 0);
      EXPECT_EQ(after.st_mode, before.st_mode) << "the victim was changed";
      EXPECT_EQ(after.st_mtime, before.st_mtime) << "the victim was changed";
      if (c.code != dos::kOk) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(temp.Path(c.path)))) << "the entry put there";
      }
    }
  }
  // Without an expectation a link the user marked stands for its file, as always; also once
  // the thread's walk dropped the one it had for that very path, while another thread's walk
  // still expects an entry of its own.
  Clear(temp);
  temp.WriteFile("victim/v", "victim");
  fs::create_symlink(temp.Path("victim/v"), temp.Path("f"));
  files.ExpectListedEntry("T:\\f", EntryId{1, 1}, false);
  files.ExpectListedEntry({}, {}, false);
  std::thread([this] { files.ExpectListedEntry("T:\\other", EntryId{2, 2}, false); }).join();
  std::uint8_t attr = 0;
  EXPECT_EQ(files.ChangeAttributes("T:\\f", 0, kAttrReadOnly, attr), dos::kOk);
  EXPECT_EQ(Mode("victim/v") & 0222, 0u);
}

TEST_F(HostDriveTest, AnEmptiedDirectoryIsRemovedOnlyWhereTheWalkMetIt) {
  struct Case {
    const char* name;
    void (*change)(TempDir& temp);  // after the walk, before the removal of p/sub
    DosCode code;
  };
  const Case cases[] = {
      {"unchanged", [](TempDir&) {}, dos::kOk},
      {"swapped for a link to an empty directory",
       [](TempDir& temp) {
         fs::rename(temp.Path("p/sub"), temp.Path("aside"));
         fs::create_directory_symlink(temp.Path("victim/sub"), temp.Path("p/sub"));
       },
       dos::kAccessDenied},
      {"swapped for another empty directory",
       [](TempDir& temp) {
         fs::rename(temp.Path("p/sub"), temp.Path("aside"));
         fs::create_directory(temp.Path("p/sub"));
       },
       dos::kAccessDenied},
      {"its parent swapped for a link to a directory holding one of its name",
       [](TempDir& temp) {
         fs::rename(temp.Path("p"), temp.Path("aside"));
         fs::create_directory_symlink(temp.Path("victim"), temp.Path("p"));
       },
       dos::kAccessDenied},
      {"gone", [](TempDir& temp) { fs::rename(temp.Path("p/sub"), temp.Path("aside")); },
       dos::kPathNotFound},
      {"no longer empty", [](TempDir& temp) { temp.WriteFile("p/sub/new", "n"); },
       dos::kAccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(temp);
    fs::create_directories(temp.Path("p/sub"));
    fs::create_directories(temp.Path("victim/sub"));
    const EntryId parent = Entry("T:\\p").id;
    const EntryId sub = Entry("T:\\p\\sub").id;
    c.change(temp);
    EXPECT_EQ(files.RemoveEmptiedDirectory("T:\\p\\sub", sub, parent), c.code);
    EXPECT_TRUE(fs::is_directory(temp.Path("victim/sub"))) << "removed outside the walk's tree";
    EXPECT_EQ(fs::exists(fs::symlink_status(temp.Path("p/sub"))), c.code != dos::kOk &&
                                                                       c.code != dos::kPathNotFound);
  }
}

}  // namespace
}  // namespace fenrik
