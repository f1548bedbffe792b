// The built-in actions: the number an action button stores as its action code, and the name
// the button dialog's "Typ" list shows for it. Codes from kActionCount to 255 are
// accepted and do nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace fenrik {

inline constexpr int kActionCount = 61;

// Indexed by action code.
inline constexpr std::array<std::string_view, kActionCount> kActionNames = {
    "- Keine Aktion -",    // 0
    "Konfiguration",       // 1
    "Sortierkriterien",    // 2
    "Neu Laden",           // 3
    "Verz. erstellen",     // 4
    "Datei erstellen",     // 5
    "Attribute Setzen",    // 6
    "Attribute",           // 7
    "Touch",               // 8
    "Selektiere Alles",    // 9
    "Selektiere Nichts",   // 10
    "Kopiere",             // 11
    "Verschiebe",          // 12
    "Neuer Name",          // 13
    "Lösche",              // 14
    "Kopier Parameter",    // 15
    "Kopiere als",         // 16
    "Verschiebe als",      // 17
    "Programmaufruf",      // 18
    "Dupliziere",          // 19
    "Nach Name sel.",      // 20
    "Verschiebe Param.",   // 21
    "Nach Datum sel.",     // 22
    "Verz. links erst.",   // 23
    "Verz. rechts erst.",  // 24
    "Selektiere Revers",   // 25
    "Nach Attribut sel.",  // 26
    "Suche",               // 27
    "Bank Suchen",         // 28
    "Bank erstellen",      // 29
    "Bank Nächste",        // 30
    "Bank Vorgänger",      // 31
    "Bank löschen",        // 32
    "Bank umbenennen",     // 33
    "Filter setzen",       // 34
    "Info FEN",            // 35
    "Bytes zählen",        // 36
    "Info Disk",           // 37
    "Kopieren Testen",     // 38
    "Zeichensatz",         // 39
    "Abstände",            // 40
    "Suche ges. Disk",     // 41
    "Vaterverzeichnis",    // 42
    "Info System",         // 43
    "Drucke",              // 44
    "Neuer Diskname",      // 45
    "Selektiere Total",    // 46
    "Selektiere Dateien",  // 47
    "Selektiere Verz.",    // 48
    "De-Selekt. Dateien",  // 49
    "De-Selekt. Verz.",    // 50
    "Selektiere Dialog",   // 51
    "Suche Verz.",         // 52
    "Suche Eintrag",       // 53
    "Suche Verz. Disk",    // 54
    "Suche Eintrag Disk",  // 55
    "Anzeigereihenfolge",  // 56
    "Papierkorb",          // 57
    "Anzeigen",            // 58
    "Vergleiche",          // 59
    "Umbenennen nach Muster",  // 60
};

// The name of a code, or an empty view for the codes without an action (kActionCount to 255).
constexpr std::string_view ActionName(std::uint8_t code) {
  return code < kActionCount ? kActionNames[code] : std::string_view{};
}

}  // namespace fenrik
