// fenrik-tool: the subcommands and the conventions they share. Every subcommand gets its
// arguments after the subcommand's name, prints its results on standard output and its
// messages (one German line each) on standard error. Exit status: 0 success, 1 a wrong call
// (the usage line follows the message), 2 a failure; match answers as grep does.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace fenrik::tool {

using Arguments = std::vector<std::string>;

constexpr int kFailed = 2;

// A call as the command line gave it: the options (each with its value, if it takes one) in
// their order, and the operands. Every argument after "--", and "-" itself, is an operand, so
// a file named "-x" can always be given.
struct Call {
  std::vector<std::pair<std::string, std::string>> options;
  Arguments operands;
};

struct Subcommand {
  const char* name;
  const char* synopsis;  // the usage line after "fenrik-tool "
  const char* summary;   // one line for the overview
  const char* help;      // the rest of the --help text
  int (*run)(const Call& call);
  // The options it takes, each followed by a value; nullptr-terminated, or nullptr for none.
  const char* const* valueOptions = nullptr;
  int usageStatus = 1;  // the exit status of a wrong call
};

// Defined in the subcommand files.
int RunConfigDump(const Call& call);
int RunConfigBuild(const Call& call);
int RunMatch(const Call& call);
int RunList(const Call& call);
extern const char* const kListOptions[];

// Prints "fenrik-tool: TEXT" on standard error and returns exitCode.
int Fail(const std::string& text, int exitCode = kFailed);

// Prints "fenrik-tool: TEXT" and the subcommand's usage line on standard error and returns
// its status for a wrong call.
int Usage(const Subcommand& command, const std::string& text);

// The subcommand of that name, to tell its usage line.
const Subcommand& FindSubcommand(const char* name);

}  // namespace fenrik::tool
