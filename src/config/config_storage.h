// The configuration file as the program keeps it: read once at start, written back by the
// save hook. The rules live here, the file access in an implementation (the host's works on
// the Linux file, MemoryConfigStorage on a string):
//   - a file that exists but was not accepted at start (not writable, malformed, wrong
//     identification, newer version) is never replaced, so the user's file is never lost;
//   - a missing file is created by the first save;
//   - a record the reader would reject is never written.
#pragma once

#include <string>
#include <string_view>

#include "config/config_codec.h"

namespace fenrik {

enum class ConfigSaveResult {
  Saved,
  Refused,  // MaySave forbids it, or the record would not be readable (CheckConfigFile)
  Failed,   // the file could not be written; the old file is unchanged
};

class ConfigStorage {
 public:
  virtual ~ConfigStorage() = default;

  // Reads and decodes the file and remembers the outcome for Save.
  ConfigReadResult Load();

  // Replaces the file with the encoded record, when the start state and the record allow
  // it. After a successful save the file counts as accepted.
  ConfigSaveResult Save(const ConfigFile& file);

  // Rejected with ConfigRejection::NotRead until Load has run.
  const ConfigStartState& StartState() const { return start_; }

 protected:
  struct StoredBytes {
    bool missing = false;                              // there is no file
    ConfigRejection fault = ConfigRejection::None;     // Unreadable, NotWritable, TooLarge
    std::string bytes;                                 // the whole file otherwise
  };

  // Reads the file only if it can be opened for reading and writing.
  virtual StoredBytes ReadStoredBytes() = 0;

  // Replaces the file's content as one step: afterwards the file holds either the old or
  // the new bytes, never a mixture. Returns false on failure.
  virtual bool ReplaceStoredBytes(std::string_view bytes) = 0;

 private:
  ConfigStartState start_;
};

}  // namespace fenrik
