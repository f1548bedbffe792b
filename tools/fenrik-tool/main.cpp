/*
 * Dispatches the command line to one of the subcommands in a table that pairs each name with its
 * help texts and a handler function. main answers the general help itself, then looks for an exact
 * name match, and either prints that entry's help or passes the remaining arguments to its
 * handler. The handler's return value becomes the exit status of the process. The same table feeds
 * the general help, so an entry added there is both listed and callable.
 */
#include <cstdio>
#include <cstring>
#include <iostream>

#include "tool.h"

namespace fenrik::tool {

int Fail(const std::string& text, int exitCode) {
  std::cerr << "fenrik-tool: " << text << '\n';
  // Handing the code back lets a caller report and leave in one statement, as in return Fail(text,
  // 2).
  return exitCode;
}

namespace {

const Subcommand kSubcommands[] = {
    {"config-dump", "config-dump DATEI",
     "gibt eine Konfigurationsdatei (Fenrik.CFG) als JSON aus",
     "Liest DATEI wie Fenrik beim Start und schreibt die ganze Konfiguration als JSON\n"
     "auf die Standardausgabe. Exit-Status 1, wenn Fenrik die Datei ablehnen würde.\n",
     RunConfigDump},
    {"config-build", "config-build JSON DATEI",
     "schreibt eine Konfigurationsdatei aus ihrer JSON-Beschreibung",
     "Liest die JSON-Beschreibung (wie config-dump sie ausgibt) und schreibt DATEI im\n"
     "Format von Fenrik.CFG. config-build einer Ausgabe von config-dump ergibt dieselben\n"
     "Bytes wie die Originaldatei; nur eine negative Textlänge wird als 0 und ein\n"
     "Belegt-Byte einer Bank über 1 als 1 geschrieben.\n",
     RunConfigBuild},
    {"match", "match MUSTER [NAME...]",
     "prüft Namen gegen ein Suchmuster",
     "Gibt die NAMEN aus, auf die MUSTER passt; ohne NAMEN werden sie zeilenweise von der\n"
     "Standardeingabe gelesen. Exit-Status 0, wenn ein Name passte, 1, wenn keiner passte,\n"
     "2 bei ungültigem Muster.\n",
     RunMatch},
    {"list", "list [--sort SCHLÜSSEL,...] [--order NEGDZA] [--pattern MUSTER] PFAD",
     "zeigt ein Verzeichnis so, wie ein Fenrik-Fenster es zeigt",
     "Liest das Verzeichnis PFAD (DOS-Form wie C:\\TEXTE oder Linux-Pfad) wie ein\n"
     "Fenrik-Fenster und gibt dessen Zeilen und die Statuszeile aus. Die Spalten N und E\n"
     "sind so breit wie der längste Name und die längste Extension (8 bis 40 und 3 bis 10\n"
     "Zeichen); Steuerzeichen in Namen erscheinen als \\n, \\t oder \\xNN, jeder Eintrag\n"
     "bleibt eine Zeile.\n"
     "  --sort     Sortierschlüssel, durch Komma getrennt: dirsFirst, filesFirst, byName,\n"
     "             byExt, bySize, byDate\n"
     "  --order    Anzeigereihenfolge aus den Buchstaben N E G D Z A\n"
     "  --pattern  Filter mit diesem Suchmuster\n",
     RunList},
};

void PrintOverview(std::FILE* out) {
  std::fprintf(out, "Aufruf: fenrik-tool BEFEHL [ARGUMENTE...]\n\nBefehle:\n");
  for (const Subcommand& command : kSubcommands) {
    // Names are padded to 14 columns to align the summaries: "config-build" has 12 characters, so
    // two padding blanks and the literal one follow it.
    std::fprintf(out, "  %-14s %s\n", command.name, command.summary);
  }
  std::fprintf(out, "\n\"fenrik-tool BEFEHL --help\" zeigt die Hilfe zu einem Befehl.\n");
}

// Only a first argument asks for help, so that a name such as "-h" can still be matched.
bool WantsHelp(const Arguments& arguments) {
  return !arguments.empty() && (arguments.front() == "--help" || arguments.front() == "-h");
}

}  // namespace
}  // namespace fenrik::tool

int main(int argc, char** argv) {
  using namespace fenrik::tool;
  // The argc test must come first, since argv[1] is not a usable string without an argument.
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    // Requested help is a result, so it goes to stdout with status 0; a missing command is a usage
    // error, with stderr and 2.
    PrintOverview(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  // With argc == 2 both iterators are equal and the list is empty; "match a* abc" yields {"a*",
  // "abc"}.
  const Arguments arguments(argv + 2, argv + argc);
  for (const Subcommand& command : kSubcommands) {
    if (std::strcmp(argv[1], command.name) == 0) {
      if (WantsHelp(arguments)) {
        std::printf("Aufruf: fenrik-tool %s\n\n%s", command.synopsis, command.help);
        return 0;
      }
      return command.run(arguments);
    }
  }
  // The std::string is needed because two char pointers cannot be added.
  return Fail(std::string("unbekannter Befehl \"") + argv[1] + "\" (siehe fenrik-tool --help)", 2);
}
