// A fresh temporary directory for one test, removed with everything in it at the end (also
// read-only files and directories). Paths are host paths.
#pragma once

#include <string>
#include <string_view>

#include "platform/drive_table.h"

namespace fenrik {

class TempDir {
 public:
  TempDir();  // under $TMPDIR or /tmp; fails the test when it cannot be made
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }

  // path() + "/" + relative.
  std::string Path(std::string_view relative) const;

  // Creates the file (and its missing directories) with content; returns its host path.
  std::string WriteFile(std::string_view relative, std::string_view content = {}) const;
  // Creates the directory and its missing parents; returns its host path.
  std::string MakeDirectory(std::string_view relative) const;
  // The content of a file; empty when it cannot be read.
  std::string ReadFile(std::string_view relative) const;
  bool Exists(std::string_view relative) const;

  // A drive table with only letter mapped onto this directory, for a HostFileSystem on a
  // temporary drive: HostFileSystem(temp.AsDrive('T'), "", temp.path()).
  DriveTable AsDrive(char letter = 'T') const {
    DriveTable table;
    table.roots[letter - 'A'] = path_;
    return table;
  }

 private:
  std::string path_;
};

}  // namespace fenrik
