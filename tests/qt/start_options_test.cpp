// The program's own command line: what each call means, and that a directory name reaches the
// program with its bytes unchanged.
#include "platform/qt/qt_start_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fenrik {
namespace {

// Puts the program name in front, as main() would get it, so {"-C", "/a"} is parsed with a count
// of 3. Unlike main()'s array this one has no null pointer at the end; the count alone limits it.
// The vector holds bare pointers, so the texts have to live until the call returns.
StartOptions Parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "fenrik");
  return ParseStartOptions(static_cast<int>(arguments.size()), arguments.data());
}

using Action = StartOptions::Action;

TEST(StartOptions, EachCallMeansOneThing) {
  struct Row {
    std::vector<const char*> arguments;
    Action action;
    std::string directory;
    bool configDirectory;
    std::string error;  // a part of the reason
  } const rows[] = {
      {{}, Action::Run, "", false, ""},
      {{"-C", "/srv/daten"}, Action::Run, "/srv/daten", false, ""},
      {{"--verzeichnis", "rel/dir"}, Action::Run, "rel/dir", false, ""},
      {{"--verzeichnis=/a b"}, Action::Run, "/a b", false, ""},
      {{"-K"}, Action::Run, "", true, ""},
      {{"--konfigurationsverzeichnis"}, Action::Run, "", true, ""},
      {{"-C", "-K"}, Action::Run, "-K", false, ""},  // a value, whatever it looks like
      {{"--help"}, Action::Help, "", false, ""},
      {{"-h", "--unbekannt"}, Action::UsageError, "", false, "unbekannte Option \"--unbekannt\""},
      {{"-v"}, Action::Version, "", false, ""},
      {{"--version"}, Action::Version, "", false, ""},
      {{"-x"}, Action::UsageError, "", false, "unbekannte Option \"-x\""},
      {{"-C"}, Action::UsageError, "", false, "zu -C fehlt das VERZEICHNIS"},
      {{"--verzeichnis="}, Action::UsageError, "", false, "ist leer"},
      {{"-C", "/a", "-K"}, Action::UsageError, "", false, "schließen einander aus"},
      {{"Datei.txt"}, Action::UsageError, "", false, "unerwartetes Argument \"Datei.txt\""},
      {{"--", "-C"}, Action::UsageError, "", false, "unerwartetes Argument \"-C\""},
      {{"--", "--help"}, Action::UsageError, "", false, "unerwartetes Argument \"--help\""},
      {{"--help=ja"}, Action::UsageError, "", false, "Wert"},
  };
  for (const Row& row : rows) {
    // The call put together again, such as " -C /a -K", so that a failed check names its row.
    std::string call;
    for (const char* argument : row.arguments) {
      call += std::string(" ") + argument;
    }
    const StartOptions options = Parse(row.arguments);
    EXPECT_EQ(options.action, row.action) << call;
    // Rows with a usage error expect no directory either: "-C /a -K" has to leave it empty
    // although /a was read before the conflict.
    EXPECT_EQ(options.directory, row.directory) << call;
    EXPECT_EQ(options.configDirectory, row.configDirectory) << call;
    // An empty text is found in every string, so this check says nothing for rows without an
    // error; the next one makes sure that their reason is really empty.
    EXPECT_NE(options.error.find(row.error), std::string::npos) << call << ": " << options.error;
    EXPECT_EQ(options.error.empty(), row.error.empty()) << call;
  }
}

TEST(StartOptions, ADirectoryNameKeepsBytesThatAreNoText) {
  // The literal is split after \xdf because a hex escape takes in all hex digits that follow, and
  // the e would become part of it. The bytes fc, df and ff are not valid UTF-8 here, so a detour
  // through a Unicode string would change them.
  const std::string name = "/tmp/Gr\xfc\xdf" "e/\xff\x01";
  EXPECT_EQ(Parse({"-C", name.c_str()}).directory, name);
  // The joined string is a temporary that lives until the end of the whole expression, long enough
  // for Parse to read it.
  EXPECT_EQ(Parse({("--verzeichnis=" + name).c_str()}).directory, name);
}

TEST(StartOptions, TheTextsAreGermanAndNameEveryOption) {
  const std::string help = StartHelpText();
  for (const char* option : {"-C, --verzeichnis VERZEICHNIS", "-K, --konfigurationsverzeichnis",
                             "-h, --help", "-v, --version", "Aufruf: fenrik"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  // rfind with position 0 can match only at the very start, so this checks the beginning of the
  // text and leaves the version after it open.
  EXPECT_EQ(StartVersionText().rfind("Fenrik für Linux ", 0), 0u) << StartVersionText();
}

}  // namespace
}  // namespace fenrik
