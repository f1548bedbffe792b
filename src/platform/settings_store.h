// The settings of the program's extensions, kept in Fenrik.INI in the start directory, one
// section per concern (the window's place in [Fenster]). Fenrik.CFG has no room for them and
// keeps its meaning.
#pragma once

#include <string_view>

#include "platform/ini_text.h"

namespace fenrik {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The keys of section in file order; empty when the file or the section is missing or the
  // file cannot be read.
  virtual IniValues ReadSection(std::string_view section) = 0;

  // Sets the keys of values in section (SetIniValues), keeping every other line of the file,
  // and replaces the file in one step; the file is made when there is none. False when it
  // could not be written, or when a file is there that cannot be read (it is left alone).
  virtual bool WriteValues(std::string_view section, const IniValues& values) = 0;
};

}  // namespace fenrik
