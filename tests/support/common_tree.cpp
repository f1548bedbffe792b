/*
 * Builds directory trees on the host and records them as maps from relative path to node, so that
 * a test can print what a command changed. The building calls can be chained, while storing DOS
 * attributes ends a chain with its own result. A snapshot descends from the root and reads each
 * entry without following links; two snapshots are then compared path by path. Adding an entry
 * changes its directory's modification time, so directories should be dated after their contents
 * are in place.
 */
#include "support/common_tree.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fenrik {

namespace fs = std::filesystem;

namespace {

// The error is dropped because the callers then create an entry in that directory, and that step
// fails and reports when the parents are missing.
void MakeParents(const std::string& path) {
  std::error_code error;
  fs::create_directories(fs::path(path).parent_path(), error);
}

std::uint64_t HashBytes(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    // Plain char may be signed; without the cast a byte such as 0x80 would be sign-extended and
    // flip the upper bits of the hash too.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

char TypeOf(mode_t mode) {
  if (S_ISREG(mode)) return 'f';
  if (S_ISDIR(mode)) return 'd';
  if (S_ISLNK(mode)) return 'l';
  if (S_ISFIFO(mode)) return 'p';
  if (S_ISSOCK(mode)) return 's';
  if (S_ISCHR(mode)) return 'c';
  if (S_ISBLK(mode)) return 'b';
  return '?';
}

TreeNode NodeOf(const std::string& path, const struct stat& info) {
  TreeNode node;
  node.type = TypeOf(info.st_mode);
  // Drops the file type bits, which `type` already holds, and keeps the permissions with setuid,
  // setgid and sticky: 0100644 becomes 0644.
  node.mode = info.st_mode & 07777;
  node.modified = info.st_mtim.tv_sec;
  // Only regular files are opened. Reading a FIFO here would block until somebody wrote to it.
  if (node.type == 'f') {
    const std::string content = ReadWholeFile(path);
    node.size = content.size();
    node.contentHash = HashBytes(content);
  } else if (node.type == 'l') {
    std::error_code error;
    node.linkTarget = fs::read_symlink(path, error).string();
  }
  if (node.type == 'f' || node.type == 'd') {
    char value[1024];
    // Without such an attribute the call returns -1, and the node's string stays empty.
    const ssize_t length = lgetxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value);
    if (length > 0) node.dosAttributes.assign(value, static_cast<std::size_t>(length));
  }
  return node;
}

// Keys are built from `relative`, not from the host path: the entry "b" is stored as "b" at the
// top and as "a/b" inside "a", never with a leading slash.
void Walk(const std::string& root, const std::string& relative, TreeSnapshot& snapshot) {
  const std::string directory = relative.empty() ? root : root + "/" + relative;
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    const std::string child = relative.empty() ? name : relative + "/" + name;
    struct stat info;
    // An entry that can't be examined, for instance because it has just vanished, is left out of
    // the snapshot.
    if (lstat(it->path().c_str(), &info) != 0) continue;
    snapshot[child] = NodeOf(it->path().string(), info);
    // The mode comes from lstat, so a link to a directory does not count as one; the walk can't
    // leave the tree or run in circles through links.
    if (S_ISDIR(info.st_mode)) Walk(root, child, snapshot);
  }
}

}  // namespace

std::string TreeBuilder::Path(std::string_view relative) const {
  return root_ + "/" + std::string(relative);
}

TreeBuilder& TreeBuilder::File(std::string_view relative, std::string_view content) {
  const std::string path = Path(relative);
  MakeParents(path);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) ADD_FAILURE() << "cannot write " << path;
  return *this;
}

TreeBuilder& TreeBuilder::Dir(std::string_view relative) {
  std::error_code error;
  fs::create_directories(Path(relative), error);
  if (error) ADD_FAILURE() << "cannot create " << Path(relative) << ": " << error.message();
  return *this;
}

TreeBuilder& TreeBuilder::Link(std::string_view relative, std::string_view target) {
  const std::string path = Path(relative);
  MakeParents(path);
  // The target is stored as given, so a relative one is resolved from the link's own directory and
  // not from the builder's root.
  if (symlink(std::string(target).c_str(), path.c_str()) != 0) {
    ADD_FAILURE() << "cannot link " << path << ": " << std::strerror(errno);
  }
  return *this;
}

TreeBuilder& TreeBuilder::Fifo(std::string_view relative) {
  const std::string path = Path(relative);
  MakeParents(path);
  if (mkfifo(path.c_str(), 0644) != 0) {
    ADD_FAILURE() << "cannot make FIFO " << path << ": " << std::strerror(errno);
  }
  return *this;
}

TreeBuilder& TreeBuilder::Time(std::string_view relative, int year, int month, int day,
                               int hour, int minute, int second) {
  std::tm fields{};
  // std::tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // Lets mktime find out whether summer time applies on that date, so the hour given stays the
  // local wall-clock hour.
  fields.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&fields);
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  if (utimensat(AT_FDCWD, Path(relative).c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
    ADD_FAILURE() << "cannot date " << Path(relative) << ": " << std::strerror(errno);
  }
  return *this;
}

TreeBuilder& TreeBuilder::Mode(std::string_view relative, unsigned mode) {
  // Unlike Time, this follows a link and changes the mode of its target.
  if (chmod(Path(relative).c_str(), mode) != 0) {
    ADD_FAILURE() << "cannot chmod " << Path(relative) << ": " << std::strerror(errno);
  }
  return *this;
}

bool TreeBuilder::DosAttributes(std::string_view relative, unsigned attributes) {
  char value[16];
  // Attributes 0x21 become the four characters "0x21", stored without a terminating zero. The
  // longest 32-bit value takes ten characters, which fits the buffer.
  const int length = std::snprintf(value, sizeof value, "0x%x", attributes);
  return lsetxattr(Path(relative).c_str(), "user.DOSATTRIB", value,
                   static_cast<std::size_t>(length), 0) == 0;
}

TreeSnapshot SnapshotTree(const std::string& root) {
  TreeSnapshot snapshot;
  Walk(root, "", snapshot);
  return snapshot;
}

std::string DescribeTreeChanges(const TreeSnapshot& before, const TreeSnapshot& after) {
  std::ostringstream out;
  // Removed and changed entries come first in path order; added ones follow from the second loop.
  for (const auto& [path, node] : before) {
    const auto found = after.find(path);
    if (found == after.end()) {
      out << "- " << path << "\n";
      continue;
    }
    const TreeNode& now = found->second;
    if (now == node) continue;
    out << "~ " << path << ":";
    if (now.type != node.type) out << " type " << node.type << " -> " << now.type;
    if (now.size != node.size) out << " size " << node.size << " -> " << now.size;
    if (now.contentHash != node.contentHash) out << " content";
    // std::oct stays in force on the stream, so std::dec has to follow, or the times below would
    // be printed in octal.
    if (now.mode != node.mode) out << " mode " << std::oct << node.mode << " -> " << now.mode
                                   << std::dec;
    if (now.dosAttributes != node.dosAttributes) {
      out << " DOSATTRIB '" << node.dosAttributes << "' -> '" << now.dosAttributes << "'";
    }
    if (now.modified != node.modified) out << " time " << node.modified << " -> " << now.modified;
    if (now.linkTarget != node.linkTarget) {
      out << " target " << node.linkTarget << " -> " << now.linkTarget;
    }
    out << "\n";
  }
  for (const auto& [path, node] : after) {
    if (before.find(path) == before.end()) out << "+ " << path << "\n";
  }
  return out.str();
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace fenrik
