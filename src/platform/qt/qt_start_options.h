// The program's own command line, read before the window system starts: help and version work
// without a display, and a refused option is told before any window could open.
#pragma once

#include <string>

namespace fenrik {

struct StartOptions {
  enum class Action { Run, Help, Version, UsageError };
  Action action = Action::Run;
  // -C DIR: the directory to change into, its bytes exactly as given; empty when not given.
  std::string directory;
  // -K: the program's own configuration directory instead of the current one.
  bool configDirectory = false;
  // For UsageError: the German reason, one line without the program's name.
  std::string error;
};

// Reads argv[1..argc-1]. Everything after "--" is an argument, never an option; the program
// takes no arguments, so one is refused like an unknown option.
StartOptions ParseStartOptions(int argc, const char* const* argv);

// "Aufruf: fenrik [-C VERZEICHNIS | -K]", without a line end.
std::string StartUsageLine();

// The whole --help text, ending with a line end.
std::string StartHelpText();

// The --version text, ending with a line end.
std::string StartVersionText();

}  // namespace fenrik
