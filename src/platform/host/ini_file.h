// Reading Fenrik.INI. It is written through ReplaceFileAtomically (atomic_file.h).
#pragma once

#include <cstddef>
#include <string>

namespace fenrik {

// As large as a configuration file may be; anything larger is no start-up file.
inline constexpr std::size_t kMaxIniFileSize = 16u << 20;

// The whole file at path into text. Only a regular file of at most kMaxIniFileSize bytes is
// read, and nothing blocks: the file is opened without waiting, so a FIFO or device under
// that name is refused (EINVAL) instead of hanging the start, and a link to /dev/zero is
// not read until memory runs out (EFBIG for a file that is too large). Returns 0 or that
// errno (ENOENT: there is none); text is unchanged on failure.
int ReadIniFile(const std::string& path, std::string& text);

}  // namespace fenrik
