// Paths built to make the layer act on something other than what they name: a NUL byte that
// the kernel would take as the end, a drive's root as the file to create or delete, a host
// path whose ".." leaves a drive, and a start directory that no letter can hold.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <string>

#include "host/host_drive_fixture.h"

namespace fenrik {
namespace {

std::string WorkingDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

const std::string kNulPath = std::string("T:\\DIR\\victim") + '\0' + "more";

TEST_F(HostDriveTest, APathHoldingANulIsRefusedBeforeAnythingIsTouched) {
  temp.WriteFile("DIR/victim", "precious");
  temp.WriteFile("source", "other bytes");
  temp.MakeDirectory("DIR/victim.d");
  const mode_t mode = Mode("DIR/victim");
  const std::string nulDirectory = std::string("T:\\DIR\\victim.d") + '\0' + "x";
  struct Row {
    const char* name;
    std::function<DosCode()> call;
    DosCode code = dos::kPathNotFound;
  };
  FileHandle file = kNoFile;
  std::uint8_t attr = 0;
  std::string host;
  SearchResult entry;
  std::unique_ptr<DirectorySearch> search;
  const Row rows[] = {
      {"DeleteFile", [&] { return files.DeleteFile(kNulPath); }},
      {"Open kCreate", [&] { return files.Open(kNulPath, OpenMode::kCreate, file); }},
      {"Open kReadWrite", [&] { return files.Open(kNulPath, OpenMode::kReadWrite, file); }},
      {"CopyWholeFile onto it", [&] { return CopyWhole("T:\\source", kNulPath); }},
      // A copy reports a source it cannot open as 2, whatever the reason.
      {"CopyWholeFile from it", [&] { return CopyWhole(kNulPath, "T:\\copy"); },
       dos::kFileNotFound},
      {"Rename it", [&] { return files.Rename(kNulPath, "T:\\moved"); }},
      {"Rename onto it", [&] { return files.Rename("T:\\source", kNulPath); }},
      {"Rename to a bare name", [&] { return files.Rename("T:\\source", kNulPath.substr(7)); }},
      {"SetAttributes", [&] { return files.SetAttributes(kNulPath, kAttrReadOnly | kAttrHidden); }},
      {"GetAttributes", [&] { return files.GetAttributes(kNulPath, attr); }},
      {"CopyLink onto it",
       [&] { return files.CopyLink("T:\\source", kNulPath, Replace::kExisting, LinkDate::kNow); }},
      {"OpenPendingFile onto it",
       [&] { return files.OpenPendingFile(kNulPath, Replace::kExisting, file); }},
      {"CopyInto from it",
       [&] {
         FileHandle pending = kNoFile;
         const DosCode opened = files.OpenPendingFile("T:\\copy", Replace::kNever, pending);
         if (opened != dos::kOk) return opened;
         const DosCode code = files.CopyInto(kNulPath, pending);
         files.Close(pending);
         return code;
       },
       dos::kFileNotFound},
      {"SetEntryTime", [&] { return files.SetEntryTime(kNulPath, 0x5A210000); }},
      {"FindFirst", [&] { return files.FindFirst(kNulPath, kAttrAll, entry, search); }},
      {"FindFirst with wildcards",
       [&] { return files.FindFirst(nulDirectory + "\\*.*", kAttrAll, entry, search); }},
      {"RemoveDirectory", [&] { return files.RemoveDirectory(nulDirectory); }},
      {"CreateDirectory", [&] { return files.CreateDirectory(kNulPath); }},
      {"ChangeDirectory", [&] { return files.ChangeDirectory(nulDirectory); }},
      {"DosToHost", [&] { return files.DosToHost(kNulPath, host); }},
  };
  for (const Row& row : rows) {
    EXPECT_DOS(row.code, row.call()) << row.name;
    EXPECT_EQ(temp.ReadFile("DIR/victim"), "precious") << row.name;
    EXPECT_EQ(Mode("DIR/victim"), mode) << row.name;
    EXPECT_TRUE(temp.Exists("DIR/victim.d")) << row.name;
    EXPECT_TRUE(temp.Exists("source")) << row.name;
    EXPECT_FALSE(temp.Exists("copy") || temp.Exists("moved")) << row.name;
  }
  char value[64];
  EXPECT_LT(getxattr(temp.Path("DIR/victim").c_str(), "user.DOSATTRIB", value, sizeof value), 0)
      << "no attribute was stored on the victim";
  EXPECT_EQ(files.CurrentDirectory(), "T:\\");
  std::string dos = "unchanged";
  EXPECT_FALSE(files.HostToDos(temp.Path("DIR/victim") + std::string(1, '\0') + "x", dos));
  EXPECT_EQ(dos, "unchanged");
}

// A drive's root is never the file an operation creates, truncates or deletes: its path
// names the drive, not a file in it.
TEST(HostilePaths, ADriveRootIsNoFileToCreateOrDelete) {
  TempDir temp;
  temp.WriteFile("source", "bytes");
  DriveTable table = temp.AsDrive('T');
  table.roots[DriveIndex('D')] = temp.Path("later");  // missing at start: stays mapped
  HostFileSystem files(table, "", temp.path());
  struct Row {
    const char* name;
    std::function<DosCode()> call;
  };
  FileHandle file = kNoFile;
  const Row rows[] = {
      {"Open kCreate", [&] { return files.Open("D:\\", OpenMode::kCreate, file); }},
      {"Open kCreate without '\\'", [&] { return files.Open("D:", OpenMode::kCreate, file); }},
      {"CopyWholeFile onto the root",
       [&] {
         FileCopyJob job;
         job.source = "T:\\source";
         job.target = "D:\\";
         job.replace = Replace::kExisting;
         return files.CopyWholeFile(job);
       }},
      {"CopyLink onto the root",
       [&] { return files.CopyLink("T:\\source", "D:\\", Replace::kExisting, LinkDate::kNow); }},
      {"OpenPendingFile at the root",
       [&] { return files.OpenPendingFile("D:\\", Replace::kExisting, file); }},
      {"DeleteFile of the root", [&] { return files.DeleteFile("D:\\"); }},
  };
  for (const Row& row : rows) {
    EXPECT_DOS(dos::kAccessDenied, row.call()) << row.name << ", root missing";
    EXPECT_FALSE(temp.Exists("later")) << row.name << ": nothing made at the root's place";
  }
  // The root turned into a file after the start (the drive stays mapped): still no file.
  temp.WriteFile("later", "precious");
  for (const Row& row : rows) {
    EXPECT_DOS(dos::kAccessDenied, row.call()) << row.name << ", root a file";
    EXPECT_EQ(temp.ReadFile("later"), "precious") << row.name;
  }
}

TEST(HostilePaths, DotDotInAHostPathIsResolvedBeforeTheDriveIsChosen) {
  TempDir temp;
  temp.MakeDirectory("b");
  temp.MakeDirectory("a");
  DriveTable table;
  table.roots[DriveIndex('D')] = temp.path();
  table.roots[DriveIndex('F')] = temp.Path("b");
  HostFileSystem files(table, "", temp.path());
  struct Row {
    std::string host;
    const char* dos;
  };
  const Row rows[] = {
      {temp.Path("b/../a/x"), "D:\\a\\x"},  // leaves F: for D:
      {temp.Path("b/.."), "D:\\"},
      {temp.Path("b/./x/."), "F:\\x"},
      {temp.Path("a/../b/x"), "F:\\x"},     // enters F: from outside
      {temp.Path("b/x/../../b"), "F:\\"},
  };
  for (const Row& row : rows) {
    std::string dos;
    ASSERT_TRUE(files.HostToDos(row.host, dos)) << row.host;
    EXPECT_EQ(dos, row.dos) << row.host;
    std::string back;
    ASSERT_DOS(dos::kOk, files.DosToHost(dos, back)) << row.host;
    EXPECT_EQ(back, NormalizeHostPath(row.host)) << "the same place, " << row.host;
  }
  std::string dos;
  ASSERT_TRUE(files.HostToDos("/../" + temp.Path("b/x").substr(1), dos));
  EXPECT_EQ(dos, "F:\\x") << "nothing lies above /";
}

// The layer keeps the process working directory equal to the current directory (a started
// program and a relative host path see the same place); with every letter taken the start
// directory cannot be mapped, and the current directory becomes C:'s root, for both.
TEST(HostilePaths, WithEveryLetterTakenTheProcessFollowsTheCurrentDirectory) {
  TempDir temp;
  DriveTable table;
  for (int drive = 0; drive < 26; ++drive) {
    const std::string name(1, static_cast<char>('a' + drive));
    table.roots[drive] = temp.MakeDirectory(name);
  }
  const std::string start = temp.MakeDirectory("start");
  ASSERT_EQ(chdir(start.c_str()), 0);
  HostFileSystem files(table, "", start);
  EXPECT_EQ(files.CurrentDirectory(), "C:\\");
  EXPECT_EQ(WorkingDirectory(), temp.Path("c"));
}

}  // namespace
}  // namespace fenrik
