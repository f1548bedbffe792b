/*
 * Turns the argument vector into one StartOptions value and supplies the usage, help and version
 * texts; it prints nothing and changes no directory itself. Arguments are decoded byte by byte,
 * parsed by a QCommandLineParser, then checked in a fixed order: parse errors, help, version,
 * stray arguments, directory options. The first check that applies decides the result, and each
 * refusal carries a German reason.
 */
#include "platform/qt/qt_start_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

namespace fenrik {
namespace {

// Each byte becomes one character and back: a directory name that is no valid text in any
// encoding still arrives unchanged. Every option name is ASCII, so parsing is not affected.
QString FromBytes(const char* bytes) { return QString::fromLatin1(bytes); }
// Lossless only for text that came through FromBytes: its characters all lie in 0 to 255, so byte
// 0xFC becomes U+00FC and then 0xFC again.
std::string ToBytes(const QString& text) { return text.toLatin1().toStdString(); }

// The descriptions stay empty because StartHelpText writes the help by hand; a new option has to
// be added there as well.
const QCommandLineOption kHelp({"h", "help"}, "");
const QCommandLineOption kVersion({"v", "version"}, "");
// The value name is what makes the parser demand a value; the other three options have none and
// are plain switches.
const QCommandLineOption kDirectory({"C", "verzeichnis"}, "", "VERZEICHNIS");
const QCommandLineOption kConfigDirectory({"K", "konfigurationsverzeichnis"}, "");

// The option among the arguments that takes a value but came last without one.
std::string MissingValueOption(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    // Without this stop, "--help=x -- -C" would be blamed on a missing directory, although -C is a
    // plain argument there.
    if (arguments[i] == "--") {
      break;
    }
    if ((arguments[i] == "-C" || arguments[i] == "--verzeichnis") && i + 1 == arguments.size()) {
      return ToBytes(arguments[i]);
    }
  }
  return "";
}

StartOptions Refused(std::string reason) {
  StartOptions options;
  options.action = StartOptions::Action::UsageError;
  options.error = std::move(reason);
  return options;
}

}  // namespace

StartOptions ParseStartOptions(int argc, const char* const* argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) {
    arguments << FromBytes(argv[i]);
  }
  if (arguments.isEmpty()) {
    // The parser takes the first entry for the program's name and needs one even when argc is 0.
    arguments << "fenrik";
  }
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
  parser.addOptions({kHelp, kVersion, kDirectory, kConfigDirectory});
  // parse() only reports failure, where process() would print a message and end the program
  // itself.
  if (!parser.parse(arguments)) {
    if (!parser.unknownOptionNames().isEmpty()) {
      const QString name = parser.unknownOptionNames().front();
      return Refused("unbekannte Option \"" + ToBytes((name.size() == 1 ? "-" : "--") + name) +
                     "\"");
    }
    if (const std::string option = MissingValueOption(arguments); !option.empty()) {
      return Refused("zu " + option + " fehlt das VERZEICHNIS");
    }
    // What is left: a value given to an option that takes none ("--help=x").
    return Refused("eine Option ohne Wert hat einen Wert bekommen");
  }
  // Help wins over version and over stray arguments, but not over a parse error: "-h x" shows
  // help, "-h --foo" is refused.
  if (parser.isSet(kHelp)) {
    StartOptions options;
    options.action = StartOptions::Action::Help;
    return options;
  }
  if (parser.isSet(kVersion)) {
    StartOptions options;
    options.action = StartOptions::Action::Version;
    return options;
  }
  if (!parser.positionalArguments().isEmpty()) {
    return Refused("unerwartetes Argument \"" + ToBytes(parser.positionalArguments().front()) +
                   "\"");
  }
  StartOptions options;
  options.configDirectory = parser.isSet(kConfigDirectory);
  if (parser.isSet(kDirectory)) {
    options.directory = ToBytes(parser.value(kDirectory));
    // An empty value, as in "--verzeichnis=", must be refused here: in StartOptions an empty
    // directory means that -C was not given.
    if (options.directory.empty()) {
      return Refused("das VERZEICHNIS zu -C ist leer");
    }
    if (options.configDirectory) {
      return Refused("-C und -K schließen einander aus");
    }
  }
  return options;
}

std::string StartUsageLine() { return "Aufruf: fenrik [-C VERZEICHNIS | -K]"; }

std::string StartHelpText() {
  return StartUsageLine() +
         "\n\n"
         "Fenrik ist ein Dateimanager mit zwei Verzeichnisfenstern. Er liest seine\n"
         "Konfiguration (Fenrik.CFG, Fenrik.INI) beim Start aus dem aktuellen Verzeichnis und\n"
         "speichert sie beim Schließen dorthin.\n"
         "\n"
         "Optionen:\n"
         "  -C, --verzeichnis VERZEICHNIS\n"
         "                   wechselt vor dem Start in VERZEICHNIS und liest und speichert\n"
         "                   die Konfiguration dort\n"
         "  -K, --konfigurationsverzeichnis\n"
         "                   startet im eigenen Konfigurationsverzeichnis\n"
         "                   $XDG_CONFIG_HOME/fenrik (sonst ~/.config/fenrik) und legt es\n"
         "                   beim ersten Start an; so startet der Menüeintrag\n"
         "  -h, --help       zeigt diese Hilfe\n"
         "  -v, --version    zeigt die Version\n"
         "\n"
         "Exit-Status: 0 nach dem Schließen des Fensters, 1 bei falschem Aufruf, 2 wenn\n"
         "Fenrik nicht starten kann.\n";
}

std::string StartVersionText() { return "Fenrik für Linux " FENRIK_VERSION "\n"; }

}  // namespace fenrik
