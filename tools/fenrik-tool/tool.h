// fenrik-tool: the subcommands and the conventions they share. Every subcommand gets its
// arguments after the subcommand's name, prints its results on standard output and its
// messages (one German line each) on standard error.
#pragma once

#include <string>
#include <vector>

namespace fenrik::tool {

using Arguments = std::vector<std::string>;

struct Subcommand {
  const char* name;
  const char* synopsis;  // the usage line after "fenrik-tool "
  const char* summary;   // one line for the overview
  const char* help;      // the rest of the --help text
  int (*run)(const Arguments& arguments);
};

// Defined in the subcommand files.
int RunConfigDump(const Arguments& arguments);
int RunConfigBuild(const Arguments& arguments);
int RunMatch(const Arguments& arguments);
int RunList(const Arguments& arguments);

// Prints "fenrik-tool: TEXT" on standard error and returns exitCode.
int Fail(const std::string& text, int exitCode = 1);

}  // namespace fenrik::tool
