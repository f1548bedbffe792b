// Attributes, dates, rename, delete, directories and file contents on a temporary drive.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/child_process.h"
#include "host/host_drive_fixture.h"
#include "platform/host/dos_attrib.h"
#include "util/dos_date.h"

namespace fenrik {
namespace {

std::string StoredValue(const std::string& hostPath) {
  char buffer[256];
  const ssize_t length = getxattr(hostPath.c_str(), kDosAttribName, buffer, sizeof buffer);
  return length < 0 ? std::string("<none>") : std::string(buffer, static_cast<std::size_t>(length));
}

// Read-only is kept in the mode and the other bits in the extended attribute, so this test watches
// both places while the bit goes on and off again.
TEST_F(HostDriveTest, ReadOnlyIsTheOwnersWritePermission) {
  temp.WriteFile("f");
  // The group's write bit makes the round trip visible: 0664 loses its write bits and becomes
  // 0444, and clearing read-only gives back just 0200, so the end is 0644 and not the 0664 it
  // began with.
  chmod(temp.Path("f").c_str(), 0664);
  ASSERT_DOS(dos::kOk, files.SetAttributes("T:\\f", kAttrReadOnly | kAttrArchive));
  EXPECT_EQ(Mode("f") & 0777, 0444u) << "setting it removes every write bit";
  std::uint8_t attr = 0;
  ASSERT_DOS(dos::kOk, files.GetAttributes("T:\\f", attr));
  EXPECT_EQ(attr, kAttrReadOnly | kAttrArchive);
  ASSERT_DOS(dos::kOk, files.SetAttributes("T:\\f", kAttrArchive));
  EXPECT_EQ(Mode("f") & 0777, 0644u) << "clearing it adds the owner's";
  // A file without a stored value reads as archive, so plain archive needs none. Had the read-only
  // step stored something, the value would still be here as 0x20, as the second row of
  // HiddenSystemAndArchiveAreStoredAsText shows.
  EXPECT_EQ(StoredValue(temp.Path("f")), "<none>") << "nothing to store for plain archive";
}

// The stored bits live in a user extended attribute, which the kernel lets only those write
// who may write the entry, its owner included. An ordinary user (root may write anything)
// still sets every bit on his read-only files and directories, as on DOS.
TEST_F(HostDriveTest, AnOrdinaryUserSetsEveryBitOnHisReadOnlyEntries) {
  // The child below runs as another user and must be able to pass through the temporary directory
  // to reach own.
  ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
  struct Row {
    const char* name;
    bool directory;
    mode_t mode;  // before
    std::uint8_t set;
    mode_t after;
  };
  // The file rows build on each other, because only the mode is reset between them. Row one leaves
  // hidden stored, row two replaces it by system, row three then asks for exactly what is already
  // there, and row four starts from a stored system bit on a read-only file.
  const Row rows[] = {
      {"made read-only and hidden", false, 0644, kAttrReadOnly | kAttrHidden, 0444},
      {"read-only, system added", false, 0444, kAttrReadOnly | kAttrSystem, 0444},
      {"read-only, nothing changes", false, 0444, kAttrReadOnly | kAttrSystem, 0444},
      {"read-only cleared, hidden added", false, 0444, kAttrHidden, 0644},
      {"read-only directory, hidden added", true, 0555,
       kAttrDirectory | kAttrReadOnly | kAttrHidden, 0555},
  };
  const std::string file = temp.WriteFile("own/f");
  const std::string directory = temp.MakeDirectory("own/d");
  // The parent directory and both entries get the child's user as owner, since the owner is the
  // one who may change the mode, and so may lift and restore write permission around storing the
  // value.
  ASSERT_EQ(chown(temp.Path("own").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chown(directory.c_str(), kNobody, kNobody), 0);
  // Both ways to change attributes: setting all four, and (old AND keep) OR set.
  constexpr std::uint8_t kFour = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;
  for (const bool change : {false, true}) {
    // The result is ignored on purpose: in the first pass there is no value yet to remove.
    removexattr(file.c_str(), kDosAttribName);  // each way from the same start
    removexattr(directory.c_str(), kDosAttribName);
    for (const Row& row : rows) {
      SCOPED_TRACE(change ? "ChangeAttributes" : "SetAttributes");
      const std::string host = row.directory ? directory : file;
      const std::string path = row.directory ? "T:\\own\\d" : "T:\\own\\f";
      // Run by root before each row, this undoes the mode the previous row left. The stored value
      // stays as it was.
      ASSERT_EQ(chmod(host.c_str(), row.mode), 0);
      // The change runs in a child process as nobody with a file system object of its own, and
      // just the DOS code comes back. The checks that follow run in the parent as root, so they
      // read the result whatever the mode has become.
      const int answer = RunInChild(
          [&] {
            HostFileSystem own(temp.AsDrive('T'), "", temp.path());
            std::uint8_t changed = 0;
            // The keep mask is 0xD8, the complement of the four bits 0x27, so the directory bit
            // 0x10 survives from the old value and need not be set. For the directory row that is
            // (0x10 and 0xD8) or (0x13 and 0x27) = 0x10 or 0x03 = 0x13, the same as row.set.
            return static_cast<int>(
                change ? own.ChangeAttributes(path, static_cast<std::uint8_t>(~kFour),
                                              row.set & kFour, changed)
                       : own.SetAttributes(path, row.set));
          },
          ChildUser::kNobody);
      EXPECT_EQ(answer, dos::kOk) << row.name;
      std::uint8_t attr = 0;
      ASSERT_DOS(dos::kOk, files.GetAttributes(path, attr)) << row.name;
      // Rows for the file leave archive out, so this also proves that a value was stored: without
      // one the file would read as archive.
      EXPECT_EQ(attr, row.set) << row.name;
      EXPECT_EQ(Mode(row.directory ? "own/d" : "own/f") & 0777, row.after) << row.name;
    }
  }
}

// Tells the two DOS errors apart: file not found when just the last name is missing, path not
// found when something before it is missing, is a file, or is a drive the table does not have.
TEST_F(HostDriveTest, AttributesOfMissingEntries) {
  temp.WriteFile("file");
  // A value no row would produce, so that a failing call which writes its output is noticed after
  // the loop.
  std::uint8_t attr = 0x77;
  struct Row {
    const char* path;
    DosCode code;
  };
  const Row rows[] = {
      {"T:\\none", dos::kFileNotFound},
      {"T:\\nodir\\none", dos::kPathNotFound},
      {"T:\\file\\none", dos::kPathNotFound},
      {"Q:\\none", dos::kPathNotFound},
  };
  for (const Row& row : rows) {
    EXPECT_DOS(row.code, files.GetAttributes(row.path, attr)) << row.path;
    EXPECT_DOS(row.code, files.SetAttributes(row.path, kAttrArchive)) << row.path;
  }
  EXPECT_EQ(attr, 0x77) << "no output on failure";
  ASSERT_DOS(dos::kOk, files.GetAttributes("T:\\", attr));
  EXPECT_EQ(attr, kAttrDirectory) << "a drive's root";
}

// The stored value is the attribute byte as hexadecimal text, without the read-only bit and
// without a hidden bit that the name itself already gives. Each row sets, reads back through the
// file system and then looks at the raw text.
TEST_F(HostDriveTest, HiddenSystemAndArchiveAreStoredAsText) {
  temp.WriteFile("f");
  temp.MakeDirectory("d");
  temp.WriteFile(".dot");
  struct Row {
    const char* path;
    const char* host;
    std::uint8_t set;
    std::uint8_t read;
    const char* stored;
  };
  // Order matters for f. Archive alone is written as 0x20 in row two just because row one left a
  // value there; on a fresh file nothing would be stored. Row three must store 0x0, since no value
  // at all would read as archive. For .dot, hidden and system together are 0x6, and leaving out
  // the hidden bit gives 0x4.
  const Row rows[] = {
      {"T:\\f", "f", kAttrHidden | kAttrSystem, kAttrHidden | kAttrSystem, "0x6"},
      {"T:\\f", "f", kAttrArchive, kAttrArchive, "0x20"},
      {"T:\\f", "f", 0, 0, "0x0"},
      {"T:\\d", "d", kAttrHidden | kAttrDirectory, kAttrHidden | kAttrDirectory, "0x12"},
      // Clearing hidden on a name with a leading dot cannot take effect, and is no error.
      {"T:\\.dot", ".dot", kAttrArchive, kAttrHidden | kAttrArchive, "<none>"},
      // The name hides it; a stored bit would keep it hidden after a rename without the dot.
      {"T:\\.dot", ".dot", kAttrHidden | kAttrArchive, kAttrHidden | kAttrArchive, "<none>"},
      {"T:\\.dot", ".dot", kAttrHidden | kAttrSystem, kAttrHidden | kAttrSystem, "0x4"},
  };
  for (const Row& row : rows) {
    ASSERT_DOS(dos::kOk, files.SetAttributes(row.path, row.set)) << row.path;
    std::uint8_t attr = 0;
    ASSERT_DOS(dos::kOk, files.GetAttributes(row.path, attr));
    // The braces turn the byte into an int, so a failure prints a number and not a character.
    EXPECT_EQ(attr, row.read) << row.path << " set " << int{row.set};
    EXPECT_EQ(StoredValue(temp.Path(row.host)), row.stored) << row.path;
  }
}

// Covers the two stored forms, plain text and Samba's longer binary value, and that writing
// attributes into the longer one changes nothing but the attributes.
TEST_F(HostDriveTest, ReadsTextFormsAndKeepsSambaBlobFields) {
  temp.WriteFile("text");
  temp.WriteFile("blob");
  // The explicit length keeps the closing NUL as part of the value, which a plain literal would
  // lose. 0x22 is archive 0x20 plus hidden 0x02.
  const std::string text("0x22\0", 5);
  ASSERT_EQ(setxattr(temp.Path("text").c_str(), kDosAttribName, text.data(), text.size(), 0), 0);
  EXPECT_EQ(Entry("T:\\text").attr, kAttrHidden | kAttrArchive);

  // Version 3: "0x20" NUL, pad, version 3, level 3, valid_flags, attrib, then fields Samba
  // keeps (ea_size, size, alloc_size, create_time, change_time).
  std::string blob("0x20\0\0\x03\x00\x03\x00\0\0\x01\0\0\0\x20\0\0\0", 20);
  // The filler runs from 0xA0 to 0xC3, each byte different, so a field that is moved, cut or
  // zeroed shows up in the last comparison. With the 20 bytes before it the value is 56 bytes
  // long.
  for (int i = 0; i < 36; ++i) blob += static_cast<char>(0xA0 + i);
  ASSERT_EQ(setxattr(temp.Path("blob").c_str(), kDosAttribName, blob.data(), blob.size(), 0), 0);
  EXPECT_EQ(Entry("T:\\blob").attr, kAttrArchive);
  ASSERT_DOS(dos::kOk, files.SetAttributes("T:\\blob", kAttrSystem | kAttrArchive));
  EXPECT_EQ(Entry("T:\\blob").attr, kAttrSystem | kAttrArchive);
  const std::string after = StoredValue(temp.Path("blob"));
  // Must stop the test on a mismatch, because the substr calls below throw when the value is
  // shorter than their start.
  ASSERT_EQ(after.size(), blob.size());
  // The attributes stand in the blob twice, as text at the front and as a little-endian number at
  // offset 16. Both have to change together, here from 0x20 to 0x24, or readers of the two fields
  // would disagree.
  EXPECT_EQ(after.substr(0, 5), std::string("0x24\0", 5));
  EXPECT_EQ(after.substr(16, 4), std::string("\x24\0\0\0", 4));
  EXPECT_EQ(after.substr(20), blob.substr(20)) << "Samba's other fields survive";
}

// Changing attributes in one look at the entry gives what reading them and setting the new
// ones gives (the contract's default): the same answer, mode and stored value, for every kind
// of start.
TEST_F(HostDriveTest, ChangingAttributesInOneLookEqualsReadingAndSetting) {
  std::string blob("0x20\0\0\x03\x00\x03\x00\0\0\x01\0\0\0\x20\0\0\0", 20);
  for (int i = 0; i < 36; ++i) blob += static_cast<char>(0xA0 + i);
  // Each row describes one starting state and one change of the form (old AND keep) OR set. It is
  // built twice under two letters, so that the override and the default each get an entry of their
  // own in the same state.
  struct Row {
    const char* label;
    const char* name;  // "%" stands for the copy's letter
    std::string stored;  // empty: none
    unsigned mode;
    std::uint8_t keep;
    std::uint8_t set;
    bool fifo = false;  // which can hold no stored value
  };
  // Keeps every old bit, so that a row with this mask can only add.
  const std::uint8_t all = 0xFF;
  // For the Samba row the old attributes are 0x20, keep is 0xFD and set is 0x04, which gives 0x24.
  // The row that changes nothing matters because the override must then leave no stored value
  // where the default leaves none. The FIFO row shows both ways agree where the kernel accepts no
  // user attribute.
  const Row rows[] = {
      {"read-only on, nothing stored", "%", "", 0644, all, kAttrReadOnly},
      {"read-only off, nothing stored", "%", "", 0444, all & ~kAttrReadOnly, 0},
      {"nothing changes", "%", "", 0644, all, kAttrArchive},
      {"system on, archive off", "%", "", 0600, all & ~kAttrArchive, kAttrSystem},
      {"read-only over a text value", "%", std::string("0x22\0", 5), 0644, all, kAttrReadOnly},
      {"hidden off over a Samba blob", "%", blob, 0664, all & ~kAttrHidden, kAttrSystem},
      {"an unreadable value is replaced", "%", "garbage", 0644, all, kAttrHidden},
      {"hidden off on a dot name", ".%", "", 0644, all & ~kAttrHidden, kAttrSystem},
      {"hidden on on a dot name", ".%", "0x4", 0644, all, kAttrHidden | kAttrReadOnly},
      {"system and read-only on a FIFO", "%", "", 0644, all, kAttrSystem | kAttrReadOnly, true},
  };
  // Makes the row's entry with the given letter in place of the percent sign and returns its name,
  // which the caller uses both for the DOS path and for the host path.
  const auto fill = [&](const Row& row, char letter) {
    std::string name = row.name;
    name[name.find('%')] = letter;
    if (row.fifo) {
      EXPECT_EQ(mkfifo(temp.Path(name).c_str(), 0644), 0);
    } else {
      temp.WriteFile(name);
    }
    // Sets the exact mode; the one given when an entry is created still passes through the umask.
    chmod(temp.Path(name).c_str(), row.mode);
    if (!row.stored.empty()) {
      EXPECT_EQ(setxattr(temp.Path(name).c_str(), kDosAttribName, row.stored.data(),
                         row.stored.size(), 0),
                0);
    }
    return name;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const std::string one = fill(row, 'a');
    const std::string other = fill(row, 'b');
    std::uint8_t changed = 0, expected = 0;
    ASSERT_DOS(dos::kOk, files.ChangeAttributes("T:\\" + one, row.keep, row.set, changed));
    // The qualified name bypasses virtual dispatch, so the base class version runs on the same
    // object. That version is the yardstick, and the test holds no expected values of its own.
    ASSERT_DOS(dos::kOk,
               files.FileSystem::ChangeAttributes("T:\\" + other, row.keep, row.set, expected));
    EXPECT_EQ(int{changed}, int{expected});
    EXPECT_EQ(int{Entry("T:\\" + one).attr}, int{expected});
    EXPECT_EQ(Mode(one), Mode(other));
    EXPECT_EQ(StoredValue(temp.Path(one)), StoredValue(temp.Path(other)));
    // The letters a and b are used again by the next row, which must find neither name taken.
    unlink(temp.Path(one).c_str());
    unlink(temp.Path(other).c_str());
  }
  // The override has to leave its output alone on failure and still tell a missing file from a
  // missing directory.
  std::uint8_t untouched = 0x77;
  EXPECT_DOS(dos::kFileNotFound, files.ChangeAttributes("T:\\none", 0xFF, 0, untouched));
  EXPECT_DOS(dos::kPathNotFound, files.ChangeAttributes("T:\\no\\none", 0xFF, 0, untouched));
  EXPECT_EQ(untouched, 0x77);
}

// A drive root's attributes are not the user's to change (C: may be "/"): every change is
// refused and nothing on the root moves. A dangling link shows as a file of its own; like any
// link it keeps no stored bits (never an error) and has no permission of its own to make
// read-only; nothing is created where it points.
TEST_F(HostDriveTest, AttributesOfADriveRootAndOfADanglingLink) {
  ASSERT_EQ(symlink("nowhere", temp.Path("dangling").c_str()), 0);
  // The empty name stands for the temporary directory itself, which is the root of T:. Its mode
  // and stored value are taken now and compared after every row, including those about the link.
  const mode_t rootMode = Mode("");
  const std::string rootStored = StoredValue(temp.path());
  const std::uint8_t danglingShows = Entry("T:\\dangling").attr;
  struct Row {
    const char* label;
    const char* path;
    bool change;  // ChangeAttributes (keep 0, set attr) instead of SetAttributes (attr)
    std::uint8_t attr;
    DosCode code;
  };
  // Setting nothing on the root is refused as well, so a caller cannot take an answer of success
  // as a sign that the root may be changed. On the link, any request with the read-only bit fails,
  // while the other bits are accepted and have no effect.
  const Row rows[] = {
      {"root, set", "T:\\", false, kAttrReadOnly | kAttrSystem, dos::kAccessDenied},
      {"root, set nothing", "T:\\", false, 0, dos::kAccessDenied},
      {"root, change", "T:\\", true, kAttrReadOnly | kAttrHidden, dos::kAccessDenied},
      {"dangling, stored bits", "T:\\dangling", false, kAttrSystem | kAttrHidden, dos::kOk},
      {"dangling, read-only", "T:\\dangling", false, kAttrReadOnly | kAttrArchive,
       dos::kAccessDenied},
      {"dangling, change stored bits", "T:\\dangling", true, kAttrSystem, dos::kOk},
      {"dangling, change read-only", "T:\\dangling", true, kAttrReadOnly, dos::kAccessDenied},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    std::uint8_t changed = 0x77;
    const DosCode code = row.change ? files.ChangeAttributes(row.path, 0, row.attr, changed)
                                    : files.SetAttributes(row.path, row.attr);
    EXPECT_DOS(row.code, code);
    // A successful change reports what the entry really shows afterwards and not what was asked
    // for: system was requested, yet the link still has its earlier attributes.
    if (row.change && code == dos::kOk) { EXPECT_EQ(int{changed}, int{danglingShows}); }
    EXPECT_EQ(Mode(""), rootMode);
    EXPECT_EQ(StoredValue(temp.path()), rootStored);
    // Mode looks at the link itself, so this fails if the link was replaced by a file.
    EXPECT_TRUE(S_ISLNK(Mode("dangling")));
    EXPECT_FALSE(temp.Exists("nowhere"));
    EXPECT_EQ(int{Entry("T:\\dangling").attr}, int{danglingShows});
  }
}

// The kernel lets root write a file without write permission, so these refusals can only come from
// the file system's own look at the mode. Reading and renaming stay allowed.
TEST_F(HostDriveTest, ReadOnlyIsEnforcedEvenForRoot) {
  temp.WriteFile("ro", "keep");
  chmod(temp.Path("ro").c_str(), 0444);
  FileHandle file = kNoFile;
  EXPECT_DOS(dos::kAccessDenied, files.Open("T:\\ro", OpenMode::kReadWrite, file));
  // A failed open leaves the handle at kNoFile, so a caller cannot go on with an old one by
  // mistake.
  EXPECT_EQ(file, kNoFile);
  EXPECT_DOS(dos::kAccessDenied, files.Open("T:\\ro", OpenMode::kCreate, file));
  EXPECT_DOS(dos::kAccessDenied, files.DeleteFile("T:\\ro"));
  // Opening with kCreate empties an existing file, so the intact content proves that the refusal
  // came before anything was cut off.
  EXPECT_EQ(temp.ReadFile("ro"), "keep");
  EXPECT_DOS(dos::kOk, files.Rename("T:\\ro", "moved"));
  EXPECT_EQ(temp.ReadFile("moved"), "keep");
  ASSERT_DOS(dos::kOk, files.Open("T:\\moved", OpenMode::kRead, file));
  EXPECT_DOS(dos::kOk, files.Close(file));
}

// No row in the table succeeds, so the entries stay as they are and the same rows can run a second
// time with directories held open.
TEST_F(HostDriveTest, RenameNeverReplaces) {
  temp.WriteFile("one", "1");
  temp.WriteFile("two", "2");
  temp.MakeDirectory("dir/sub");
  struct Row {
    const char* from;
    const char* to;
    DosCode code;
  };
  // A taken target is refused whatever it is, file or directory, and so is moving a directory into
  // its own subtree. A missing source gives file not found, but a missing directory on either side
  // gives path not found.
  const Row rows[] = {
      {"T:\\one", "T:\\two", dos::kAccessDenied},
      {"T:\\one", "two", dos::kAccessDenied},
      {"T:\\one", "T:\\dir", dos::kAccessDenied},
      {"T:\\dir", "T:\\one", dos::kAccessDenied},
      {"T:\\dir", "T:\\dir\\sub\\inside", dos::kAccessDenied},
      {"T:\\none", "T:\\x", dos::kFileNotFound},
      {"T:\\nodir\\none", "T:\\x", dos::kPathNotFound},
      {"T:\\one", "T:\\nodir\\x", dos::kPathNotFound},
      {"Q:\\one", "T:\\x", dos::kPathNotFound},
  };
  // By path, and relative to the directories held open as a move's walk holds them.
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "by path");
    // Declared inside the loop so that both holds end with the pass; the renames after the loop go
    // by path again.
    std::unique_ptr<DirectoryHold> root, sub;
    if (held) {
      root = files.HoldDirectory("T:\\");
      sub = files.HoldDirectory("T:\\dir\\sub");
      ASSERT_NE(sub, nullptr);
    }
    for (const Row& row : rows) {
      EXPECT_DOS(row.code, files.Rename(row.from, row.to)) << row.from << " -> " << row.to;
    }
  }
  EXPECT_EQ(temp.ReadFile("one"), "1");
  EXPECT_EQ(temp.ReadFile("two"), "2");

  EXPECT_DOS(dos::kOk, files.Rename("T:\\one", "Eins"));  // a bare name stays in place
  EXPECT_EQ(temp.ReadFile("Eins"), "1");
  EXPECT_DOS(dos::kOk, files.Rename("T:\\Eins", "T:\\dir\\sub\\eins"));
  EXPECT_EQ(temp.ReadFile("dir/sub/eins"), "1");
  EXPECT_DOS(dos::kOk, files.Rename("T:\\dir\\sub", "T:\\moved"));
  EXPECT_EQ(temp.ReadFile("moved/eins"), "1");
}

// A move of many files renames between the walk's directory and its target, both held open:
// relative to the two descriptors, with the rules of a rename by path, into the directories as
// they were when held even when one of them is renamed meanwhile.
TEST_F(HostDriveTest, RenameBetweenHeldDirectoriesKeepsEveryRule) {
  temp.WriteFile("s/a", "a");
  temp.WriteFile("s/b", "neu");
  temp.WriteFile("s/c", "c");
  temp.MakeDirectory("s/d/inner");
  temp.WriteFile("t/b", "alt");
  const std::unique_ptr<DirectoryHold> source = files.HoldDirectory("T:\\s");
  const std::unique_ptr<DirectoryHold> target = files.HoldDirectory("T:\\t");
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  EXPECT_DOS(dos::kOk, files.Rename("T:\\s\\a", "T:\\t\\a"));
  // The plain rename call of the host would replace the target, so this rule has to hold for the
  // route through two descriptors too.
  EXPECT_DOS(dos::kAccessDenied, files.Rename("T:\\s\\b", "T:\\t\\b")) << "never replaces";
  EXPECT_DOS(dos::kFileNotFound, files.Rename("T:\\s\\none", "T:\\t\\none"));
  EXPECT_DOS(dos::kAccessDenied, files.Rename("T:\\s\\d", "T:\\s\\d\\inner\\d"));
  EXPECT_DOS(dos::kOk, files.Rename("T:\\s\\d", "T:\\t\\d"));
  EXPECT_EQ(temp.ReadFile("t/a"), "a");
  EXPECT_EQ(temp.ReadFile("s/b"), "neu");
  EXPECT_EQ(temp.ReadFile("t/b"), "alt");
  EXPECT_TRUE(temp.Exists("t/d/inner"));
  EXPECT_FALSE(temp.Exists("s/a") || temp.Exists("s/d"));
  // The target is renamed and another directory takes its path: the move goes on into the
  // one it began with, as the user saw it when the walk began.
  ASSERT_EQ(rename(temp.Path("t").c_str(), temp.Path("t2").c_str()), 0);
  temp.MakeDirectory("t");
  EXPECT_DOS(dos::kOk, files.Rename("T:\\s\\c", "T:\\t\\c"));
  EXPECT_EQ(temp.ReadFile("t2/c"), "c");
  EXPECT_FALSE(temp.Exists("t/c"));
}

// Unlike Rename, this may replace what is at the target, even a read-only file, but never a
// directory.
TEST_F(HostDriveTest, RenameReplacingPutsTheSourceOverAFileInOneStep) {
  struct Row {
    const char* name;
    const char* target;  // what is at T:\to before: file, read-only, link, dir, hardlink, none
    DosCode code;
    const char* content;  // what T:\to holds afterwards
    bool sourceGone;
  };
  // The hard link row needs care: the host's rename does nothing when both names already belong to
  // one file, yet here the source name must go. The directory row has to stay last, because the
  // start of each round clears the target and the check after the loop still looks inside it.
  const Row rows[] = {
      {"over a file", "file", dos::kOk, "moved", true},
      {"over a read-only file", "read-only", dos::kOk, "moved", true},
      {"over a link: the link itself", "link", dos::kOk, "moved", true},
      {"onto nothing", "none", dos::kOk, "moved", true},
      {"over another name of the file", "hardlink", dos::kOk, "moved", true},
      {"never over a directory", "dir", dos::kAccessDenied, nullptr, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears what the previous row left. When the target is a link, this removes the link and not
    // the file it points to.
    std::filesystem::remove_all(temp.Path("to"));
    unlink(temp.Path("from").c_str());
    temp.WriteFile("from", "moved");
    temp.WriteFile("pointed", "pointed");
    const std::string target = row.target;
    if (target == "file" || target == "read-only") temp.WriteFile("to", "old");
    if (target == "read-only") { ASSERT_EQ(chmod(temp.Path("to").c_str(), 0444), 0); }
    if (target == "link") { ASSERT_EQ(symlink("pointed", temp.Path("to").c_str()), 0); }
    if (target == "dir") temp.WriteFile("to/inside", "inside");
    if (target == "hardlink") {
      ASSERT_EQ(link(temp.Path("from").c_str(), temp.Path("to").c_str()), 0);
    }
    EXPECT_DOS(row.code, files.RenameReplacing("T:\\from", "T:\\to"));
    EXPECT_EQ(temp.Exists("from"), !row.sourceGone);
    if (row.content != nullptr) {
      // Reading the content alone would follow a link, so the entry is also checked to be no link
      // any more.
      EXPECT_FALSE(S_ISLNK(Mode("to")));
      EXPECT_EQ(temp.ReadFile("to"), row.content);
    }
    // If the rename had gone through the link, this file would hold the moved text.
    EXPECT_EQ(temp.ReadFile("pointed"), "pointed");
  }
  EXPECT_EQ(temp.ReadFile("to/inside"), "inside");

  // One entry reached by two ways is left as it is; a directory is not moved so.
  temp.WriteFile("dir/same", "same");
  ASSERT_EQ(symlink("dir", temp.Path("alias").c_str()), 0);
  // Here both paths lead to the same directory entry, not to two names of one file. Removing the
  // source as in the hard link row would destroy the only copy, so the call succeeds and does
  // nothing.
  EXPECT_DOS(dos::kOk, files.RenameReplacing("T:\\dir\\same", "T:\\alias\\same"));
  EXPECT_EQ(temp.ReadFile("dir/same"), "same");
  temp.WriteFile("file", "file");
  EXPECT_DOS(dos::kAccessDenied, files.RenameReplacing("T:\\dir", "T:\\file"));
  EXPECT_DOS(dos::kFileNotFound, files.RenameReplacing("T:\\none", "T:\\file"));
  EXPECT_EQ(temp.ReadFile("file"), "file");
}

// The rows run in order on shared entries. A missing name is file not found for a delete but path
// not found for removing a directory, and each of the two refuses what belongs to the other.
TEST_F(HostDriveTest, DeleteAndDirectories) {
  temp.WriteFile("f");
  temp.WriteFile("g");
  temp.MakeDirectory("full/inner");
  ASSERT_EQ(mkfifo(temp.Path("fifo").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo(temp.Path("fifo2").c_str(), 0644), 0);
  struct Row {
    const char* name;
    DosCode code;
    // The lambdas below capture nothing, so they convert to this plain function pointer and one
    // table can mix the three operations.
    DosCode (*call)(FileSystem&, const char*);
    const char* path;
  };
  const auto del = [](FileSystem& fs, const char* p) { return fs.DeleteFile(p); };
  const auto mk = [](FileSystem& fs, const char* p) { return fs.CreateDirectory(p); };
  const auto rm = [](FileSystem& fs, const char* p) { return fs.RemoveDirectory(p); };
  // The directory full is refused while inner is in it, then goes once the row before last has
  // emptied it. Moving these rows would change their codes.
  const Row rows[] = {
      {"delete a missing file", dos::kFileNotFound, del, "T:\\none"},
      {"delete in a missing directory", dos::kPathNotFound, del, "T:\\nodir\\none"},
      {"delete a directory", dos::kAccessDenied, del, "T:\\full"},
      {"delete a FIFO", dos::kOk, del, "T:\\fifo"},
      {"delete a file", dos::kOk, del, "T:\\f"},
      {"create over a directory", dos::kAccessDenied, mk, "T:\\full"},
      {"create in a missing directory", dos::kPathNotFound, mk, "T:\\nodir\\new"},
      {"create", dos::kOk, mk, "T:\\new"},
      {"remove a non-empty directory", dos::kAccessDenied, rm, "T:\\full"},
      {"remove a missing directory", dos::kPathNotFound, rm, "T:\\gone"},
      {"remove a file", dos::kAccessDenied, rm, "T:\\g"},
      {"remove a FIFO", dos::kAccessDenied, rm, "T:\\fifo2"},
      {"remove the root", dos::kAccessDenied, rm, "T:\\"},
      {"remove", dos::kOk, rm, "T:\\full\\inner"},
      {"remove the emptied one", dos::kOk, rm, "T:\\full"},
  };
  for (const Row& row : rows) EXPECT_DOS(row.code, row.call(files, row.path)) << row.name;
  EXPECT_FALSE(temp.Exists("fifo"));
  EXPECT_TRUE(temp.Exists("g"));
  EXPECT_TRUE(temp.Exists("fifo2"));
  EXPECT_TRUE(temp.Exists("new"));
  // An empty directory could otherwise be removed, so the special code below comes from its being
  // the current one.
  ASSERT_DOS(dos::kOk, files.ChangeDirectory("T:\\new"));
  EXPECT_DOS(dos::kCurrentDirectory, files.RemoveDirectory("T:\\new"));
}

// Removing a directory never removes a file: a link is taken for what it leads to, and only a
// link to a directory goes (as a link; what it leads to stays).
TEST_F(HostDriveTest, RemoveDirectoryTakesOnlyDirectoriesAndLinksToThem) {
  temp.WriteFile("file", "kept");
  temp.MakeDirectory("target/inner");
  ASSERT_EQ(symlink("file", temp.Path("filelink").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", temp.Path("dangling").c_str()), 0);
  // The directory it leads to is empty, so a removal that followed the link would succeed and be
  // caught by the check that target/inner is still there.
  ASSERT_EQ(symlink("target/inner", temp.Path("dirlink").c_str()), 0);
  struct Row {
    const char* path;
    DosCode code;
    const char* left;  // what must exist afterwards (relative), or nullptr
    const char* gone;  // what must be gone afterwards, or nullptr
  };
  const Row rows[] = {
      {"T:\\file", dos::kAccessDenied, "file", nullptr},
      {"T:\\filelink", dos::kAccessDenied, "filelink", nullptr},
      {"T:\\dangling", dos::kAccessDenied, "dangling", nullptr},
      {"T:\\dirlink", dos::kOk, "target/inner", "dirlink"},
  };
  // Asks about the entry itself without following it, so that a dangling link counts as present.
  const auto present = [this](const char* relative) {
    return std::filesystem::exists(std::filesystem::symlink_status(temp.Path(relative)));
  };
  for (const Row& row : rows) {
    EXPECT_DOS(row.code, files.RemoveDirectory(row.path)) << row.path;
    if (row.left != nullptr) { EXPECT_TRUE(present(row.left)) << row.path; }
    if (row.gone != nullptr) { EXPECT_FALSE(present(row.gone)) << row.path; }
  }
  EXPECT_EQ(temp.ReadFile("file"), "kept");
}

// The current directory is refused by every name it has: through a link on the way and
// through a second drive letter on the same root; a drive root that is itself a link stays.
TEST_F(HostDriveTest, RemoveDirectoryRefusesTheCurrentDirectoryByAnyName) {
  temp.MakeDirectory("base/sub");
  ASSERT_EQ(symlink("base", temp.Path("via").c_str()), 0);
  ASSERT_EQ(symlink(temp.Path("base").c_str(), temp.Path("rootlink").c_str()), 0);
  // Three drives on one tree: T: and U: share the root, and V: starts at a link to base. Roots are
  // indexed by the distance from A, so U is 20 and V is 21.
  DriveTable table = temp.AsDrive('T');
  table.roots['U' - 'A'] = temp.path();
  table.roots['V' - 'A'] = temp.Path("rootlink");
  HostFileSystem drives{table, "", temp.path()};
  ASSERT_DOS(dos::kOk, drives.ChangeDirectory("T:\\base\\sub"));
  // All four paths name the directory just entered through T:, so comparing path texts would
  // recognise only the first.
  for (const char* path : {"T:\\base\\sub", "T:\\via\\sub", "U:\\base\\sub", "V:\\sub"}) {
    EXPECT_DOS(dos::kCurrentDirectory, drives.RemoveDirectory(path)) << path;
  }
  EXPECT_TRUE(temp.Exists("base/sub"));
  EXPECT_DOS(dos::kAccessDenied, drives.RemoveDirectory("V:\\"));
  EXPECT_TRUE(std::filesystem::is_symlink(temp.Path("rootlink")));
  // Leaving the directory is what lifts the refusal. The next line removes it through U:, though
  // it was entered and left through T:.
  ASSERT_DOS(dos::kOk, drives.ChangeDirectory("T:\\"));
  EXPECT_DOS(dos::kOk, drives.RemoveDirectory("U:\\base\\sub"));
  EXPECT_FALSE(temp.Exists("base/sub"));
}

// Follows one file through create, write, read and truncate, then checks which modes allow which
// calls and which entries cannot be opened at all.
TEST_F(HostDriveTest, OpenReadWriteClose) {
  FileHandle file = kNoFile;
  ASSERT_DOS(dos::kOk, files.Open("T:\\new.txt", OpenMode::kCreate, file));
  std::size_t done = 0;
  EXPECT_DOS(dos::kOk, files.Write(file, "hello", 5, done));
  EXPECT_EQ(done, 5u);
  char buffer[8];
  // A file opened with kCreate is for writing only, and kCreateNew behaves the same further down.
  EXPECT_DOS(dos::kAccessDenied, files.Read(file, buffer, sizeof buffer, done));
  EXPECT_DOS(dos::kOk, files.Close(file));
  EXPECT_DOS(dos::kInvalidHandle, files.Close(file));
  // Descriptor 0 is normally open as standard input, so the refusal shows that handles are looked
  // up among those this object opened and not simply passed to the host.
  EXPECT_DOS(dos::kInvalidHandle, files.Read(0, buffer, sizeof buffer, done))
      << "a descriptor that this file system did not open is no handle";

  ASSERT_DOS(dos::kOk, files.Open("T:\\new.txt", OpenMode::kRead, file));
  // The file holds 5 bytes. Asking for 3 gives hel, asking for 8 gives the remaining lo, and the
  // next read succeeds with 0, so the end is told by the count and not by an error code.
  EXPECT_DOS(dos::kOk, files.Read(file, buffer, 3, done));
  EXPECT_EQ(std::string(buffer, done), "hel");
  EXPECT_DOS(dos::kOk, files.Read(file, buffer, sizeof buffer, done));
  EXPECT_EQ(std::string(buffer, done), "lo");
  EXPECT_DOS(dos::kOk, files.Read(file, buffer, sizeof buffer, done));
  EXPECT_EQ(done, 0u) << "a read of 0 bytes is the end";
  EXPECT_DOS(dos::kAccessDenied, files.Write(file, "x", 1, done));
  EXPECT_DOS(dos::kOk, files.Close(file));

  // A new file is only ever made where nothing is: not over a file, not through a link.
  EXPECT_DOS(dos::kAccessDenied, files.Open("T:\\new.txt", OpenMode::kCreateNew, file));
  EXPECT_EQ(file, kNoFile);
  EXPECT_EQ(temp.ReadFile("new.txt"), "hello");
  ASSERT_EQ(symlink("nowhere", temp.Path("dangling").c_str()), 0);
  EXPECT_DOS(dos::kAccessDenied, files.Open("T:\\dangling", OpenMode::kCreateNew, file));
  EXPECT_FALSE(temp.Exists("nowhere"));
  ASSERT_DOS(dos::kOk, files.Open("T:\\fresh.txt", OpenMode::kCreateNew, file));
  EXPECT_DOS(dos::kAccessDenied, files.Read(file, buffer, sizeof buffer, done));
  EXPECT_DOS(dos::kOk, files.Close(file));
  EXPECT_TRUE(temp.Exists("fresh.txt"));

  ASSERT_DOS(dos::kOk, files.Open("T:\\new.txt", OpenMode::kCreate, file));
  EXPECT_DOS(dos::kOk, files.Close(file));
  EXPECT_EQ(temp.ReadFile("new.txt"), "") << "create truncates";

  temp.MakeDirectory("dir");
  ASSERT_EQ(mkfifo(temp.Path("fifo").c_str(), 0644), 0);
  struct Row {
    const char* path;
    OpenMode mode;
    DosCode code;
  };
  const Row rows[] = {
      {"T:\\missing", OpenMode::kRead, dos::kFileNotFound},
      {"T:\\nodir\\missing", OpenMode::kRead, dos::kPathNotFound},
      {"T:\\nodir\\missing", OpenMode::kCreate, dos::kPathNotFound},
      {"T:\\nodir\\missing", OpenMode::kCreateNew, dos::kPathNotFound},
      {"T:\\dir", OpenMode::kCreateNew, dos::kAccessDenied},
      {"T:\\dir", OpenMode::kRead, dos::kAccessDenied},
      {"T:\\dir", OpenMode::kCreate, dos::kAccessDenied},
      {"T:\\fifo", OpenMode::kRead, dos::kAccessDenied},  // would block the program
      {"T:\\new.txt\\x", OpenMode::kRead, dos::kPathNotFound},
  };
  // The handle is checked after each refusal, so one that a failed open left behind would be
  // noticed.
  for (const Row& row : rows) {
    EXPECT_DOS(row.code, files.Open(row.path, row.mode, file)) << row.path;
    EXPECT_EQ(file, kNoFile);
  }
}

// A packed DOS date counts seconds in steps of two and covers the years 1980 to 2107, so file
// times outside that range have to be brought to its ends.
TEST_F(HostDriveTest, FileDatesClampAndRoundToEvenSeconds) {
  temp.WriteFile("f");
  FileHandle file = kNoFile;
  ASSERT_DOS(dos::kOk, files.Open("T:\\f", OpenMode::kReadWrite, file));
  const std::uint32_t stamp = PackDosDateTime({1994, 3, 1, 9, 5, 3});
  EXPECT_DOS(dos::kOk, files.SetFileTime(file, stamp));
  // Month 13 still fits the packed format's month field but is no date. The check after closing
  // shows that this refusal left the earlier date in place.
  EXPECT_DOS(dos::kAccessDenied, files.SetFileTime(file, PackDosDateTime({1994, 13, 1, 0, 0, 0})));
  EXPECT_DOS(dos::kOk, files.Close(file));
  EXPECT_DOS(dos::kInvalidHandle, files.SetFileTime(file, stamp));
  // The second 3 was packed as 2, since odd seconds cannot be kept.
  EXPECT_EQ(UnpackDosDateTime(Entry("T:\\f").time), (DosDateTime{1994, 3, 1, 9, 5, 2}));

  struct Row {
    const char* name;
    std::time_t seconds;
    std::uint32_t packed;
  };
  // In UTC the rows stand for 1 January of 1970, 1969 and 2200. The first two come before 1980 and
  // give the minimum, the last comes after 2107 and gives the maximum.
  const Row rows[] = {
      {"epoch", 0, kDosTimeMin},
      {"before the epoch", -86400 * 365, kDosTimeMin},
      {"year 2200", 7258118400, kDosTimeMax},
  };
  for (const Row& row : rows) {
    const struct timespec times[2] = {{row.seconds, 0}, {row.seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, temp.Path("f").c_str(), times, 0), 0) << row.name;
    EXPECT_EQ(Entry("T:\\f").time, row.packed) << row.name;
  }
}

// Setting a file's date by its path refuses what opening it for writing refuses and answers
// every case as the open, set and close it stands for (the contract's default) would.
TEST_F(HostDriveTest, FileDateByPathAnswersAsOpeningForWritingWould) {
  temp.WriteFile("f", "inhalt");
  temp.WriteFile("ro");
  chmod(temp.Path("ro").c_str(), 0444);
  temp.WriteFile("target");
  temp.MakeDirectory("dir");
  ASSERT_EQ(mkfifo(temp.Path("fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("target", temp.Path("link").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", temp.Path("dangling").c_str()), 0);
  // An even second, so the time survives packing unchanged and can be compared exactly at the end.
  const std::uint32_t stamp = PackDosDateTime({2001, 2, 3, 4, 5, 6});
  const std::uint32_t noDate = PackDosDateTime({2001, 13, 3, 4, 5, 6});
  struct Row {
    const char* path;
    std::uint32_t packed;
    DosCode code;
  };
  const Row rows[] = {
      {"T:\\f", stamp, dos::kOk},
      {"T:\\link", stamp, dos::kOk},  // the file it leads to
      {"T:\\ro", stamp, dos::kAccessDenied},
      {"T:\\dir", stamp, dos::kAccessDenied},
      {"T:\\fifo", stamp, dos::kAccessDenied},  // never opened
      {"T:\\none", stamp, dos::kFileNotFound},
      {"T:\\dangling", stamp, dos::kFileNotFound},
      {"T:\\nodir\\none", stamp, dos::kPathNotFound},
      {"T:\\", stamp, dos::kAccessDenied},
      {"T:\\f", noDate, dos::kAccessDenied},
  };
  for (const Row& row : rows) {
    // Each row runs through the override and then through the base version, both against the same
    // expected code. The row without a valid date comes after the good one for f, so the final
    // date check also proves that the refusal changed nothing.
    EXPECT_DOS(row.code, files.SetFileDate(row.path, row.packed)) << row.path;
    EXPECT_DOS(row.code, files.FileSystem::SetFileDate(row.path, row.packed)) << row.path;
  }
  EXPECT_EQ(UnpackDosDateTime(Entry("T:\\f").time), (DosDateTime{2001, 2, 3, 4, 5, 6}));
  EXPECT_EQ(UnpackDosDateTime(Entry("T:\\target").time), (DosDateTime{2001, 2, 3, 4, 5, 6}));
  // Opening for writing must not truncate, and a change of date must leave the bytes as they were.
  EXPECT_EQ(temp.ReadFile("f"), "inhalt");
}

// "Touch" in one look at the entry does to it exactly what its steps (look, date, archive
// bit) do one after the other, the contract's default: the same code, attributes, link
// answer, date, mode and stored value, for every kind of entry, with and without following a
// link, inside a directory a walk reads and outside.
TEST_F(HostDriveTest, TouchInOneLookEqualsItsSteps) {
  const std::string archiveOff("0x4");   // system, no archive: Touch must store archive
  const std::string archiveOn("0x21");   // read-only and archive kept as they are
  struct Row {
    const char* label;
    const char* kind;  // file, dir, fifo, link (to a file), dangling, none
    mode_t mode;
    std::string stored;
    bool follow;
    DosCode code;
  };
  // Following decides what a link stands for: a dangling one is not found when followed and
  // succeeds when left alone. Row 1 is used again by its index after the loops, so it has to keep
  // its place.
  const Row rows[] = {
      {"plain file", "file", 0644, "", true, dos::kOk},
      {"archive stored off", "file", 0644, archiveOff, true, dos::kOk},
      {"archive stored on", "file", 0644, archiveOn, false, dos::kOk},
      {"read-only file", "file", 0444, "", true, dos::kAccessDenied},
      {"directory", "dir", 0755, "", true, dos::kAccessDenied},
      {"FIFO", "fifo", 0644, "", true, dos::kAccessDenied},
      {"link followed", "link", 0644, archiveOff, true, dos::kOk},
      {"link left alone", "link", 0644, archiveOff, false, dos::kOk},
      {"dangling link followed", "dangling", 0644, "", true, dos::kFileNotFound},
      {"dangling link left alone", "dangling", 0644, "", false, dos::kOk},
      {"missing", "none", 0644, "", true, dos::kFileNotFound},
      {"missing, not following", "none", 0644, "", false, dos::kFileNotFound},
  };
  const std::uint32_t stamp = PackDosDateTime({2003, 4, 5, 6, 7, 8});
  // Builds one entry in d of the row's kind. Two calls with different names give twins, one for
  // the override and one for the base version.
  const auto make = [&](const Row& row, const std::string& name) {
    const std::string kind = row.kind;
    const std::string path = temp.Path("d/" + name);
    std::string file = path;  // what carries mode and value
    if (kind == "link") {
      file = temp.WriteFile("d/" + name + ".target");
      EXPECT_EQ(symlink((name + ".target").c_str(), path.c_str()), 0);
    } else if (kind == "dangling") {
      EXPECT_EQ(symlink("nowhere", path.c_str()), 0);
      // Returns before the value and the mode are set, because both calls would follow the link
      // and find nothing.
      return;
    } else if (kind == "dir") {
      temp.MakeDirectory("d/" + name);
    } else if (kind == "fifo") {
      EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
    } else if (kind == "file") {
      temp.WriteFile("d/" + name);
    } else {
      return;
    }
    if (!row.stored.empty()) {
      EXPECT_EQ(setxattr(file.c_str(), kDosAttribName, row.stored.data(), row.stored.size(), 0),
                0);
    }
    EXPECT_EQ(chmod(file.c_str(), row.mode), 0);
  };
  // Mode, date and stored value of what the entry stands for (a link: its target).
  const auto state = [&](const std::string& name) {
    std::string file = temp.Path("d/" + name);
    struct stat info{};
    // Only a link to a file was given a neighbour with this ending, so its presence tells the
    // kinds apart without passing the row in.
    if (lstat((file + ".target").c_str(), &info) == 0) file += ".target";
    info = {};
    lstat(file.c_str(), &info);
    return std::to_string(info.st_mode) + " " + std::to_string(info.st_mtim.tv_sec) + " " +
           StoredValue(file);
  };
  for (const bool walked : {false, true}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.label) + (walked ? ", in a walked directory" : ""));
      std::filesystem::remove_all(temp.Path("d"));
      temp.MakeDirectory("d");
      make(row, "one");
      make(row, "other");
      SearchResult found;
      std::unique_ptr<DirectorySearch> search;
      if (walked) {
        // Keeping this search alive is what makes the touch work relative to the open directory;
        // its result is not used.
        ASSERT_DOS(dos::kOk, files.FindFirstNames("T:\\d\\*.*", found, search));
      }
      // Both pairs start alike, so a case where one version writes its outputs and the other
      // leaves them alone shows up as a difference.
      std::uint8_t attr = 0x77, expectedAttr = 0x77;
      bool isLink = false, expectedLink = false;
      const DosCode code = files.TouchEntry("T:\\d\\one", stamp, row.follow, attr, isLink);
      EXPECT_DOS(code, files.FileSystem::TouchEntry("T:\\d\\other", stamp, row.follow,
                                                    expectedAttr, expectedLink));
      // A walk never follows a link in its directory: a link it is to touch is refused (5).
      const bool link = std::string(row.kind) == "link" || std::string(row.kind) == "dangling";
      // The row's code holds by path. In a walked directory, a link that should be followed is
      // refused instead: the row for the followed link expects success outside and access denied
      // inside.
      EXPECT_DOS(walked && row.follow && link ? dos::kAccessDenied : row.code, code);
      EXPECT_EQ(int{attr}, int{expectedAttr});
      EXPECT_EQ(isLink, expectedLink);
      search.reset();
      EXPECT_EQ(state("one"), state("other"));
    }
  }
  // What the steps give, spelt out for the cases that matter most.
  std::filesystem::remove_all(temp.Path("d"));
  temp.MakeDirectory("d");
  make(rows[1], "f");
  std::uint8_t attr = 0;
  // Starts as true so that the check for false proves it was written.
  bool isLink = true;
  ASSERT_DOS(dos::kOk, files.TouchEntry("T:\\d\\f", stamp, true, attr, isLink));
  EXPECT_FALSE(isLink);
  EXPECT_EQ(int{attr}, kAttrSystem | kAttrArchive);
  // The value was 0x4, and touching adds archive 0x20, which gives 0x24 with the system bit kept.
  EXPECT_EQ(StoredValue(temp.Path("d/f")), "0x24");
  EXPECT_EQ(UnpackDosDateTime(Entry("T:\\d\\f").time), (DosDateTime{2003, 4, 5, 6, 7, 8}));
}

// While a search of a directory runs (a walk working on what it found) or the directory is
// held (a walk working on a pane's marked entries), the operations on its entries act relative
// to that descriptor: on the directory the names came from, with every rule as by path.
TEST_F(HostDriveTest, WorkInADirectoryHeldOpenKeepsEveryRule) {
  // The same steps run once with a search and once with a hold, since either one must tie the
  // operations to the open directory.
  for (const bool bySearch : {true, false}) {
    SCOPED_TRACE(bySearch ? "a search" : "a hold");
    temp.WriteFile("d/a");
    temp.WriteFile("d/ro");
    chmod(temp.Path("d/ro").c_str(), 0444);
    temp.WriteFile("outside/kept");
    temp.MakeDirectory("d/sub");
    ASSERT_EQ(symlink("../outside", temp.Path("d/link").c_str()), 0);
    std::unique_ptr<DirectorySearch> search;
    std::unique_ptr<DirectoryHold> hold;
    SearchResult first;
    if (bySearch) {
      ASSERT_DOS(dos::kOk, files.FindFirstNames("T:\\d\\*.*", first, search));
    } else {
      hold = files.HoldDirectory("T:\\d");
      ASSERT_NE(hold, nullptr);
    }
    std::uint8_t attr = 0;
    EXPECT_DOS(dos::kOk, files.GetAttributes("T:\\d\\ro", attr));
    EXPECT_EQ(attr, kAttrReadOnly | kAttrArchive);
    EXPECT_TRUE(Entry("T:\\d\\link").isLink);
    EXPECT_DOS(dos::kAccessDenied, files.DeleteFile("T:\\d\\ro"));
    EXPECT_DOS(dos::kAccessDenied, files.DeleteFile("T:\\d\\sub"));
    EXPECT_DOS(dos::kAccessDenied,
               files.SetFileDate("T:\\d\\ro", PackDosDateTime({2001, 1, 1, 0, 0, 0})));
    EXPECT_DOS(dos::kOk, files.DeleteFile("T:\\d\\link"));
    EXPECT_TRUE(temp.Exists("outside/kept")) << "a link goes itself";
    // The directory is renamed while it is held: its entries are still reached.
    ASSERT_EQ(rename(temp.Path("d").c_str(), temp.Path("moved").c_str()), 0);
    // The old path exists again with a file of the same name, so a delete that went by path would
    // hit this one.
    temp.WriteFile("d/a", "a new file at the old path");
    // Given the path T:\d\a, this removes moved/a, because the directory still held open is the
    // one that was renamed.
    EXPECT_DOS(dos::kOk, files.DeleteFile("T:\\d\\a"));
    EXPECT_FALSE(temp.Exists("moved/a"));
    EXPECT_EQ(temp.ReadFile("d/a"), "a new file at the old path");
    // One of the two is null in each pass, and resetting it does nothing. From here the same path
    // leads to the new directory.
    search.reset();
    hold.reset();
    // Held no more: by path again.
    EXPECT_DOS(dos::kOk, files.DeleteFile("T:\\d\\a"));
    EXPECT_DOS(dos::kFileNotFound, files.DeleteFile("T:\\moved\\a"));
    // Clears all three trees, so the second pass starts from nothing.
    std::filesystem::remove_all(temp.Path("d"));
    std::filesystem::remove_all(temp.Path("moved"));
    std::filesystem::remove_all(temp.Path("outside"));
  }
  EXPECT_EQ(files.HoldDirectory("T:\\none"), nullptr);
}

// Stands outside the fixture because the time zone must be set before the file system is made, and
// the fixture would make one too early.
TEST(HostDates, PackedDatesAreLocalTime) {
  struct stat zone;
  if (stat("/usr/share/zoneinfo/Europe/Berlin", &zone) != 0) GTEST_SKIP() << "no zone data";
  const char* saved = getenv("TZ");
  // Copied at once, since the pointer from getenv may no longer be valid after setenv. Later the
  // pointer is only compared with null, to tell an unset variable from an empty one.
  const std::string previous = saved != nullptr ? saved : "";
  setenv("TZ", "Europe/Berlin", 1);
  {
    TempDir temp;
    HostFileSystem files(temp.AsDrive('T'), "", temp.path());  // takes the zone
    temp.WriteFile("summer");
    temp.WriteFile("winter");
    const struct timespec summer[2] = {{1719835200, 0}, {1719835200, 0}};  // 2024-07-01 12:00 UTC
    const struct timespec winter[2] = {{1704110400, 0}, {1704110400, 0}};  // 2024-01-01 12:00 UTC
    ASSERT_EQ(utimensat(AT_FDCWD, temp.Path("summer").c_str(), summer, 0), 0);
    ASSERT_EQ(utimensat(AT_FDCWD, temp.Path("winter").c_str(), winter, 0), 0);
    SearchResult entry;
    ASSERT_DOS(dos::kOk, LookupEntry(files, "T:\\summer", entry));
    // Noon UTC reads as 14:00 in July and as 13:00 in January, so the offset has to come from each
    // file's own date and not from the current one.
    EXPECT_EQ(UnpackDosDateTime(entry.time), (DosDateTime{2024, 7, 1, 14, 0, 0}));
    ASSERT_DOS(dos::kOk, LookupEntry(files, "T:\\winter", entry));
    EXPECT_EQ(UnpackDosDateTime(entry.time), (DosDateTime{2024, 1, 1, 13, 0, 0}));

    FileHandle file = kNoFile;
    ASSERT_DOS(dos::kOk, files.Open("T:\\summer", OpenMode::kRead, file));
    // The way back uses summer time as well, and setting the time works on a handle opened just
    // for reading.
    EXPECT_DOS(dos::kOk, files.SetFileTime(file, PackDosDateTime({2024, 8, 15, 9, 30, 0})));
    EXPECT_DOS(dos::kOk, files.Close(file));
    struct stat info;
    ASSERT_EQ(stat(temp.Path("summer").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, 1723707000) << "09:30 summer time is 07:30 UTC";
  }
  if (saved != nullptr) {
    setenv("TZ", previous.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  // Makes the C library read the restored variable, so later tests do not go on with Berlin time.
  tzset();
}

// Sizes have to stay whole beyond 32 bits, both in a single lookup and in a search.
TEST_F(HostDriveTest, SizesAboveFourGigabytes) {
  const std::string path = temp.WriteFile("sparse");
  // This is 5368709127 bytes. Cut to 32 bits it would be 1073741831, so the odd 7 and the 5 show a
  // lost upper part clearly. Truncating upwards makes a sparse file that needs hardly any disk
  // space.
  const off_t size = (off_t{5} << 30) + 7;
  ASSERT_EQ(truncate(path.c_str(), size), 0);
  EXPECT_EQ(Entry("T:\\sparse").size, size);
  EXPECT_EQ(Search("T:\\*.*").at(0).size, size);
}

// Covers a copy to a new name, over an existing file and onto itself, then the refusals, after
// which the source must be intact and no stray target left.
TEST_F(HostDriveTest, CopyWholeFile) {
  std::string content;
  // The letters repeat every 26 bytes, which does not divide the usual power-of-two buffer sizes,
  // so a block that is lost, doubled or out of place changes the content.
  for (int i = 0; i < 300000; ++i) content += static_cast<char>('a' + i % 26);
  temp.WriteFile("big", content);
  temp.WriteFile("old", "previous content that is longer");
  temp.MakeDirectory("dir");
  ASSERT_EQ(mkfifo(temp.Path("fifo").c_str(), 0644), 0);
  ASSERT_DOS(dos::kOk, CopyWhole("T:\\big", "T:\\copy", Replace::kNever));
  EXPECT_EQ(temp.ReadFile("copy"), content);
  ASSERT_DOS(dos::kOk, CopyWhole("T:\\big", "T:\\old"));
  EXPECT_EQ(temp.ReadFile("old"), content) << "an existing target is replaced";
  // The source onto itself: the copy takes its place, the bytes stay.
  ASSERT_DOS(dos::kOk, CopyWhole("T:\\big", "T:\\.\\big"));
  EXPECT_EQ(temp.ReadFile("big"), content);

  struct Row {
    const char* name;
    const char* source;
    const char* target;
    DosCode code;
  };
  // A source in a missing directory answers file not found here, not path not found as Open does.
  // Path not found is kept for the target's side.
  const Row rows[] = {
      {"missing source", "T:\\none", "T:\\x", dos::kFileNotFound},
      {"source in a missing directory", "T:\\nodir\\none", "T:\\x", dos::kFileNotFound},
      {"FIFO source", "T:\\fifo", "T:\\x", dos::kAccessDenied},
      {"directory source", "T:\\dir", "T:\\x", dos::kAccessDenied},
      {"target directory missing", "T:\\big", "T:\\nodir\\x", dos::kPathNotFound},
      {"target is a directory", "T:\\big", "T:\\dir", dos::kAccessDenied},
      {"target is the root", "T:\\big", "T:\\", dos::kAccessDenied},
  };
  for (const Row& row : rows) EXPECT_DOS(row.code, CopyWhole(row.source, row.target)) << row.name;
  EXPECT_EQ(temp.ReadFile("big"), content);
  EXPECT_FALSE(temp.Exists("x"));
}

}  // namespace
}  // namespace fenrik

namespace fenrik {
namespace {

// Models a move that copies first and deletes afterwards: the source may go only if it is still
// the file that was stamped. Each row changes it, or not, between the stamp and the delete.
TEST_F(HostDriveTest, DeleteIfUnchangedTakesOnlyTheFileThatWasStamped) {
  enum class Change { kNone, kSavedOver, kWrittenInto, kReadOnlyKept, kReadOnlyTaken, kGone };
  const struct {
    const char* name;
    Change change;
    DosCode code;
    bool removed;
  } rows[] = {
      {"unchanged", Change::kNone, dos::kOk, true},
      {"saved over by a rename", Change::kSavedOver, dos::kSourceChanged, false},
      {"written into", Change::kWrittenInto, dos::kSourceChanged, false},
      {"read-only, refused", Change::kReadOnlyKept, dos::kAccessDenied, false},
      {"read-only, taken", Change::kReadOnlyTaken, dos::kOk, true},
      {"gone", Change::kGone, dos::kFileNotFound, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    temp.WriteFile("a.txt", "copied");
    const bool readOnly =
        row.change == Change::kReadOnlyKept || row.change == Change::kReadOnlyTaken;
    if (readOnly) {
      ASSERT_EQ(chmod(temp.Path("a.txt").c_str(), 0444), 0);
    }
    EntryStamp stamp;
    // Taken after the mode is set, so that making the file read-only does not itself count as a
    // change.
    ASSERT_DOS(dos::kOk, files.StampEntry("T:\\a.txt", stamp));
    switch (row.change) {
      case Change::kSavedOver:
        temp.WriteFile("a.new", "copied");  // even the same bytes: another file
        // The bytes and the name are the same but the file behind them is another one, so
        // comparing content would miss this.
        ASSERT_EQ(rename(temp.Path("a.new").c_str(), temp.Path("a.txt").c_str()), 0);
        break;
      case Change::kWrittenInto: temp.WriteFile("a.txt", "copied, then more"); break;
      case Change::kGone: ASSERT_EQ(unlink(temp.Path("a.txt").c_str()), 0); break;
      // The unchanged row and both read-only rows need no step here; the read-only ones were
      // prepared before the stamp.
      default: break;
    }
    // Only the last read-only row allows the deletion. The other one shows that an unchanged stamp
    // alone does not override the read-only bit.
    const ReadOnlyEntry rule =
        row.change == Change::kReadOnlyTaken ? ReadOnlyEntry::kDelete : ReadOnlyEntry::kRefuse;
    EXPECT_DOS(row.code, files.DeleteIfUnchanged("T:\\a.txt", stamp, rule));
    EXPECT_EQ(temp.Exists("a.txt"), !row.removed);
    // Refused rows leave the file behind. It is removed so that the next row makes a new one and
    // does not inherit a mode of 0444.
    if (temp.Exists("a.txt")) {
      chmod(temp.Path("a.txt").c_str(), 0644);
      unlink(temp.Path("a.txt").c_str());
    }
  }
}

}  // namespace
}  // namespace fenrik
