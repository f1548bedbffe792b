// Whole-file text reads and atomic replacement, for Fenrik.INI.
#pragma once

#include <string>

namespace fenrik {

// False when the file cannot be read (text unchanged); errno says why.
bool ReadWholeFile(const std::string& path, std::string& text);

// Writes text to a temporary file beside path, flushes it to the disk and renames it over
// path, so that a reader sees either the old or the new file, never a part. Returns 0 or
// the errno of the step that failed (the old file then stays as it was).
int ReplaceFileAtomically(const std::string& path, const std::string& text);

}  // namespace fenrik
