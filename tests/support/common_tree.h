// Building directory trees for command tests, and taking snapshots of them to compare a tree
// before and after a command: names, types, sizes, a hash of every file's content, modes,
// stored DOS attributes, modification times and link targets.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace fenrik {

// Every call fails the test (ADD_FAILURE) when the host refuses it. Paths are relative to the
// builder's root, with '/'; missing parent directories are made.
class TreeBuilder {
 public:
  explicit TreeBuilder(std::string root) : root_(std::move(root)) {}

  const std::string& root() const { return root_; }
  std::string Path(std::string_view relative) const;

  TreeBuilder& File(std::string_view relative, std::string_view content = {});
  TreeBuilder& Dir(std::string_view relative);
  TreeBuilder& Link(std::string_view relative, std::string_view target);
  TreeBuilder& Fifo(std::string_view relative);
  // Modification (and access) time from local date and time fields; links are not followed.
  TreeBuilder& Time(std::string_view relative, int year, int month, int day, int hour = 12,
                    int minute = 0, int second = 0);
  TreeBuilder& Mode(std::string_view relative, unsigned mode);
  // The stored DOS attributes (user.DOSATTRIB, text form); false when the file system
  // cannot store them (the test then skips what depends on them).
  bool DosAttributes(std::string_view relative, unsigned attributes);

 private:
  std::string root_;
};

struct TreeNode {
  char type = '?';  // 'f' file, 'd' directory, 'l' link, 'p' FIFO, 's' socket, 'c'/'b' device
  std::uint64_t size = 0;
  std::uint64_t contentHash = 0;  // files only (FNV-1a of the bytes)
  unsigned mode = 0;              // permission bits
  std::string dosAttributes;      // the stored user.DOSATTRIB value, raw; empty when none
  std::int64_t modified = 0;      // seconds since 1970
  std::string linkTarget;         // links only

  bool operator==(const TreeNode&) const = default;
};

// Relative path ('/' separated) to node, for every entry below root (root itself excluded).
// Links are recorded, never followed.
using TreeSnapshot = std::map<std::string, TreeNode>;

TreeSnapshot SnapshotTree(const std::string& root);

// The differences of two snapshots, one line each ("+ a/b", "- a/c", "~ a/d: size 3 -> 4"),
// empty when they are equal: a failing comparison prints what changed.
std::string DescribeTreeChanges(const TreeSnapshot& before, const TreeSnapshot& after);

// The contents of one file, or "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace fenrik
