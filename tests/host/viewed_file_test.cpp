// Files opened for the viewer: what the viewer gets is what a reader of the file to its end
// gets, also for the kernel's generated files whose status reports no size (or a page), and
// nothing that could wait for ever is opened in a way that blocks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "host/child_process.h"
#include "host/dos_code_assert.h"
#include "platform/host/host_file_system.h"
#include "support/common_temp_dir.h"

namespace fenrik {
namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every byte through ReadAt, in pieces that do not fit the content's lines.
std::string ViewedBytes(ViewedFile& file) {
  std::string bytes;
  char piece[7];
  std::size_t got = 0;
  do {
    EXPECT_EQ(file.ReadAt(bytes.size(), piece, sizeof piece, got), 0);
    bytes.append(piece, got);
  } while (got == sizeof piece);
  return bytes;
}

TEST(ViewedFile, ShowsWhatTheFileHoldsAlsoWhenItsStatusReportsNoSize) {
  TempDir temp;
  temp.WriteFile("leer.txt");
  temp.WriteFile("brief.txt", "Hallo\nWelt\n");
  DriveTable table = temp.AsDrive('T');
  table.roots[DriveIndex('P')] = "/proc";
  table.roots[DriveIndex('S')] = "/sys";
  HostFileSystem files(table, "", temp.path());
  struct Case {
    const char* path;  // DOS path
    const char* host;  // what reading it to its end gives
  };
  const Case cases[] = {
      {"P:\\version", "/proc/version"},  // size 0 in its status, never empty
      {"S:\\devices\\system\\cpu\\online", "/sys/devices/system/cpu/online"},  // size 4096
      {"T:\\leer.txt", nullptr},
      {"T:\\brief.txt", nullptr},
  };
  for (const Case& row : cases) {
    const std::string host = row.host != nullptr ? row.host : temp.Path(row.path + 3);
    struct stat info;
    if (stat(host.c_str(), &info) != 0) continue;  // no sysfs in this container
    const std::string expected = ReadWhole(host);
    if (row.host != nullptr) {
      ASSERT_FALSE(expected.empty()) << host;
    }
    std::unique_ptr<ViewedFile> file;
    ASSERT_DOS(dos::kOk, files.OpenForViewing(row.path, file)) << row.path;
    EXPECT_EQ(file->Size(), expected.size()) << row.path;
    EXPECT_EQ(ViewedBytes(*file), expected) << row.path;
  }
}

// /proc/kmsg waits for the next kernel message, a FIFO for a writer: the viewer gets what is
// there, or a refusal, at once.
TEST(ViewedFile, AFileThatWouldWaitNeverHoldsTheViewer) {
  TempDir temp;
  ASSERT_EQ(mkfifo(temp.Path("rohr").c_str(), 0600), 0);
  DriveTable table = temp.AsDrive('T');
  table.roots[DriveIndex('P')] = "/proc";
  const int probe = open("/proc/kmsg", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const bool kmsg = probe >= 0;
  if (kmsg) close(probe);
  const int answer = RunInChild([&] {
    HostFileSystem files(table, "", temp.path());
    std::unique_ptr<ViewedFile> file;
    if (files.OpenForViewing("T:\\rohr", file) != dos::kAccessDenied || file) return 1;
    if (kmsg && files.OpenForViewing("P:\\kmsg", file) != dos::kOk) return 2;
    return 0;
  });
  EXPECT_EQ(answer, 0) << "-2: opening hung and was killed";
}

}  // namespace
}  // namespace fenrik
