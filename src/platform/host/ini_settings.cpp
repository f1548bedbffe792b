#include "platform/host/ini_settings.h"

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
  std::string text;
  // Only a missing file may be made anew: a file that is there but cannot be read (too large,
  // a FIFO, no permission) would lose its contents.
  if (const int error = ReadIniFile(iniPath_, text); error != 0 && error != ENOENT) return false;
  return ReplaceFileAtomically(iniPath_, SetIniValues(text, section, values)) == 0;
}

}  // namespace fenrik
