// The one helper that replaces a file in one step: what the new file keeps of the old one,
// what it refuses, and that it never leaves a temporary file behind.
#include "platform/host/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "host/child_process.h"
#include "host/host_drive_fixture.h"
#include "support/common_temp_dir.h"

namespace fenrik {
namespace {

std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicFile, TheNewFileKeepsTheOldOnesModeAndOwner) {
  TempDir temp;
  const std::string path = temp.WriteFile("Fenrik.INI", "alt");
  ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(ReplaceFileAtomically(path, "neu"), 0);
  EXPECT_EQ(temp.ReadFile("Fenrik.INI"), "neu");
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(info.st_uid, kNobody);
  EXPECT_EQ(info.st_gid, kNobody);
  EXPECT_EQ(Names(temp.path()), std::vector<std::string>{"Fenrik.INI"});
}

TEST(AtomicFile, WhatIsNoRegularFileIsNeverReplaced) {
  TempDir temp;
  ASSERT_EQ(mkfifo(temp.Path("fifo").c_str(), 0644), 0);
  temp.MakeDirectory("dir");
  ASSERT_EQ(symlink("fifo", temp.Path("link").c_str()), 0);
  for (const char* name : {"fifo", "dir", "link"}) {
    EXPECT_EQ(ReplaceFileAtomically(temp.Path(name), "x"), EACCES) << name;
  }
  struct stat info;
  ASSERT_EQ(lstat(temp.Path("fifo").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"dir", "fifo", "link"}));
}

// The copy commands put a new file in place without replacing one that appeared meanwhile,
// and write it through the descriptor themselves; a name at the host's limit still gets a
// temporary file beside it.
TEST(AtomicFile, ANewTargetIsNeverPutOverOneThatAppearedMeanwhile) {
  TempDir temp;
  const std::string name(255, 'n');
  AtomicFile file;
  ASSERT_EQ(file.Begin(temp.Path(name)), 0);
  EXPECT_EQ(file.Target(), temp.Path(name));
  ASSERT_EQ(write(file.Descriptor(), "new", 3), 3);
  temp.WriteFile(name, "appeared");
  EXPECT_EQ(file.Commit({.replace = Replace::kNever, .sync = false}), EEXIST);
  EXPECT_EQ(temp.ReadFile(name), "appeared");
  EXPECT_EQ(Names(temp.path()), std::vector<std::string>{name});

  AtomicFile second;
  ASSERT_EQ(second.Begin(temp.Path("other")), 0);
  ASSERT_EQ(write(second.Descriptor(), "new", 3), 3);
  EXPECT_EQ(second.Commit({.replace = Replace::kNever}), 0);
  EXPECT_EQ(temp.ReadFile("other"), "new");
  {
    AtomicFile abandoned;
    ASSERT_EQ(abandoned.Begin(temp.Path("other")), 0);
  }
  EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{name, "other"}))
      << "an uncommitted file leaves nothing";
}

TEST(AtomicFile, LinksAreResolvedComponentByComponent) {
  TempDir temp;
  temp.MakeDirectory("real/sub");
  ASSERT_EQ(symlink("real", temp.Path("dirlink").c_str()), 0);
  ASSERT_EQ(symlink("../sub/file", temp.Path("real/sub/filelink").c_str()), 0);
  struct Row {
    std::string path;
    std::string target;
  };
  const Row rows[] = {
      {temp.Path("dirlink/sub/new"), temp.Path("real/sub/new")},
      {temp.Path("dirlink/sub/filelink"), temp.Path("real/sub/file")},
      {temp.Path("dirlink/../real/./sub//new"), temp.Path("real/sub/new")},
  };
  for (const Row& row : rows) {
    std::string target;
    ASSERT_EQ(ResolveForWriting(row.path, target), 0) << row.path;
    EXPECT_EQ(target, row.target) << row.path;
  }
  ASSERT_EQ(symlink("loop", temp.Path("loop").c_str()), 0);
  std::string target;
  EXPECT_EQ(ResolveForWriting(temp.Path("loop"), target), ELOOP);
  EXPECT_EQ(ResolveForWriting(temp.Path("missing/new"), target), ENOENT);
}

// Whichever step fails, the old file is as it was and no temporary file is left: the disk
// fills up while the new content is written, the file system is read-only, the user may not
// write the directory, the target has become a directory before the rename.
TEST(AtomicFile, EveryFailureLeavesTheOldFileAndNothingElse) {
  TempDir temp;
  const std::string old = "[Laufwerke]\nC=/\n";
  temp.MakeDirectory("small");
  ScopedMount small(temp.Path("small"), "tmpfs", "size=64k");
  if (!small.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  temp.WriteFile("small/Fenrik.INI", old);
  EXPECT_EQ(ReplaceFileAtomically(temp.Path("small/Fenrik.INI"), std::string(1 << 20, 'x')),
            ENOSPC);
  EXPECT_EQ(temp.ReadFile("small/Fenrik.INI"), old);
  EXPECT_EQ(Names(temp.Path("small")), std::vector<std::string>{"Fenrik.INI"});

  ASSERT_EQ(mount("none", temp.Path("small").c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                  "size=64k"), 0);
  EXPECT_EQ(ReplaceFileAtomically(temp.Path("small/Fenrik.INI"), "neu"), EROFS);
  EXPECT_EQ(temp.ReadFile("small/Fenrik.INI"), old);

  // Root may write any directory; an ordinary user with a writable file in his own
  // directory that he may not write.
  ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
  const std::string locked = temp.WriteFile("locked/Fenrik.INI", old);
  ASSERT_EQ(chown(locked.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chown(temp.Path("locked").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chmod(temp.Path("locked").c_str(), 0555), 0);
  EXPECT_EQ(RunInChild([&] { return ReplaceFileAtomically(locked, "neu"); }, ChildUser::kNobody),
            EACCES);
  EXPECT_EQ(temp.ReadFile("locked/Fenrik.INI"), old);
  EXPECT_EQ(Names(temp.Path("locked")), std::vector<std::string>{"Fenrik.INI"});

  temp.MakeDirectory("late");
  AtomicFile file;
  ASSERT_EQ(file.Begin(temp.Path("late/Fenrik.CFG")), 0);
  ASSERT_EQ(write(file.Descriptor(), "neu", 3), 3);
  temp.WriteFile("late/Fenrik.CFG/inside", "kept");
  EXPECT_NE(file.Commit(), 0);
  EXPECT_EQ(temp.ReadFile("late/Fenrik.CFG/inside"), "kept");
  EXPECT_EQ(Names(temp.Path("late")), std::vector<std::string>{"Fenrik.CFG"});
}

}  // namespace
}  // namespace fenrik
