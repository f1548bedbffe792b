// The start-up files as someone else may have left them: Fenrik.INI with roots that hold a
// NUL or name a file, Fenrik.INI as a FIFO or a link to /dev/zero, and both files as links
// planted by another user in a shared directory such as /tmp.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/child_process.h"
#include "host/host_drive_fixture.h"
#include "platform/host/config_storage.h"

namespace fenrik {
namespace {

std::string Ini(const std::string& drives) { return "[Laufwerke]\n" + drives; }

TEST(HostileStartFiles, ARootHoldingANulLeavesItsDriveUnmapped) {
  TempDir temp;
  temp.WriteFile("dir/victim", "precious");
  temp.MakeDirectory("start");
  const std::string root = temp.Path("dir/victim") + std::string(1, '\0') + "/data";
  EXPECT_EQ(ParseDriveTable(Ini("D=" + root + "\nE=/\n")).roots[DriveIndex('D')], "");
  temp.WriteFile("start/Fenrik.INI", Ini("D=" + root + "\nT=" + temp.path() + "\n"));
  const std::unique_ptr<HostFileSystem> files =
      HostFileSystem::ForStartDirectory(temp.Path("start"));
  EXPECT_EQ(files->drives().roots[DriveIndex('D')], "");
  FileHandle file = kNoFile;
  EXPECT_DOS(dos::kPathNotFound, files->Open("D:\\new", OpenMode::kCreate, file));
  EXPECT_DOS(dos::kPathNotFound, files->DeleteFile("D:\\"));
  EXPECT_DOS(dos::kPathNotFound, files->Open("D:", OpenMode::kCreate, file));
  EXPECT_EQ(temp.ReadFile("dir/victim"), "precious");
}

TEST(HostileStartFiles, ARootThatIsAFileIsNotMapped) {
  TempDir temp;
  temp.WriteFile("rootfile", "precious");
  temp.WriteFile("source", "other bytes");
  temp.MakeDirectory("start");
  temp.WriteFile("start/Fenrik.INI",
                 Ini("D=" + temp.Path("rootfile") + "\nT=" + temp.path() + "\n"));
  const std::unique_ptr<HostFileSystem> files =
      HostFileSystem::ForStartDirectory(temp.Path("start"));
  EXPECT_EQ(files->drives().roots[DriveIndex('D')], "");
  EXPECT_EQ(files->drives().roots[DriveIndex('T')], temp.path()) << "the others stay";
  FileCopyJob job;
  job.source = "T:\\source";
  job.target = "D:\\";
  job.replace = Replace::kExisting;
  EXPECT_DOS(dos::kPathNotFound, files->CopyWholeFile(job));
  FileHandle file = kNoFile;
  EXPECT_DOS(dos::kPathNotFound, files->Open("D:", OpenMode::kCreate, file));
  EXPECT_EQ(temp.ReadFile("rootfile"), "precious");
}

// A FIFO would block the start until someone writes to it, /dev/zero would be read until
// memory runs out. Neither is a drive table: the start goes on with C: = "/", and the label
// store that is no regular file is never replaced.
TEST(HostileStartFiles, AnIniThatIsNoRegularFileNeitherBlocksNorIsRead) {
  struct Row {
    const char* name;
    bool fifo;  // otherwise a link to /dev/zero
  };
  for (const Row& row : {Row{"FIFO", true}, Row{"link to /dev/zero", false}}) {
    TempDir temp;
    const std::string ini = temp.Path("Fenrik.INI");
    ASSERT_EQ(row.fifo ? mkfifo(ini.c_str(), 0644) : symlink("/dev/zero", ini.c_str()), 0);
    const int answer = RunInChild([&] {
      const std::unique_ptr<HostFileSystem> files = HostFileSystem::ForStartDirectory(temp.path());
      DriveTable plain;
      plain.roots[DriveIndex('C')] = "/";
      if (!(files->drives() == plain)) return 1;
      return static_cast<int>(files->SetVolumeLabel(3, "NEU"));
    }, ChildUser::kSame, std::chrono::seconds(3));
    EXPECT_EQ(answer, dos::kAccessDenied) << row.name << " (-2: the start hung)";
    struct stat info;
    ASSERT_EQ(lstat(ini.c_str(), &info), 0);
    EXPECT_EQ(row.fifo ? S_ISFIFO(info.st_mode) : S_ISLNK(info.st_mode), true) << row.name;
  }
}

// A world-writable sticky directory such as /tmp, where another user has placed the start-up
// files as symbolic links into a place of theirs or of a third person.
class PlantedLinks : public ::testing::Test {
 protected:
  // Fresh directories shared (the /tmp of the case) and private (0700, where the link
  // leads), and the link shared/name -> private/name, owned by linkOwner; shared belongs to
  // directoryOwner and has mode.
  void Plant(const std::string& name, uid_t linkOwner, uid_t directoryOwner, mode_t mode) {
    std::filesystem::remove_all(temp.Path("shared"));
    std::filesystem::remove_all(temp.Path("private"));
    shared = temp.MakeDirectory("shared");
    private_ = temp.MakeDirectory("private");
    ASSERT_EQ(chmod(private_.c_str(), 0700), 0);
    const std::string link = shared + "/" + name;
    ASSERT_EQ(symlink((private_ + "/" + name).c_str(), link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), linkOwner, linkOwner), 0);
    ASSERT_EQ(chown(shared.c_str(), directoryOwner, directoryOwner), 0);
    ASSERT_EQ(chmod(shared.c_str(), mode), 0);
  }

  struct Row {
    const char* name;
    uid_t linkOwner;
    uid_t directoryOwner;
    mode_t mode;
    bool followed;
  };
  // As the kernel's protected_symlinks decides; we run as root (uid 0).
  static constexpr Row kRows[] = {
      {"another user's link in a sticky shared directory", kNobody, 0, 01777, false},
      {"another user's link, directory of a third user", kNobody, kNobody - 1, 01777, false},
      {"the directory owner's link", kNobody - 1, kNobody - 1, 01777, true},
      {"our own link", 0, kNobody - 1, 01777, true},
      {"another user's link, directory not sticky", kNobody, 0, 0777, true},
      {"another user's link, directory sticky but not world-writable", kNobody, 0, 01775, true},
  };

  TempDir temp;
  std::string shared;
  std::string private_;
};

TEST_F(PlantedLinks, TheConfigurationIsNeverWrittenThroughAnotherUsersLink) {
  for (const Row& row : kRows) {
    Plant("Fenrik.CFG", row.linkOwner, row.directoryOwner, row.mode);
    HostConfigStorage storage(shared + "/Fenrik.CFG");
    const ConfigReadResult read = storage.Load();
    ConfigFile file;
    file.banks.slots[0].bank.emplace();
    const ConfigSaveResult saved = storage.Save(file);
    if (row.followed) {
      EXPECT_EQ(read.state.status, ConfigStatus::Missing) << row.name;
      EXPECT_EQ(saved, ConfigSaveResult::Saved) << row.name;
      EXPECT_TRUE(temp.Exists("private/Fenrik.CFG")) << row.name;
    } else {
      EXPECT_EQ(read.state.reason, ConfigRejection::NotWritable) << row.name;
      EXPECT_EQ(saved, ConfigSaveResult::Refused) << row.name;
      EXPECT_FALSE(temp.Exists("private/Fenrik.CFG")) << row.name << ": nothing made there";
    }
    EXPECT_EQ(ReplaceFileAtomically(shared + "/Fenrik.CFG", "x") == 0, row.followed) << row.name;
    struct stat info;
    EXPECT_EQ(lstat((shared + "/Fenrik.CFG").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << row.name << ": the link stays";
  }
}

TEST_F(PlantedLinks, ALabelIsNeverWrittenThroughAnotherUsersLink) {
  for (const Row& row : kRows) {
    const std::string content = Ini("T=" + temp.path() + "\n");
    Plant("Fenrik.INI", row.linkOwner, row.directoryOwner, row.mode);
    temp.WriteFile("private/Fenrik.INI", content);
    const std::unique_ptr<HostFileSystem> files = HostFileSystem::ForStartDirectory(shared);
    EXPECT_EQ(files->drives().roots[DriveIndex('T')], temp.path()) << "reading follows it";
    const DosCode code = files->SetVolumeLabel(20, "NEU");
    if (row.followed) {
      EXPECT_DOS(dos::kOk, code) << row.name;
      EXPECT_NE(temp.ReadFile("private/Fenrik.INI"), content) << row.name;
    } else {
      EXPECT_DOS(dos::kAccessDenied, code) << row.name;
      EXPECT_EQ(temp.ReadFile("private/Fenrik.INI"), content) << row.name;
      std::string label;
      EXPECT_DOS(dos::kFileNotFound, files->GetVolumeLabel(20, label)) << "the old label stays";
    }
  }
}

}  // namespace
}  // namespace fenrik
