// Copies that never harm a target: pending files (nameless, and with the temporary name the
// file systems without O_TMPFILE get), the copy of a file's bytes into one, links put over a
// target, and the time of any entry.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/child_process.h"
#include "host/host_drive_fixture.h"
#include "platform/host/dos_attrib.h"
#include "platform/host/host_time.h"
#include "util/dos_date.h"

namespace fenrik {
namespace {

// Every name in a host directory, sorted: a leftover temporary file shows here.
std::vector<std::string> HostNames(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives names in no fixed order. Sorting lets a test compare against a
  // literal list, which must itself be written in byte order.
  std::sort(names.begin(), names.end());
  return names;
}

using NameList = std::vector<std::string>;

// The parameter chooses how a pending file exists before its commit: true gives it a temporary
// name in the target's directory, false leaves it nameless. Each TEST_P below runs once per way
// and must see the same results, except where it asks GetParam itself.
class PendingFileTest : public HostDriveTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The base class has built files by now, and no test body has run, so the choice holds from the
  // first pending file on.
  PendingFileTest() { files.UseNamedPendingFiles(GetParam()); }

  // A pending file for target holding content; the handle stays open.
  FileHandle Pending(std::string_view target, std::string_view content,
                     Replace replace = Replace::kExisting) {
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot stand
    // in a function that returns one. After a failure the caller gets whatever handle is there.
    // The caller must commit or close it.
    FileHandle file = kNoFile;
    EXPECT_DOS(dos::kOk, files.OpenPendingFile(target, replace, file));
    std::size_t written = 0;
    EXPECT_DOS(dos::kOk, files.Write(file, content.data(), content.size(), written));
    return file;
  }
};

// Bool() supplies false and true, and the lambda turns them into the test name's suffix.
INSTANTIATE_TEST_SUITE_P(NamelessAndNamed, PendingFileTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Named" : "Nameless";
                         });

TEST_P(PendingFileTest, ANewTargetAppearsOnlyWhenCommitted) {
  temp.MakeDirectory("dir");
  // kNever fits a target that does not exist yet. The bytes are already written when the next line
  // checks that no name shows.
  const FileHandle file = Pending("T:\\dir\\new.txt", "complete", Replace::kNever);
  EXPECT_FALSE(temp.Exists("dir/new.txt"));
  ASSERT_DOS(dos::kOk, files.CommitPendingFile(file));
  EXPECT_EQ(temp.ReadFile("dir/new.txt"), "complete");
  // The exact list also proves that no temporary name stayed behind.
  EXPECT_EQ(HostNames(temp.Path("dir")), (NameList{"new.txt"}));
  EXPECT_DOS(dos::kInvalidHandle, files.Close(file)) << "the commit closed it";
}

TEST_P(PendingFileTest, ClosingWithoutACommitLeavesNothingAndTheOldTargetAsItWas) {
  temp.WriteFile("dir/old.txt", "old");
  const FileHandle file = Pending("T:\\dir\\old.txt", "half");
  // Closing is the way to give up a pending file: the bytes are dropped and the target is not
  // touched.
  EXPECT_DOS(dos::kOk, files.Close(file));
  EXPECT_EQ(temp.ReadFile("dir/old.txt"), "old");
  EXPECT_EQ(HostNames(temp.Path("dir")), (NameList{"old.txt"}));
}

TEST_P(PendingFileTest, ATargetThatAppearedMeanwhileIsNeverReplaced) {
  temp.MakeDirectory("dir");
  const FileHandle file = Pending("T:\\dir\\race.txt", "ours", Replace::kNever);
  // Written straight to the disk, past files, as another program would do between open and commit.
  // The open saw a free name, so the refusal has to come from the commit.
  temp.WriteFile("dir/race.txt", "theirs");
  EXPECT_DOS(dos::kAccessDenied, files.CommitPendingFile(file));
  EXPECT_EQ(temp.ReadFile("dir/race.txt"), "theirs");
  // The refused commit also clears away its own temporary file.
  EXPECT_EQ(HostNames(temp.Path("dir")), (NameList{"race.txt"}));
}

TEST_P(PendingFileTest, ReplacingPutsTheNewFileOverTheOldInOneStep) {
  // The old target is read-only and has a second name: the second name keeps the old bytes,
  // which is what a copy onto the source's own hard link must do.
  temp.WriteFile("dir/old.txt", "old");
  // A hard link: both names lead to one inode. Writing into the old file would change alias.txt
  // too, while putting a new file under the name leaves the alias with the old inode.
  ASSERT_EQ(link(temp.Path("dir/old.txt").c_str(), temp.Path("dir/alias.txt").c_str()), 0);
  ASSERT_EQ(chmod(temp.Path("dir/old.txt").c_str(), 0444), 0);
  const FileHandle file = Pending("T:\\dir\\old.txt", "new");
  // Mode 0444 on the old file does not stop this, since the commit exchanges the name and writes
  // nothing into the old file.
  ASSERT_DOS(dos::kOk, files.CommitPendingFile(file));
  EXPECT_EQ(temp.ReadFile("dir/old.txt"), "new");
  EXPECT_EQ(temp.ReadFile("dir/alias.txt"), "old");
  EXPECT_EQ(HostNames(temp.Path("dir")), (NameList{"alias.txt", "old.txt"}));

}

TEST_P(PendingFileTest, ALinkAtTheTargetIsWrittenThrough) {
  // As every write of the program: the link stays a link, the file it leads to gets the bytes
  // (also one still to be made).
  temp.WriteFile("dir/pointed.txt", "pointed");
  // Both link texts are relative, so they count from the directory that holds the link: the
  // pending file must end up as dir/pointed.txt or dir/later.txt.
  ASSERT_EQ(symlink("pointed.txt", temp.Path("dir/link.txt").c_str()), 0);
  ASSERT_EQ(symlink("later.txt", temp.Path("dir/dangling").c_str()), 0);
  ASSERT_DOS(dos::kOk,
             files.CommitPendingFile(Pending("T:\\dir\\link.txt", "new")));
  ASSERT_DOS(dos::kOk,
             files.CommitPendingFile(Pending("T:\\dir\\dangling", "made")));
  EXPECT_TRUE(S_ISLNK(Mode("dir/link.txt")));
  EXPECT_EQ(temp.ReadFile("dir/pointed.txt"), "new");
  EXPECT_EQ(temp.ReadFile("dir/later.txt"), "made");
  // Four names: the two links and the two files they lead to, one of them new, with no temporary
  // file beside them.
  EXPECT_EQ(HostNames(temp.Path("dir")),
            (NameList{"dangling", "later.txt", "link.txt", "pointed.txt"}));

  // A link someone else planted in a shared directory leads nowhere.
  temp.WriteFile("victim", "precious");
  temp.MakeDirectory("shared");
  // Mode 01777 is that of /tmp: anyone may add names, and the sticky bit keeps others from
  // removing them.
  ASSERT_EQ(chmod(temp.Path("shared").c_str(), 01777), 0);
  ASSERT_EQ(symlink(temp.Path("victim").c_str(), temp.Path("shared/planted").c_str()), 0);
  // lchown changes the link itself, not the victim it leads to. Giving a file to another user
  // needs privileges, so this part must run with them.
  ASSERT_EQ(lchown(temp.Path("shared/planted").c_str(), 4321, 4321), 0);
  FileHandle file = kNoFile;
  // Refused at the open, before a byte is written anywhere.
  EXPECT_DOS(dos::kAccessDenied,
             files.OpenPendingFile("T:\\shared\\planted", Replace::kExisting, file));
  EXPECT_EQ(temp.ReadFile("victim"), "precious");
}

TEST_P(PendingFileTest, AReplacedFileLendsItsModeAndOwner) {
  temp.WriteFile("source", "#!/bin/sh\n");
  ASSERT_EQ(chmod(temp.Path("source").c_str(), 0755), 0);
  temp.WriteFile("old", "old");
  // The source has 0755 and the old target 0640, so the final mode tells which of the two won.
  // CopyInto takes over the source's bits for a new file, but here the replaced file's mode must
  // prevail.
  ASSERT_EQ(chmod(temp.Path("old").c_str(), 0640), 0);
  ASSERT_EQ(chown(temp.Path("old").c_str(), 4321, 4322), 0);
  FileHandle file = kNoFile;
  ASSERT_DOS(dos::kOk, files.OpenPendingFile("T:\\old", Replace::kExisting, file));
  ASSERT_DOS(dos::kOk, files.CopyInto("T:\\source", file));
  ASSERT_DOS(dos::kOk, files.CommitPendingFile(file));
  struct stat info;
  ASSERT_EQ(stat(temp.Path("old").c_str(), &info), 0);
  // The mask 07777 strips the file type and keeps set-id and sticky bits, so a stray one would
  // fail the test too.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  if (geteuid() == 0) {
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
  }
  EXPECT_EQ(temp.ReadFile("old"), "#!/bin/sh\n");
}

TEST_P(PendingFileTest, ADirectoryIsNeverReplaced) {
  temp.WriteFile("dir/sub/inside.txt", "inside");
  temp.MakeDirectory("dir/empty");
  // An empty directory is refused like a full one, already at the open.
  for (const char* target : {"T:\\dir\\sub", "T:\\dir\\empty"}) {
    SCOPED_TRACE(target);
    FileHandle file = kNoFile;
    EXPECT_DOS(dos::kAccessDenied, files.OpenPendingFile(target, Replace::kExisting, file));
  }
  // One that appears while the copy runs.
  const FileHandle late = Pending("T:\\dir\\late", "file");
  // The target was free when the pending file was opened, so this refusal rests on the commit.
  temp.MakeDirectory("dir/late");
  EXPECT_DOS(dos::kAccessDenied, files.CommitPendingFile(late));
  EXPECT_EQ(temp.ReadFile("dir/sub/inside.txt"), "inside");
  EXPECT_TRUE(S_ISDIR(Mode("dir/empty")));
  EXPECT_EQ(HostNames(temp.Path("dir")), (NameList{"empty", "late", "sub"}));
}

TEST_P(PendingFileTest, AttributesAndDateGoWithTheFile) {
  temp.MakeDirectory("dir");
  const FileHandle file = Pending("T:\\dir\\kept.txt", "data", Replace::kNever);
  // Attributes and date are set through the handle while the file has no final name, so it appears
  // with both complete. The date comes after the bytes, because a write moves the modification
  // time.
  ASSERT_DOS(dos::kOk, files.SetOpenFileAttributes(file, kAttrReadOnly | kAttrHidden |
                                                             kAttrSystem | kAttrArchive));
  // DOS times count in steps of two seconds. The even 6 comes back unchanged, an odd second could
  // not.
  const std::uint32_t time = PackDosDateTime({2001, 2, 3, 4, 5, 6});
  ASSERT_DOS(dos::kOk, files.SetFileTime(file, time));
  ASSERT_DOS(dos::kOk, files.CommitPendingFile(file));
  const SearchResult entry = Entry("T:\\dir\\kept.txt");
  EXPECT_EQ(int{entry.attr}, kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive);
  EXPECT_EQ(entry.time, time);

  // A name that hides the file itself needs no stored hidden bit.
  const FileHandle dotted = Pending("T:\\dir\\.dotted", "data", Replace::kNever);
  ASSERT_DOS(dos::kOk, files.SetOpenFileAttributes(dotted, kAttrHidden | kAttrArchive));
  ASSERT_DOS(dos::kOk, files.CommitPendingFile(dotted));
  char value[64];
  // A negative result means the attribute could not be read: neither hidden nor archive is stored
  // for this file. The entry below still shows both, hidden coming from the leading dot.
  EXPECT_LT(getxattr(temp.Path("dir/.dotted").c_str(), kDosAttribName, value, sizeof value), 0);
  EXPECT_EQ(int{Entry("T:\\dir\\.dotted").attr}, kAttrHidden | kAttrArchive);
}

// The stored bits live in a user extended attribute, which the kernel lets only those write
// who may write the file; root may write anything. An ordinary user still copies his read-only
// files with every bit, new ones and over a read-only copy of the same name.
TEST_P(PendingFileTest, AnOrdinaryUserCopiesHisReadOnlyFilesWithEveryBit) {
  // The child runs as another user and needs the x bit on the top directory to reach anything
  // below it.
  ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
  const std::string own = temp.MakeDirectory("own");
  temp.WriteFile("own/source", "read-only");
  temp.WriteFile("own/old", "old");
  // The directory is handed over along with the files, because creating and replacing names needs
  // write permission on the directory, not on the files.
  for (const char* name : {"own", "own/source", "own/old"}) {
    ASSERT_EQ(chown(temp.Path(name).c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(chmod(temp.Path("own/source").c_str(), 0444), 0);
  ASSERT_EQ(chmod(temp.Path("own/old").c_str(), 0444), 0);
  const std::uint8_t bits = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;
  struct Row {
    const char* name;
    const char* target;
    const char* host;
    Replace replace;
  } rows[] = {
      {"a new copy", "T:\\own\\new", "own/new", Replace::kNever},
      {"over a read-only copy", "T:\\own\\old", "own/old", Replace::kExisting},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int answer = RunInChild(
        [&] {
          // The child builds its own file system as the ordinary user. The fixture's choice of
          // pending files does not reach this new object, so the next line repeats it.
          HostFileSystem mine(temp.AsDrive('T'), "", temp.path());
          mine.UseNamedPendingFiles(GetParam());
          FileCopyJob job;
          job.source = "T:\\own\\source";
          job.target = row.target;
          job.replace = row.replace;
          job.attr = bits;
          return static_cast<int>(mine.CopyWholeFile(job));
        },
        ChildUser::kNobody);
    EXPECT_EQ(answer, dos::kOk);
    // Read back by the parent through the fixture's file system, so the bits must really be on the
    // disk and not just in the child's memory.
    EXPECT_EQ(int{Entry(row.target).attr}, bits);
    // The read-only bit shows in the mode as the lack of any w bit.
    EXPECT_EQ(Mode(row.host) & 0777, 0444u);
  }
  EXPECT_EQ(temp.ReadFile("own/old"), "read-only");
  EXPECT_EQ(HostNames(own), (NameList{"new", "old", "source"}));
}

// Where the disk keeps no nameless files, the pending file has a name in the target's
// directory while the bytes go in: until it has its mode, nobody but its owner may open it.
TEST_F(HostDriveTest, ANamedPendingFileIsPrivateUntilItHasItsMode) {
  // This test has no parameter and is about the named way, so it switches that on itself.
  files.UseNamedPendingFiles(true);
  temp.WriteFile("dir/secret", "for my eyes");
  ASSERT_EQ(chmod(temp.Path("dir/secret").c_str(), 0600), 0);
  temp.WriteFile("dir/open", "for all");
  ASSERT_EQ(chmod(temp.Path("dir/open").c_str(), 0644), 0);
  // umask can be read only by setting it, so the old value is put back at once. With a mask of 022
  // the last two rows expect 0644.
  const mode_t mask = umask(0);
  umask(mask);
  struct Row {
    const char* name;
    const char* source;  // null: only written, no mode taken
    mode_t final;
  } rows[] = {
      {"a private source", "T:\\dir\\secret", 0600},
      {"a source for all", "T:\\dir\\open", 0644 & ~mask},
      {"written without a source", nullptr, 0666 & ~mask},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Removes the copy of the round before, since kNever would refuse an existing name. In the
    // first round there is nothing to remove and the result does not matter.
    unlink(temp.Path("dir/copy").c_str());
    FileHandle file = kNoFile;
    ASSERT_DOS(dos::kOk, files.OpenPendingFile("T:\\dir\\copy", Replace::kNever, file));
    std::string temporary;
    for (const std::string& name : HostNames(temp.Path("dir"))) {
      // rfind with position 0 tests for a prefix. The rest of the temporary name is left open, and
      // the loop goes through the whole listing to find it.
      if (name.rfind(".fenrik-", 0) == 0) temporary = "dir/" + name;
    }
    ASSERT_FALSE(temporary.empty());
    // 077 covers the rights of group and others. They must be off even for the source that
    // everybody may read, because the final mode comes later.
    EXPECT_EQ(Mode(temporary) & 077, 0u) << "others may open it while it is filled";
    if (row.source != nullptr) {
      ASSERT_DOS(dos::kOk, files.CopyInto(row.source, file));
    } else {
      std::size_t written = 0;
      ASSERT_DOS(dos::kOk, files.Write(file, "x", 1, written));
    }
    ASSERT_DOS(dos::kOk, files.CommitPendingFile(file));
    // The commit's result has the final mode, so the narrow one from the filling phase must not
    // stick.
    EXPECT_EQ(Mode("dir/copy") & 0777, row.final);
  }
}

TEST_P(PendingFileTest, MissingDirectoriesAndLongPaths) {
  FileHandle file = kNoFile;
  EXPECT_DOS(dos::kPathNotFound,
             files.OpenPendingFile("T:\\none\\file.txt", Replace::kNever, file));
  EXPECT_EQ(file, kNoFile);
  // Linux file systems commonly allow 255 bytes for one name, so 300 fail as too long, which the
  // errno table maps to path not found.
  const std::string longName(300, 'n');
  EXPECT_DOS(dos::kPathNotFound, files.OpenPendingFile("T:\\" + longName, Replace::kNever, file));

  // The directory went away before the commit.
  temp.MakeDirectory("gone");
  file = Pending("T:\\gone\\file.txt", "data", Replace::kNever);
  if (GetParam()) {
    // A named pending file keeps its directory in use: it can only go when the file does.
    EXPECT_NE(rmdir(temp.Path("gone").c_str()), 0);
    EXPECT_DOS(dos::kOk, files.Close(file));
  } else {
    // A nameless file is no entry of the directory, so rmdir finds it empty. The commit then has
    // no place to put the name.
    ASSERT_EQ(rmdir(temp.Path("gone").c_str()), 0);
    EXPECT_DOS(dos::kPathNotFound, files.CommitPendingFile(file));
  }
  // Holds for both branches: a commit that fails uses up the handle just as a close does, so a
  // caller must not close it again.
  EXPECT_DOS(dos::kInvalidHandle, files.CommitPendingFile(file));
}

TEST_F(HostDriveTest, CopyIntoCopiesTheBytesAndThePermissionBits) {
  std::string content;
  // 26 shares no large factor with block sizes, so a misplaced block shows: offset 4096 holds 'o'
  // (4096 % 26 = 14), not the 'a' of offset 0.
  for (int i = 0; i < 300000; ++i) content += static_cast<char>('a' + i % 26);
  temp.WriteFile("big", content);
  temp.WriteFile("script", "#!/bin/sh\n");
  ASSERT_EQ(chmod(temp.Path("script").c_str(), 0750), 0);
  for (const char* name : {"big", "script"}) {
    SCOPED_TRACE(name);
    FileHandle file = kNoFile;
    const std::string copy = std::string("T:\\") + name + ".copy";
    ASSERT_DOS(dos::kOk, files.OpenPendingFile(copy, Replace::kNever, file));
    ASSERT_DOS(dos::kOk, files.CopyInto(std::string("T:\\") + name, file));
    ASSERT_DOS(dos::kOk, files.CommitPendingFile(file));
    EXPECT_EQ(temp.ReadFile(std::string(name) + ".copy"), temp.ReadFile(name));
  }
  const mode_t mask = umask(0);
  umask(mask);
  // A new copy takes the source's bits cut by the umask: 0750 stays 0750 under 022, and the
  // execute bits survive.
  EXPECT_EQ(Mode("script.copy") & 0777, 0750 & ~mask);
  EXPECT_EQ(Mode("big.copy") & 0777, 0666 & ~mask);
}

TEST_F(HostDriveTest, CopyIntoRefusesWhatIsNoRegularFile) {
  temp.MakeDirectory("dir");
  ASSERT_EQ(mkfifo(temp.Path("fifo").c_str(), 0644), 0);  // opening it would block
  ASSERT_EQ(symlink("none", temp.Path("dangling").c_str()), 0);
  const struct {
    const char* name;
    const char* source;
    DosCode code;
  } rows[] = {
      {"a FIFO is never opened", "T:\\fifo", dos::kAccessDenied},
      {"a directory", "T:\\dir", dos::kAccessDenied},
      {"a missing file", "T:\\none", dos::kFileNotFound},
      {"a missing directory", "T:\\none\\file", dos::kFileNotFound},
      {"a link to nothing", "T:\\dangling", dos::kFileNotFound},
  };
  // A missing directory in the source path reports file not found here, whereas OpenPendingFile
  // calls a missing directory path not found.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FileHandle file = kNoFile;
    // Opened afresh in each round and given up by the Close below. Since nothing is committed, the
    // name stays free for kNever.
    ASSERT_DOS(dos::kOk, files.OpenPendingFile("T:\\target", Replace::kNever, file));
    EXPECT_DOS(row.code, files.CopyInto(row.source, file));
    EXPECT_DOS(dos::kOk, files.Close(file));
  }
  EXPECT_FALSE(temp.Exists("target"));
  FileHandle reading = kNoFile;
  temp.WriteFile("plain", "x");
  ASSERT_DOS(dos::kOk, files.Open("T:\\plain", OpenMode::kRead, reading));
  // This handle is open and valid, but it belongs to an ordinary file: CopyInto accepts pending
  // files only. The next line tries a number that no open here returned.
  EXPECT_DOS(dos::kInvalidHandle, files.CopyInto("T:\\plain", reading));
  EXPECT_DOS(dos::kInvalidHandle, files.CopyInto("T:\\plain", 12345));
  EXPECT_DOS(dos::kOk, files.Close(reading));
}

TEST_F(HostDriveTest, ASparseFileOverFourGibibytesKeepsItsSizeAndHoles) {
  // 5 GiB that occupy two blocks: the size needs 64 bits, and copying the holes as zeros
  // would write 5 GiB.
  constexpr off_t kSize = (off_t{5} << 30) + 3;
  const std::string source = temp.WriteFile("sparse", "head");
  // Growing a file with truncate adds a hole of zeros without storing them.
  ASSERT_EQ(truncate(source.c_str(), kSize - 3), 0);
  // "r+" keeps the content, while "w" would cut the file to nothing. Writing 3 bytes at kSize - 3
  // then ends exactly at kSize.
  FILE* out = fopen(source.c_str(), "r+");
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(fseeko(out, kSize - 3, SEEK_SET), 0);
  fputs("end", out);
  fclose(out);
  EXPECT_EQ(Entry("T:\\sparse").size, kSize);

  FileHandle file = kNoFile;
  ASSERT_DOS(dos::kOk, files.OpenPendingFile("T:\\copy", Replace::kNever, file));
  ASSERT_DOS(dos::kOk, files.CopyInto("T:\\sparse", file));
  ASSERT_DOS(dos::kOk, files.CommitPendingFile(file));
  struct stat info;
  ASSERT_EQ(stat(temp.Path("copy").c_str(), &info), 0);
  EXPECT_EQ(info.st_size, kSize);
  // st_blocks counts units of 512 bytes whatever the file system's block size. The limit of 1 MiB
  // leaves room for bookkeeping and is far below the 5 GiB size.
  EXPECT_LT(info.st_blocks * 512, off_t{1} << 20) << "the holes were written out";
  EXPECT_EQ(Entry("T:\\copy").size, kSize);
  FILE* in = fopen(temp.Path("copy").c_str(), "r");
  ASSERT_NE(in, nullptr);
  char head[5] = {}, middle[5] = {}, tail[4] = {};
  ASSERT_EQ(fread(head, 1, 4, in), 4u);
  // 3 GiB lies inside the hole and beyond what a signed 32-bit offset can hold.
  ASSERT_EQ(fseeko(in, off_t{3} << 30, SEEK_SET), 0);
  ASSERT_EQ(fread(middle, 1, 4, in), 4u);
  ASSERT_EQ(fseeko(in, kSize - 3, SEEK_SET), 0);
  ASSERT_EQ(fread(tail, 1, 3, in), 3u);
  fclose(in);
  EXPECT_EQ(std::string(head), "head");
  // The length is given because the bytes are zeros: without it the string would end at the first
  // one and be empty.
  EXPECT_EQ(std::string(middle, 4), std::string(4, '\0'));
  EXPECT_EQ(std::string(tail), "end");
}

// A large file goes in pieces of at most 8 MiB, and the hook hears of each boundary between
// them, never of the start or the end; where it says stop, the copy ends at once with nothing
// of it left and the old target as it was, with a nameless and with a named pending file.
TEST_F(HostDriveTest, AWholeCopyTellsItsPiecesAndStopsWhereItIsTold) {
  constexpr std::uint64_t kSize = 40u << 20;
  const std::string content(kSize, 'b');
  temp.WriteFile("big", content);
  const struct {
    const char* label;
    int stopAtLook;  // 0: never
    DosCode code;
  } rows[] = {{"to the end", 0, dos::kOk}, {"stopped at the first look", 1, dos::kCancelled}};
  for (const bool named : {false, true}) {
    files.UseNamedPendingFiles(named);
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.label) + (named ? ", named" : ", nameless"));
      temp.WriteFile("old", "the old version");
      std::vector<std::uint64_t> looks;
      FileCopyJob job;
      job.source = "T:\\big";
      job.target = "T:\\old";
      job.replace = Replace::kExisting;
      job.onBytes = [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, kSize);
        looks.push_back(done);
        return static_cast<int>(looks.size()) != row.stopAtLook;
      };
      EXPECT_DOS(row.code, files.CopyWholeFile(job));
      ASSERT_FALSE(looks.empty());
      EXPECT_LE(looks.front(), std::uint64_t{8} << 20) << "a piece of at most 8 MiB";
      EXPECT_TRUE(std::is_sorted(looks.begin(), looks.end()));
      EXPECT_LT(looks.back(), kSize) << "nothing is told once the whole is there";
      if (row.code == dos::kOk) {
        EXPECT_GE(looks.size(), 2u);
        EXPECT_TRUE(temp.ReadFile("old") == content);
      } else {
        EXPECT_EQ(looks.size(), 1u);
        EXPECT_EQ(temp.ReadFile("old"), "the old version");
      }
      EXPECT_EQ(HostNames(temp.path()), (NameList{"big", "old"})) << "no pending file is left";
    }
  }
}

TEST_F(HostDriveTest, AMoveThroughALinkToItsOwnSourceKeepsTheSource) {
  // The copy goes through the link into the source's own name: deleting the source then
  // would delete the only copy.
  temp.WriteFile("source", "precious");
  ASSERT_EQ(symlink(temp.Path("source").c_str(), temp.Path("link").c_str()), 0);
  FileCopyJob job;
  job.source = "T:\\source";
  job.target = "T:\\link";
  job.replace = Replace::kExisting;
  job.deleteSource = true;
  // The job counts as done although deleteSource is not carried out: link and source lead to one
  // file.
  EXPECT_DOS(dos::kOk, files.CopyWholeFile(job));
  EXPECT_EQ(temp.ReadFile("source"), "precious");
  EXPECT_TRUE(S_ISLNK(Mode("link")));
}

TEST_F(HostDriveTest, ALinkIsPutOverAFileOrALinkButNeverOverADirectory) {
  temp.WriteFile("file", "file");
  temp.WriteFile("dir/inside", "inside");
  // The link text leads nowhere, which does not matter: copying a link carries its text over and
  // needs no target.
  ASSERT_EQ(symlink("somewhere/else", temp.Path("link").c_str()), 0);
  ASSERT_EQ(symlink("x", temp.Path("other").c_str()), 0);
  EXPECT_DOS(dos::kAccessDenied,
             files.CopyLink("T:\\link", "T:\\file", Replace::kNever, LinkDate::kNow));
  EXPECT_EQ(temp.ReadFile("file"), "file");
  ASSERT_DOS(dos::kOk, files.CopyLink("T:\\link", "T:\\file", Replace::kExisting, LinkDate::kNow));
  // The target is itself a link. It is replaced, not followed, unlike a pending file, which writes
  // through a link.
  ASSERT_DOS(dos::kOk, files.CopyLink("T:\\link", "T:\\other", Replace::kExisting, LinkDate::kNow));
  for (const char* name : {"file", "other"}) {
    EXPECT_EQ(std::filesystem::read_symlink(temp.Path(name)).string(), "somewhere/else") << name;
  }
  EXPECT_DOS(dos::kAccessDenied,
             files.CopyLink("T:\\link", "T:\\dir", Replace::kExisting, LinkDate::kNow));
  EXPECT_EQ(temp.ReadFile("dir/inside"), "inside");
  // The refused calls and the replacements have left no helper names behind.
  EXPECT_EQ(HostNames(temp.path()), (NameList{"dir", "file", "link", "other"}));
}

TEST_F(HostDriveTest, SetEntryTimeDatesDirectoriesAndLinksThemselves) {
  temp.WriteFile("dir/file", "x");
  ASSERT_EQ(symlink("dir", temp.Path("link").c_str()), 0);
  const std::uint32_t time = PackDosDateTime({1999, 12, 31, 23, 59, 58});
  // The directory is dated after its file was written, since a new entry would move the
  // directory's own time.
  ASSERT_DOS(dos::kOk, files.SetEntryTime("T:\\dir", time));
  EXPECT_EQ(Entry("T:\\dir").time, time);
  const std::uint32_t other = PackDosDateTime({2010, 6, 1, 8, 0, 0});
  ASSERT_DOS(dos::kOk, files.SetEntryTime("T:\\link", other));
  EXPECT_EQ(Entry("T:\\dir").time, time) << "the link's target keeps its date";
  struct stat info;
  // lstat looks at the link itself, where stat would report the directory it leads to.
  ASSERT_EQ(lstat(temp.Path("link").c_str(), &info), 0);
  EXPECT_EQ(PackedFromHostTime(info.st_mtime), other);
  EXPECT_DOS(dos::kFileNotFound, files.SetEntryTime("T:\\none", time));
  EXPECT_DOS(dos::kPathNotFound, files.SetEntryTime("T:\\none\\x", time));
  // A packed value of zero has month 0 and day 0, which is no date, so it is refused instead of
  // being stored.
  EXPECT_DOS(dos::kAccessDenied, files.SetEntryTime("T:\\dir", 0x00000000));
}

TEST_F(HostDriveTest, AFullDiskLeavesTheOldTargetAndNothingElse) {
  temp.MakeDirectory("small");
  ScopedMount small(temp.Path("small"), "tmpfs", "size=1m");
  if (!small.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  // Written after the mount: put there earlier, the file would be hidden beneath the new file
  // system.
  temp.WriteFile("small/big", "the old version");
  // 3 << 20 is 3 MiB, three times what the mounted file system can hold.
  temp.WriteFile("big", std::string(3 << 20, 'x'));
  FileHandle file = kNoFile;
  ASSERT_DOS(dos::kOk, files.OpenPendingFile("T:\\small\\big", Replace::kExisting, file));
  // The pending file uses the target's file system, so the space runs out there while the old
  // version still has its name.
  EXPECT_DOS(dos::kWriteFault, files.CopyInto("T:\\big", file)) << "onto another file system";
  EXPECT_DOS(dos::kOk, files.Close(file));
  EXPECT_EQ(temp.ReadFile("small/big"), "the old version");
  EXPECT_EQ(HostNames(temp.Path("small")), NameList{"big"});

  // What fits crosses over by the read and write path.
  temp.WriteFile("fits", std::string(300000, 'f'));
  // The name can be opened again, and the room taken by the abandoned copy must be free for these
  // 300000 bytes.
  ASSERT_DOS(dos::kOk, files.OpenPendingFile("T:\\small\\big", Replace::kExisting, file));
  ASSERT_DOS(dos::kOk, files.CopyInto("T:\\fits", file));
  ASSERT_DOS(dos::kOk, files.CommitPendingFile(file));
  EXPECT_EQ(temp.ReadFile("small/big"), temp.ReadFile("fits"));
}

}  // namespace
}  // namespace fenrik

namespace fenrik {
namespace {

// A link that the disk makes but whose answer says it failed, as a network file system's can
// when the answer to its first request was lost.
int LinkThenFail(int oldDirectoryFd, const char* oldPath, int newDirectoryFd,
                 const char* newPath, int flags) {
  if (linkat(oldDirectoryFd, oldPath, newDirectoryFd, newPath, flags) != 0) return -1;
  errno = EIO;
  return -1;
}

TEST_F(HostDriveTest, ACommitWhoseLinkFailsAfterItWasMadeLeavesNoName) {
  files.UseLinkCall(LinkThenFail);
  temp.WriteFile("source", "complete copy");
  temp.WriteFile("old", "old");
  const struct {
    const char* name;
    const char* target;
    Replace replace;
  } rows[] = {
      {"a new target", "T:\\new", Replace::kNever},
      {"onto a file (linked under a temporary name first)", "T:\\old", Replace::kExisting},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NE(CopyWhole("T:\\source", row.target, row.replace), dos::kOk);
    EXPECT_EQ(HostNames(temp.path()), (NameList{"old", "source"}));
    EXPECT_EQ(temp.ReadFile("old"), "old");
  }
}

TEST_F(HostDriveTest, PendingFilesLeftByAKilledCopyGoWhileThoseOfLiveCopiesStay) {
  temp.MakeDirectory("dir");
  const std::string directory = temp.Path("dir");
  // What is not a pending file of a killed copy stays: a copy running now, a name that only
  // looks alike, a link of the name pattern.
  HostFileSystem live(temp.AsDrive('T'), "", temp.path());
  live.UseNamedPendingFiles(true);
  FileHandle running = kNoFile;
  ASSERT_DOS(dos::kOk, live.OpenPendingFile("T:\\dir\\running", Replace::kNever, running));
  temp.WriteFile("dir/.fenrik-notpending", "mine");
  ASSERT_EQ(symlink("target", temp.Path("dir/.fenrik-0123456789ab").c_str()), 0);
  const NameList others = HostNames(directory);
  ASSERT_EQ(others.size(), 3u);
  // A copy killed in the middle of its bytes, on a disk without nameless files.
  const int killed = RunInChild(
      [&] {
        PendingFile pending;
        PendingRules rules;
        rules.named = true;
        if (MakePending(directory + "/target", Replace::kNever, rules, pending) != 0) {
          return 1;
        }
        if (write(pending.fd, "half", 4) != 4) return 2;
        pause();
        return 0;
      },
      ChildUser::kSame, std::chrono::milliseconds(300));
  ASSERT_EQ(killed, kChildTimedOut);
  NameList left = HostNames(directory);
  for (const std::string& name : others) left.erase(std::find(left.begin(), left.end(), name));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(IsPendingName(left[0])) << left[0];

  const struct {
    const char* name;
    void (*clear)(const TempDir& temp);
  } ways[] = {
      {"the start, for a pane's directory, as it is listed",
       [](const TempDir& temp) {
         HostFileSystem started(temp.AsDrive('T'), "", temp.path());
         started.UseNamedPendingFiles(true);  // a disk without nameless files
         started.RemoveLeftoverPendingFiles("T:\\dir");
         SearchResult entry;
         std::unique_ptr<DirectorySearch> search;
         DosCode code = started.FindFirst("T:\\dir\\*.*", kAttrAll, entry, search);
         while (code == dos::kOk) code = search->FindNext(entry);
       }},
      {"a later copy into the directory",
       [](const TempDir& temp) {
         HostFileSystem later(temp.AsDrive('T'), "", temp.path());
         later.UseNamedPendingFiles(true);
         temp.WriteFile("source", "s");
         FileCopyJob job;
         job.source = "T:\\source";
         job.target = "T:\\dir\\copied";
         EXPECT_DOS(dos::kOk, later.CopyWholeFile(job));
         std::filesystem::remove(temp.Path("dir/copied"));
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    if (!temp.Exists("dir/" + left[0])) temp.WriteFile("dir/" + left[0], "half");  // left again
    way.clear(temp);
    EXPECT_EQ(HostNames(directory), others);
  }
  ASSERT_DOS(dos::kOk, live.CommitPendingFile(running));
  EXPECT_TRUE(temp.Exists("dir/running")) << "the live copy was not disturbed";
}

// The start reads a pane's directory once: the listing that shows it removes the pending
// files killed copies left there as it meets their names, and does not show them; a live
// copy's stays, and so does a file that only looks like one. Seen from outside by the
// directory's openings (inotify), each of which is one read of it.
TEST_F(HostDriveTest, LeftoversGoWithTheListingsOwnReadOfTheDirectory) {
  temp.MakeDirectory("dir");
  temp.WriteFile("dir/.fenrik-00000000000a", "left behind");
  temp.WriteFile("dir/.fenrik-00000000000b", "a live copy's");
  temp.WriteFile("dir/.fenrik-0000000000", "too short a name");
  temp.WriteFile("dir/kept", "x");
  const int live = open(temp.Path("dir/.fenrik-00000000000b").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(flock(live, LOCK_EX | LOCK_NB), 0);
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, temp.Path("dir").c_str(), IN_OPEN), 0);

  files.UseNamedPendingFiles(true);  // a disk without nameless files: there is something to do
  files.RemoveLeftoverPendingFiles("T:\\dir");
  std::vector<std::string> listed = Names("T:\\dir\\*.*");
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{".", "..", ".fenrik-0000000000",
                                              ".fenrik-00000000000b", "kept"}));
  EXPECT_FALSE(temp.Exists("dir/.fenrik-00000000000a"));

  int openings = 0;
  alignas(struct inotify_event) char buffer[4096];
  for (ssize_t length; (length = read(watch, buffer, sizeof buffer)) > 0;) {
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
      if (event->len == 0 && (event->mask & IN_OPEN) != 0) ++openings;  // the directory itself
      at += static_cast<ssize_t>(sizeof *event + event->len);
    }
  }
  EXPECT_EQ(openings, 1) << "the directory was read for the leftovers on its own";
  // Later listings leave the directory alone: it was looked through once.
  temp.WriteFile("dir/.fenrik-00000000000c", "left by a later kill");
  EXPECT_EQ(Names("T:\\dir\\*.*").size(), 6u);
  close(watch);
  close(live);
}

// Only a regular file of one name can be what a killed copy left. A FIFO or a device of
// such a name is not even opened (its reader would take that for a writer; a device may act
// on it), and a file that has another name as well is the user's: all of them stay.
TEST_F(HostDriveTest, WhatOnlyLooksLikeALeftoverIsNeitherOpenedNorRemoved) {
  temp.MakeDirectory("dir");
  temp.WriteFile("dir/mine", "the user's");
  ASSERT_EQ(link(temp.Path("dir/mine").c_str(), temp.Path("dir/.fenrik-00000000000a").c_str()),
            0);
  ASSERT_EQ(mkfifo(temp.Path("dir/.fenrik-00000000000b").c_str(), 0644), 0);
  std::vector<std::string> expected = {".", "..", ".fenrik-00000000000a", ".fenrik-00000000000b",
                                       "mine"};
  // /dev/null's numbers; only root may make a device.
  if (mknod(temp.Path("dir/.fenrik-00000000000c").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    expected.push_back(".fenrik-00000000000c");
  }
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, temp.Path("dir").c_str(), IN_OPEN), 0);

  files.UseNamedPendingFiles(true);  // a disk without nameless files: the listing sweeps
  files.RemoveLeftoverPendingFiles("T:\\dir");
  std::vector<std::string> listed = Names("T:\\dir\\*.*");
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);

  std::vector<std::string> opened;
  alignas(struct inotify_event) char buffer[4096];
  for (ssize_t length; (length = read(watch, buffer, sizeof buffer)) > 0;) {
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
      if (event->len > 0 && (event->mask & IN_OPEN) != 0) opened.emplace_back(event->name);
      at += static_cast<ssize_t>(sizeof *event + event->len);
    }
  }
  EXPECT_EQ(opened, std::vector<std::string>{}) << "the listing opened what it found";
  close(watch);
  EXPECT_EQ(temp.ReadFile("dir/.fenrik-00000000000a"), "the user's");
}

}  // namespace
}  // namespace fenrik

namespace fenrik {
namespace {

// A copy's target directory is held as the one the copy made: a link, a file or another
// directory put in its place between its making and its hold is refused (5), a directory gone
// is 3. Once held, every call on its entries goes into it, whatever is put at its name: the
// pending files and their commits (on another thread too, through the job), links, dates,
// directories and the renames of a move.
TEST_P(PendingFileTest, ATargetDirectoryIsHeldAsTheOneMadeAndItsEntriesGoIntoIt) {
  struct Change {
    const char* name;
    void (*change)(TempDir& temp);  // between the making of t/new and its hold
    DosCode code;
  };
  const Change changes[] = {
      {"unchanged", [](TempDir&) {}, dos::kOk},
      {"swapped for a link",
       [](TempDir& temp) {
         std::filesystem::rename(temp.Path("t/new"), temp.Path("aside"));
         std::filesystem::create_directory_symlink(temp.Path("victim"), temp.Path("t/new"));
       },
       dos::kAccessDenied},
      {"swapped for another directory",
       [](TempDir& temp) {
         std::filesystem::rename(temp.Path("t/new"), temp.Path("aside"));
         std::filesystem::create_directory(temp.Path("t/new"));
       },
       dos::kAccessDenied},
      {"swapped for a file",
       [](TempDir& temp) {
         std::filesystem::rename(temp.Path("t/new"), temp.Path("aside"));
         temp.WriteFile("t/new", "file");
       },
       dos::kAccessDenied},
      {"gone", [](TempDir& temp) { std::filesystem::remove_all(temp.Path("t/new")); },
       dos::kPathNotFound},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
      std::filesystem::remove_all(entry.path());
    }
    temp.WriteFile("victim/old.txt", "victim's");
    temp.WriteFile("src/file.txt", "copied");
    temp.WriteFile("src/moved.txt", "moved");
    temp.WriteFile("src/replacing.txt", "replacing");
    ASSERT_EQ(symlink("somewhere", temp.Path("src/link").c_str()), 0);
    temp.MakeDirectory("t");
    const std::unique_ptr<DirectoryHold> top = files.HoldDirectory("T:\\t");
    DirectoryIdentity made;
    ASSERT_DOS(dos::kOk, files.CreateTargetDirectory("T:\\t\\new", made));
    EXPECT_TRUE(made.known());
    temp.WriteFile("t/new/old.txt", "old");
    c.change(temp);
    std::shared_ptr<const DirectoryHold> held;
    EXPECT_DOS(c.code, files.HoldTargetDirectory("T:\\t\\new", made, held));
    if (c.code != dos::kOk) {
      EXPECT_EQ(held, nullptr);
      continue;
    }
    // Held: now it goes aside and the link takes its name.
    std::filesystem::rename(temp.Path("t/new"), temp.Path("aside"));
    std::filesystem::create_directory_symlink(temp.Path("victim"), temp.Path("t/new"));
    const std::vector<std::string> victimBefore = HostNames(temp.Path("victim"));
    FileCopyJob job;
    job.source = "T:\\src\\file.txt";
    job.target = "T:\\t\\new\\file.txt";
    job.attr = kAttrArchive;
    job.time = PackDosDateTime({2020, 5, 6, 7, 8, 10});
    job.targetDirectory = held;
    std::thread([&] { EXPECT_DOS(dos::kOk, files.CopyWholeFile(job)); }).join();
    job.target = "T:\\t\\new\\old.txt";
    job.replace = Replace::kExisting;
    std::thread([&] { EXPECT_DOS(dos::kOk, files.CopyWholeFile(job)); }).join();
    EXPECT_DOS(dos::kOk, CopyWhole("T:\\src\\file.txt", "T:\\t\\new\\here.txt", Replace::kNever));
    EXPECT_DOS(dos::kOk, files.CopyLink("T:\\src\\link", "T:\\t\\new\\link", Replace::kNever,
                                        LinkDate::kSource));
    EXPECT_DOS(dos::kOk, files.CopyLink("T:\\src\\link", "T:\\t\\new\\here.txt",
                                        Replace::kExisting, LinkDate::kNow));
    EXPECT_DOS(dos::kOk, files.CreateDirectory("T:\\t\\new\\sub"));
    EXPECT_DOS(dos::kOk, files.SetEntryTime("T:\\t\\new\\sub", PackDosDateTime({2001, 2, 3, 4, 5, 6})));
    EXPECT_DOS(dos::kOk, files.Rename("T:\\src\\moved.txt", "T:\\t\\new\\moved.txt"));
    EXPECT_DOS(dos::kOk, files.RenameReplacing("T:\\src\\replacing.txt", "T:\\t\\new\\file.txt"));
    EXPECT_EQ(HostNames(temp.Path("victim")), victimBefore) << "written through the link";
    EXPECT_EQ(temp.ReadFile("victim/old.txt"), "victim's");
    EXPECT_EQ(HostNames(temp.Path("aside")),
              (NameList{"file.txt", "here.txt", "link", "moved.txt", "old.txt", "sub"}));
    EXPECT_EQ(temp.ReadFile("aside/old.txt"), "copied");
    EXPECT_EQ(temp.ReadFile("aside/file.txt"), "replacing");
    EXPECT_EQ(std::filesystem::read_symlink(temp.Path("aside/here.txt")), "somewhere");
    struct stat info;
    ASSERT_EQ(stat(temp.Path("aside/sub").c_str(), &info), 0);
    EXPECT_EQ(PackedFromHostTime(info.st_mtime), PackDosDateTime({2001, 2, 3, 4, 5, 6}));
    held.reset();
    // Let go, it is entered again only as the directory made there.
    EXPECT_DOS(dos::kAccessDenied, files.HoldTargetDirectory("T:\\t\\new", made, held));
  }
}

}  // namespace
}  // namespace fenrik
