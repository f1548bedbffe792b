#include "platform/host/ini_settings.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/host/atomic_file.h"
#include "platform/host/ini_file.h"

namespace fenrik {

IniValues IniSettingsStore::ReadSection(std::string_view section) {
  std::string text;
  if (ReadIniFile(iniPath_, text) != 0) return {};
  return ReadIniSection(text, section);
}

bool IniSettingsStore::WriteValues(std::string_view section, const IniValues& values) {
  // A file its owner made read-only is kept from changes, as Fenrik.CFG is: the settings
  // are written at every close without a word, and the replacement would pass the mode by.
  struct stat info;
  if (stat(iniPath_.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0) return false;
  std::string text;
  // Only a missing file may be made anew: a file that is there but cannot be read (too large,
  // a FIFO, no permission) would lose its contents.
  if (const int error = ReadIniFile(iniPath_, text); error != 0 && error != ENOENT) return false;
  return ReplaceFileAtomically(iniPath_, SetIniValues(text, section, values)) == 0;
}

}  // namespace fenrik
