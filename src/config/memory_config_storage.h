// A configuration file held in memory, for tests of the code that loads and saves the
// configuration. It simulates a missing file, a read-only one and a failing write; it does
// not simulate a crash in the middle of a write.
#pragma once

#include <optional>
#include <string>

#include "config/config_storage.h"

namespace fenrik {

class MemoryConfigStorage : public ConfigStorage {
 public:
  std::optional<std::string> bytes;  // none: there is no file
  bool writable = true;              // false: the file exists but is read-only
  bool failWrites = false;           // every replace fails and keeps the old bytes
  int replaceCount = 0;              // successful replaces

 protected:
  StoredBytes ReadStoredBytes() override {
    StoredBytes stored;
    if (!bytes) {
      stored.missing = true;
    } else if (!writable) {
      stored.fault = ConfigRejection::NotWritable;
    } else {
      stored.bytes = *bytes;
    }
    return stored;
  }

  bool ReplaceStoredBytes(std::string_view newBytes) override {
    if (failWrites || (bytes && !writable)) {
      return false;
    }
    bytes = std::string(newBytes);
    ++replaceCount;
    return true;
  }
};

}  // namespace fenrik
