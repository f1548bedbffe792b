// Copies that must not destroy or hang: a failing copy onto a symbolic link, and a source
// that is a regular-typed pseudo-file whose reads wait for ever.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "host/child_process.h"
#include "host/host_drive_fixture.h"

namespace fenrik {
namespace {

// A full disk ends a copy onto a symbolic link: the file it leads to is as it was (or still
// not there), and the link the user made stays as it was.
TEST_F(HostDriveTest, AFailedCopyThroughALinkLeavesTheLinkAndItsFile) {
  temp.MakeDirectory("small");
  ScopedMount tmpfs(temp.Path("small"), "tmpfs", "size=1m");
  if (!tmpfs.mounted()) GTEST_SKIP() << "cannot mount tmpfs here";
  temp.WriteFile("big", std::string(3 << 20, 'x'));
  struct Row {
    const char* name;
    bool targetExists;
  };
  for (const Row& row : {Row{"link to a file", true}, Row{"dangling link", false}}) {
    unlink(temp.Path("small/file").c_str());
    unlink(temp.Path("link").c_str());
    if (row.targetExists) temp.WriteFile("small/file", "old");
    ASSERT_EQ(symlink("small/file", temp.Path("link").c_str()), 0);
    FileCopyJob job;
    job.source = "T:\\big";
    job.target = "T:\\link";
    job.replace = Replace::kExisting;
    EXPECT_DOS(dos::kWriteFault, files.CopyWholeFile(job)) << row.name;
    EXPECT_EQ(temp.Exists("small/file"), row.targetExists) << row.name;
    if (row.targetExists) { EXPECT_EQ(temp.ReadFile("small/file"), "old") << row.name; }
    struct stat info;
    EXPECT_EQ(lstat(temp.Path("link").c_str(), &info), 0) << row.name << ": the link stays";
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << row.name;
  }
}

// /proc/kmsg is a regular file whose read waits for the next kernel message. A copy of it
// takes what is there and ends; it never hangs the program.
TEST(HostileCopy, APseudoFileThatWouldBlockNeverHangsTheCopy) {
  const int probe = open("/proc/kmsg", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (probe < 0) GTEST_SKIP() << "/proc/kmsg cannot be read here (needs CAP_SYSLOG)";
  close(probe);
  TempDir temp;
  DriveTable table = temp.AsDrive('T');
  table.roots[DriveIndex('P')] = "/proc";
  const int answer = RunInChild([&] {
    HostFileSystem files(table, "", temp.path());
    FileCopyJob job;
    job.source = "P:\\kmsg";
    job.target = "T:\\kmsg";
    const DosCode copied = files.CopyWholeFile(job);
    if (copied != dos::kOk) return 100 + copied % 100;
    FileHandle file = kNoFile;
    if (files.Open("P:\\kmsg", OpenMode::kRead, file) != dos::kOk) return 2;
    char buffer[4096];
    std::size_t length = 1;
    DosCode read = dos::kOk;
    while (read == dos::kOk && length > 0) read = files.Read(file, buffer, sizeof buffer, length);
    files.Close(file);
    return read == dos::kOk ? 0 : 3;
  });
  EXPECT_EQ(answer, 0) << "-2: the copy or the read hung and was killed";
  EXPECT_TRUE(temp.Exists("kmsg"));
}

}  // namespace
}  // namespace fenrik
