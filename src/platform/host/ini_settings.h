// SettingsStore on a Fenrik.INI file of the host.
#pragma once

#include <string>

#include "platform/settings_store.h"

namespace fenrik {

class IniSettingsStore final : public SettingsStore {
 public:
  explicit IniSettingsStore(std::string iniPath) : iniPath_(std::move(iniPath)) {}

  IniValues ReadSection(std::string_view section) override;
  bool WriteValues(std::string_view section, const IniValues& values) override;

 private:
  std::string iniPath_;
};

}  // namespace fenrik
