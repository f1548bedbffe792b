/*
 * Turns a stored file error code into a message box and the user's click into an answer for the
 * calling operation. ReportFileError takes its wording from DosErrorText, which searches one
 * constant table; DosErrorTexts exposes the same table as a span.
 */
#include "dialogs/file_error.h"

#include <array>

#include "platform/file_system.h"

namespace fenrik {

namespace {

// The array size must match the rows: with fewer rows, the rest would become zeroed entries that
// DosErrorTexts hands out too.
constexpr std::array<DosErrorEntry, 24> kDosErrorTexts = {{
    {1, "Ungültige MS-DOS Funktion"},
    {2, "Datei nicht gefunden"},
    {3, "Pfad nicht gefunden"},
    {4, "Zu viele Dateien offen"},
    {5, "Zugriff verweigert"},
    {6, "Ungültiges Dateihandle"},
    {8, "Zu wenig Speicher"},
    {10, "Umgebungsparameter ungültig"},
    {11, "Ungültiges Befehlsformat"},
    {12, "Ungültiger Datei-Modus"},
    {15, "Ungültiges Laufwerk"},
    {16, "Verzeichnis ist aktuell"},
    {17, "Unbenennen zwischen Laufwerken"},
    {18, "Keine weiteren Dateien"},
    {100, "Lesefehler"},
    {101, "Schreibfehler"},
    {102, "Dateiname nicht zugeordnet"},
    {103, "Datei nicht offen"},
    {104, "Datei nicht zum Lesen geöffnet"},
    {105, "Datei nicht zum Schreiben geöffnet"},
    {106, "Ungültiges numerisches Format"},
    {dos::kSourceKept, "Kopiert, aber die Quelle lässt sich nicht löschen"},
    {dos::kNoTrash, "Kein Papierkorb auf diesem Dateisystem (nichts gelöscht)"},
    {dos::kSourceChanged, "Wurde während des Verschiebens geändert und bleibt erhalten"},
}};

}  // namespace

std::span<const DosErrorEntry> DosErrorTexts() { return kDosErrorTexts; }

std::string DosErrorText(std::uint16_t code) {
  for (const DosErrorEntry& entry : kDosErrorTexts) {
    if (entry.code == code) return entry.text;
  }
  // Codes without a row still give a usable message, for example "Fehler-Nummer: 7".
  return "Fehler-Nummer: " + std::to_string(code);
}

FileErrorAnswer ReportFileError(DialogContext& context, const FileErrorState& state,
                                std::string_view name, RetryOffer retry, SkipOffer skip) {
  // Code 0 means no error, so callers may call this after every operation without a box appearing.
  if (state.fileErrorCode == 0) return FileErrorAnswer::NoError;
  std::string text = "Fehler bei der Bearbeitung von\r\n\r\n";
  text += name;
  text += "\r\n\r\n" + DosErrorText(state.fileErrorCode);
  MessageButtons buttons = MessageButtons::Ok;
  // Skipping is offered only together with retrying; without a retry offer, skip has no effect and
  // the box has just OK.
  if (retry == RetryOffer::Yes) {
    buttons = skip == SkipOffer::Yes ? MessageButtons::RetrySkipCancel : MessageButtons::RetryCancel;
  }
  const MessageResult answer =
      context.windows.messageBox(context.owner, text, "Fehler", buttons, MessageIcon::Stop);
  switch (answer) {
    case MessageResult::Retry: return FileErrorAnswer::Retry;
    case MessageResult::Skip: return FileErrorAnswer::Skip;
    case MessageResult::SkipAll: return FileErrorAnswer::SkipAll;
    // OK lands here as well, so acknowledging a box without choices counts as Cancelled.
    default: return FileErrorAnswer::Cancelled;
  }
}

}  // namespace fenrik
