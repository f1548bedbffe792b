// rename that never replaces an existing target.
#pragma once

#include <string>

namespace fenrik {

// renameat2 with RENAME_NOREPLACE, or RenameWithoutReplacing where the file system does not
// offer it. Returns 0 or an errno (EEXIST for an existing target).
int RenameNoReplace(const std::string& from, const std::string& to);

// The fallback: link and unlink for files (link refuses an existing target by itself), an
// existence check and rename for directories and for file systems without hard links.
int RenameWithoutReplacing(const std::string& from, const std::string& to);

}  // namespace fenrik
