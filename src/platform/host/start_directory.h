// The directory the program starts in, entered before anything of the configuration is read.
#pragma once

#include <string>

namespace fenrik {

// The program's own configuration directory: $XDG_CONFIG_HOME/fenrik when that variable holds
// an absolute path (a relative or empty one does not count), else HOME's .config/fenrik, with
// the account's home directory from the user database when HOME is unset or empty. Empty when
// no home directory is known at all. The arguments are the variables' values or nullptr.
std::string ConfigDirectoryPath(const char* xdgConfigHome, const char* home);

// Creates the missing directories of path, each only for its owner (0700), as the place for
// configuration expects. Returns "" or the German reason it failed.
std::string MakeConfigDirectory(const std::string& path);

// Makes path the current directory. Returns "" or the German reason it failed.
std::string EnterDirectory(const std::string& path);

}  // namespace fenrik
