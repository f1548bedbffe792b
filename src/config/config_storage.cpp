/*
 * Load turns the stored bytes into a configuration and records the outcome in start_, which Save
 * consults before it encodes and replaces anything.
 */
#include "config/config_storage.h"

#include <utility>

namespace fenrik {

ConfigReadResult ConfigStorage::Load() {
  StoredBytes stored = ReadStoredBytes();
  ConfigReadResult result;
  if (stored.missing) {
    result.state = {ConfigStatus::Missing, ConfigRejection::None, 0};
  } else if (stored.fault != ConfigRejection::None) {
    result.state = {ConfigStatus::Rejected, stored.fault, 0};
  } else {
    result = DecodeConfigFile(stored.bytes);
  }
  start_ = result.state;
  return result;
}

ConfigSaveResult ConfigStorage::Save(const ConfigFile& file) {
  // start_ begins as Rejected, so a Save before Load is refused too. Both tests precede the
  // encoding, so a refusal touches nothing.
  if (!MaySave(start_) || CheckConfigFile(file) != ConfigRejection::None) {
    return ConfigSaveResult::Refused;
  }
  if (!ReplaceStoredBytes(EncodeConfigFile(file))) {
    return ConfigSaveResult::Failed;
  }
  start_ = {ConfigStatus::Accepted, ConfigRejection::None, 0};
  return ConfigSaveResult::Saved;
}

}  // namespace fenrik
