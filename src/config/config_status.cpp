/*
 * Turns the outcome of loading the configuration into German message text. ConfigStartStateText
 * answers the non-rejected states itself and takes the wording for a rejection from
 * ConfigRejectionText, adding the byte offset where one was recorded. Both functions only build
 * strings and keep no state.
 */
#include "config/config_status.h"

namespace fenrik {

std::string ConfigRejectionText(ConfigRejection reason) {
  switch (reason) {
    case ConfigRejection::None: return "kein Fehler";
    case ConfigRejection::NotRead: return "Datei wurde nicht gelesen";
    case ConfigRejection::Unreadable: return "Datei kann nicht gelesen werden";
    case ConfigRejection::NotWritable: return "Datei ist schreibgeschützt";
    case ConfigRejection::TooLarge: return "Datei ist zu groß für eine Konfigurationsdatei";
    case ConfigRejection::EndsEarly: return "Datei endet vorzeitig";
    case ConfigRejection::StringTooLong: return "Zeichenkette länger als 255 Bytes";
    case ConfigRejection::WrongIdentification: return "Kennung ist nicht \"Fenrik\"";
    case ConfigRejection::UnsupportedVersion: return "Formatversion ist nicht 0 oder 1";
    case ConfigRejection::CurrentBankOutOfRange:
      return "aktuelle Bank liegt nicht zwischen 0 und 7";
    case ConfigRejection::CurrentBankEmpty: return "aktuelle Bank ist nicht belegt";
    case ConfigRejection::ActivePaneInvalid: return "aktives Fenster ist weder 0 noch 1";
  }
  // Reached only by a value outside the enumerators. With no default label in the switch,
  // compilers that check enum switches can point out an enumerator without a text.
  return "unbekannter Fehler";
}

std::string ConfigStartStateText(const ConfigStartState& start) {
  switch (start.status) {
    case ConfigStatus::Accepted: return "Datei gelesen";
    case ConfigStatus::Missing: return "Datei nicht vorhanden";
    case ConfigStatus::NewerVersion: return "Datei hat ein neueres Format (Version 2 oder höher)";
    case ConfigStatus::Rejected: break;
  }
  std::string text = ConfigRejectionText(start.reason);
  // Only these reasons carry a useful position; the others concern the whole file or its very
  // start. EndsEarly at offset 120 gives "Datei endet vorzeitig (bei Byte 120)".
  const bool located = start.reason == ConfigRejection::EndsEarly ||
                       start.reason == ConfigRejection::StringTooLong ||
                       start.reason == ConfigRejection::CurrentBankOutOfRange ||
                       start.reason == ConfigRejection::CurrentBankEmpty ||
                       start.reason == ConfigRejection::ActivePaneInvalid;
  if (located) {
    text += " (bei Byte " + std::to_string(start.offset) + ")";
  }
  return text;
}

}  // namespace fenrik
