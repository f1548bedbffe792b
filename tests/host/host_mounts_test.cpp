// Behaviour that needs another file system inside the drive: a ramfs (no user extended
// attributes, no block counts), a small tmpfs (a full disk, another device) and a FUSE
// mount that nobody serves. The tests skip when the process may not mount.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/host_drive_fixture.h"
#include "platform/host/dos_attrib.h"

namespace fenrik {
namespace {

#define MOUNT_OR_SKIP(variable, directory, type, options)                     \
  temp.MakeDirectory(directory);                                              \
  ScopedMount variable(temp.Path(directory), type, options);                  \
  if (!variable.mounted()) GTEST_SKIP() << "cannot mount " << type << " here"

TEST_F(HostDriveTest, WithoutExtendedAttributesTheStoredBitsAreSimplyNotKept) {
  MOUNT_OR_SKIP(ramfs, "ram", "ramfs", "");
  temp.WriteFile("ram/file");
  temp.MakeDirectory("ram/dir");
  ASSERT_NE(setxattr(temp.Path("ram/file").c_str(), kDosAttribName, "0x2", 3, 0), 0)
      << "this ramfs stores user attributes after all";
  EXPECT_DOS(dos::kOk, files.SetAttributes("T:\\ram\\file", kAttrHidden | kAttrSystem));
  EXPECT_EQ(Entry("T:\\ram\\file").attr, kAttrArchive);
  EXPECT_DOS(dos::kOk, files.SetAttributes("T:\\ram\\file", kAttrReadOnly));
  EXPECT_EQ(Entry("T:\\ram\\file").attr, kAttrReadOnly | kAttrArchive) << "read-only works";
  std::uint8_t changed = 0;
  EXPECT_DOS(dos::kOk, files.ChangeAttributes("T:\\ram\\file", 0xFF & ~kAttrReadOnly,
                                              kAttrSystem, changed));
  EXPECT_EQ(changed, kAttrArchive) << "as it reads afterwards";
  EXPECT_EQ(Entry("T:\\ram\\file").attr, kAttrArchive);
  const std::vector<SearchResult> listed = Search("T:\\ram\\*.*");
  EXPECT_EQ(listed.size(), 4u);
  EXPECT_TRUE(Entry("T:\\ram").isMountPoint);

  // ramfs counts no blocks: the geometry says 0 clusters and nothing divides by them.
  DriveTable table;
  table.roots[DriveIndex('R')] = temp.Path("ram");
  HostFileSystem ramDrive(table, "", temp.Path("ram"));
  const DriveGeometry geometry = ramDrive.GetDriveGeometry(0);
  EXPECT_NE(geometry.sectorsPerCluster, kInvalidGeometry);
  EXPECT_EQ(geometry.totalClusters, 0u);
  EXPECT_EQ(ramDrive.FreeBytes(0), 0);
}

TEST_F(HostDriveTest, AnEntryOnAnotherFileSystemLeavesTheOthersTheirStoredBits) {
  // The ramfs (its own root, and a file in it behind a link) cannot hold user attributes;
  // the files beside them on the disk can, and must still show theirs.
  MOUNT_OR_SKIP(ramfs, "list/ram", "ramfs", "");
  temp.WriteFile("list/ram/file");
  ASSERT_EQ(symlink("ram/file", temp.Path("list/link").c_str()), 0);
  std::vector<std::string> stored;
  const auto afterBoth = [&] {
    bool ram = false, link = false;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path("list"))) {
      const std::string name = entry.path().filename().string();
      ram = ram || name == "ram";
      link = link || name == "link";
      if (ram && link && name[0] == 'f') return true;
    }
    return false;
  };
  while (stored.size() < 16 || (!afterBoth() && stored.size() < 1000)) {
    const std::string name = "f" + std::to_string(stored.size());
    ASSERT_EQ(setxattr(temp.WriteFile("list/" + name).c_str(), kDosAttribName, "0x4", 3, 0), 0);
    stored.push_back(name);
  }
  for (const SearchResult& entry : Search("T:\\list\\*.*")) {
    if (entry.name[0] == 'f') {
      EXPECT_EQ(int{entry.attr}, kAttrSystem) << entry.name;
    }
  }
}

TEST_F(HostDriveTest, AFullDiskEndsTheCopyWithAWriteFault) {
  MOUNT_OR_SKIP(tmpfs, "small", "tmpfs", "size=1m");
  temp.WriteFile("big", std::string(3 << 20, 'x'));
  EXPECT_DOS(dos::kWriteFault, CopyWhole("T:\\big", "T:\\small\\big", Replace::kNever));
  EXPECT_FALSE(temp.Exists("small/big")) << "no partial file is left";

  FileHandle file = kNoFile;
  ASSERT_DOS(dos::kOk, files.Open("T:\\small\\direct", OpenMode::kCreate, file));
  const std::string block(256 << 10, 'y');
  std::size_t written = 0;
  DosCode code = dos::kOk;
  for (int i = 0; i < 8 && code == dos::kOk; ++i) {
    code = files.Write(file, block.data(), block.size(), written);
  }
  EXPECT_DOS(dos::kWriteFault, code);
  EXPECT_LT(written, block.size());
  EXPECT_DOS(dos::kOk, files.Close(file));
}

TEST_F(HostDriveTest, AnotherFileSystemIsAMountPoint) {
  MOUNT_OR_SKIP(tmpfs, "mnt", "tmpfs", "size=4m");
  temp.WriteFile("file", "across");
  temp.WriteFile("mnt/inside", "back");
  const SearchResult mount = Entry("T:\\mnt");
  EXPECT_TRUE(mount.isMountPoint);
  EXPECT_EQ(mount.attr, kAttrDirectory);
  bool listed = false;
  for (const SearchResult& entry : Search("T:\\*.*")) {
    if (entry.name == "mnt") listed = entry.isMountPoint;
  }
  EXPECT_TRUE(listed);
  for (const SearchResult& entry : Search("T:\\mnt\\*.*")) {
    EXPECT_FALSE(entry.isMountPoint) << entry.name;
  }
  EXPECT_DOS(dos::kAccessDenied, files.RemoveDirectory("T:\\mnt"));

  EXPECT_DOS(dos::kNotSameDevice, files.Rename("T:\\file", "T:\\mnt\\file"));
  {
    // Between the two directories held open, as a move's walk holds them: the same answer.
    const std::unique_ptr<DirectoryHold> source = files.HoldDirectory("T:\\");
    const std::unique_ptr<DirectoryHold> target = files.HoldDirectory("T:\\mnt");
    ASSERT_NE(target, nullptr);
    EXPECT_DOS(dos::kNotSameDevice, files.Rename("T:\\file", "T:\\mnt\\file"));
  }
  EXPECT_TRUE(temp.Exists("file"));
  // The copy across file systems takes the read/write path.
  ASSERT_DOS(dos::kOk, CopyWhole("T:\\file", "T:\\mnt\\file", Replace::kNever));
  EXPECT_EQ(temp.ReadFile("mnt/file"), "across");
  ASSERT_DOS(dos::kOk, CopyWhole("T:\\mnt\\inside", "T:\\back", Replace::kNever));
  EXPECT_EQ(temp.ReadFile("back"), "back");
}

// A mount whose program has gone (a network file system that lost its server) can be read
// in its parent's directory but not looked at. It is still listed, as readdir knows it, and
// entering it fails: no listing hides it and no walk passes over it in silence.
TEST_F(HostDriveTest, AnEntryThatCannotBeLookedAtIsListedNotDropped) {
  temp.MakeDirectory("dead");
  temp.WriteFile("file");
  const int fuse = open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (fuse < 0) GTEST_SKIP() << "no /dev/fuse here";
  const std::string options =
      "fd=" + std::to_string(fuse) + ",rootmode=40000,user_id=0,group_id=0";
  ScopedMount dead(temp.Path("dead"), "fuse", options.c_str());
  close(fuse);  // nobody serves the mount: every look at it fails
  if (!dead.mounted()) GTEST_SKIP() << "cannot mount a FUSE file system here";

  const auto listed = [](std::unique_ptr<DirectorySearch>& search, DosCode code,
                         SearchResult& entry) {
    for (; code == dos::kOk; code = search->FindNext(entry)) {
      if (entry.name == "dead") return int{entry.attr};
    }
    return -1;
  };
  SearchResult entry;
  std::unique_ptr<DirectorySearch> search;
  EXPECT_EQ(listed(search, files.FindFirst("T:\\*.*", kAttrAll, entry, search), entry),
            kAttrDirectory);
  EXPECT_EQ(listed(search, files.FindFirstNames("T:\\*.*", entry, search), entry),
            kAttrDirectory);
  const DosCode entered = files.FindFirst("T:\\dead\\*.*", kAttrAll, entry, search);
  EXPECT_NE(entered, dos::kOk);
  EXPECT_NE(entered, dos::kFileNotFound) << "not an empty directory";
}

}  // namespace
}  // namespace fenrik
