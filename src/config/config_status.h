// What became of the configuration file at start, and what that allows at the end: a file
// that exists but was not accepted is the user's, and a save must never destroy it.
#pragma once

#include <cstddef>
#include <string>

namespace fenrik {

enum class ConfigStatus {
  Accepted,      // read completely; its values are in use
  Missing,       // there is no file: the defaults are in use
  Rejected,      // the file exists but cannot be used; see ConfigRejection
  NewerVersion,  // a newer format: only its fonts and layout values were read
};

enum class ConfigRejection {
  None,
  NotRead,                // nothing has been read yet
  Unreadable,             // the file exists but cannot be opened or read
  NotWritable,            // it can be read but not written
  TooLarge,               // far beyond what a configuration can hold
  EndsEarly,              // an element is cut off by the end of the file
  StringTooLong,          // a string length above 255
  WrongIdentification,    // the first string is not "Fenrik" (case counts)
  UnsupportedVersion,     // a record to be written carries a version of 2 or more
  CurrentBankOutOfRange,  // not 0 to 7
  CurrentBankEmpty,       // names a slot without a bank
  ActivePaneInvalid,      // neither 0 nor 1
};

struct ConfigStartState {
  ConfigStatus status = ConfigStatus::Rejected;
  ConfigRejection reason = ConfigRejection::NotRead;
  std::size_t offset = 0;  // for the faults found while decoding: where in the file
};

// A save may replace the file only when it was accepted at start, or create it when there
// was none. Everything else leaves the file as it is.
constexpr bool MaySave(const ConfigStartState& start) {
  return start.status == ConfigStatus::Accepted || start.status == ConfigStatus::Missing;
}

// German, lower case at the start, for messages such as "fenrik-tool: DATEI: TEXT".
std::string ConfigRejectionText(ConfigRejection reason);

// The whole state as one German text, with the offset where it helps.
std::string ConfigStartStateText(const ConfigStartState& start);

}  // namespace fenrik
