// rename that never replaces an existing target.
#pragma once

#include <string>

namespace fenrik {

// renameat2 with RENAME_NOREPLACE, or RenameWithoutReplacing where the file system does not
// offer it. Returns 0 or an errno (EEXIST for an existing target).
int RenameNoReplace(const std::string& from, const std::string& to);

// RenameNoReplace with each name relative to a directory descriptor (AT_FDCWD: a path as
// open takes it), so that a move of many entries between two held directories costs the
// kernel no walk of their whole paths.
int RenameNoReplaceAt(int fromDirectory, const char* from, int toDirectory, const char* to);

// The fallback: link and unlink for files (link refuses an existing target by itself), an
// existence check and rename for directories and for file systems without hard links.
int RenameWithoutReplacing(const std::string& from, const std::string& to);
int RenameWithoutReplacingAt(int fromDirectory, const char* from, int toDirectory,
                             const char* to);

}  // namespace fenrik
