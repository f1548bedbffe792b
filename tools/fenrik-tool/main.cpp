/*
 * Turns a command line into one subcommand call and its exit status. main answers the tool-wide
 * help and version options itself, then looks the first argument up in a constant table whose
 * entries carry the texts, the accepted options and the function to run. ReadCall sorts the
 * remaining arguments into a Call, which the entry's function receives; that function's result
 * becomes the exit status. Usage messages draw on the same table, so the subcommand files can
 * fetch their entry through FindSubcommand and report wrong calls in the same form.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "panes/shown_names.h"
#include "tool.h"

namespace fenrik::tool {

int Fail(const std::string& text, int exitCode) {
  std::cerr << "fenrik-tool: " << text << '\n';
  return exitCode;
}

// The status comes from the table entry, so a wrong call of match yields 2 while the other
// subcommands yield 1.
int Usage(const Subcommand& command, const std::string& text) {
  std::cerr << "fenrik-tool: " << text << "\nAufruf: fenrik-tool " << command.synopsis << '\n';
  return command.usageStatus;
}

namespace {

constexpr const char* kToolUsage = "Aufruf: fenrik-tool BEFEHL [ARGUMENTE...]";

// Entries are filled by position, so their order must follow the fields of Subcommand. Trailing
// fields left out keep their defaults: no options and status 1. match has to write nullptr to
// reach the status field, which it sets to 2 because its 1 means that no name matched. The table
// order is also the order in the printed overview.
const Subcommand kSubcommands[] = {
    {"config-dump", "config-dump DATEI",
     "gibt eine Konfigurationsdatei (Fenrik.CFG) als JSON aus",
     "Liest DATEI wie Fenrik beim Start und schreibt die ganze Konfiguration als JSON\n"
     "auf die Standardausgabe. Exit-Status 2, wenn Fenrik die Datei ablehnen würde.\n",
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
     "Standardeingabe gelesen. Exit-Status wie bei grep: 0, wenn ein Name passte, 1, wenn\n"
     "keiner passte, 2 bei ungültigem Muster oder falschem Aufruf. Ein MUSTER oder NAME,\n"
     "der mit - beginnt, steht nach --.\n",
     RunMatch, nullptr, 2},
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
     RunList, kListOptions},
};

void PrintOverview(std::FILE* out) {
  std::fprintf(out, "%s\n\nBefehle:\n", kToolUsage);
  for (const Subcommand& command : kSubcommands) {
    // Names are padded to 14 columns; a longer name would push its summary out of line.
    std::fprintf(out, "  %-14s %s\n", command.name, command.summary);
  }
  std::fprintf(out,
               "\n\"fenrik-tool BEFEHL --help\" zeigt die Hilfe zu einem Befehl. Exit-Status: 0\n"
               "bei Erfolg, 1 bei falschem Aufruf, 2 bei einem Fehler. Nach -- ist jedes\n"
               "Argument ein Name, auch wenn es mit - beginnt.\n");
}

// A call without a subcommand the tool knows: the message, the usage line, status 1.
int WrongCall(const std::string& text) {
  std::cerr << "fenrik-tool: " << text << '\n'
            << kToolUsage << "\n\"fenrik-tool --help\" zeigt die Befehle.\n";
  return 1;
}

bool TakesValue(const Subcommand& command, const std::string& option) {
  // The first test covers a subcommand without options, the second the end of its list.
  for (const char* const* name = command.valueOptions; name != nullptr && *name != nullptr;
       ++name) {
    if (option == *name) {
      return true;
    }
  }
  return false;
}

// Sorts the arguments into options and operands; false after the message for a wrong call
// (with status set), or with help set when the call asks for the subcommand's help.
bool ReadCall(const Subcommand& command, const Arguments& arguments, Call& call, bool& help,
              int& status) {
  bool operandsOnly = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An empty argument also lands here, since it does not start with a dash.
    if (operandsOnly || argument == "-" || !argument.starts_with('-')) {
      call.operands.push_back(argument);
    } else if (argument == "--") {
      operandsOnly = true;
    } else if (argument == "--help" || argument == "-h") {
      help = true;
      // Arguments are read left to right, so a wrong option before --help is reported instead of
      // showing the help.
      return false;
    } else if (const std::size_t equals = argument.find('=');
               equals != std::string::npos && TakesValue(command, argument.substr(0, equals))) {
      // The split is at the first equals sign: "--sort=a=b" gives the value "a=b", and "--sort="
      // gives an empty one. With an unknown name before the sign, the whole argument is reported
      // as an unknown option.
      call.options.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
    } else if (!TakesValue(command, argument)) {
      status = Usage(command, "unbekannte Option \"" + ShownName(argument) + "\"");
      return false;
    } else if (i + 1 == arguments.size()) {
      // The argument equals an entry of the option list here, so it is printed without ShownName.
      status = Usage(command, "zu " + argument + " fehlt der Wert");
      return false;
    } else {
      // The next argument is taken whatever it looks like, so in "--sort --help" the value is
      // "--help". The increment keeps the loop from reading it again.
      call.options.emplace_back(argument, arguments[++i]);
    }
  }
  return true;
}

}  // namespace

const Subcommand& FindSubcommand(const char* name) {
  for (const Subcommand& command : kSubcommands) {
    if (std::strcmp(command.name, name) == 0) {
      return command;
    }
  }
  std::abort();  // every caller names one of the table's own
}

}  // namespace fenrik::tool

int main(int argc, char** argv) {
  using namespace fenrik::tool;
  const std::string first = argc < 2 ? "" : argv[1];
  if (first == "--help" || first == "-h") {
    PrintOverview(stdout);
    return std::fflush(stdout) == 0 ? 0 : kFailed;
  }
  if (first == "--version" || first == "-v") {
    // FENRIK_VERSION must be a string literal, as it is joined to its neighbours at compile time
    // and becomes part of the format.
    std::printf("fenrik-tool (Fenrik für Linux) " FENRIK_VERSION "\n");
    return std::fflush(stdout) == 0 ? 0 : kFailed;
  }
  if (first.empty() || first.starts_with('-')) {
    return WrongCall(first.empty() ? "es fehlt der BEFEHL"
                                   : "unbekannte Option \"" + fenrik::ShownName(first) + "\"");
  }
  // An empty first argument has already returned, so argc is at least 2 and argv + 2 does not pass
  // the end.
  const Arguments arguments(argv + 2, argv + argc);
  for (const Subcommand& command : kSubcommands) {
    if (first == command.name) {
      Call call;
      bool help = false;
      int status = 0;
      if (!ReadCall(command, arguments, call, help, status)) {
        // Without help set, ReadCall has already printed its message and only the status is left
        // to pass on.
        if (!help) {
          return status;
        }
        std::printf("Aufruf: fenrik-tool %s\n\n%s", command.synopsis, command.help);
        return std::fflush(stdout) == 0 ? 0 : kFailed;
      }
      return command.run(call);
    }
  }
  return WrongCall("unbekannter Befehl \"" + fenrik::ShownName(first) + "\"");
}
