#include "launch/program_start.h"

#include <cctype>
#include <string>
#include <vector>

#include "launch/command_line.h"
#include "panes/shown_names.h"

namespace fenrik {

namespace {

constexpr int kWaitSliceMs = 100;  // how soon the end of a waited-for program is noticed

bool StartsWithDriveLetter(std::string_view argument) {
  return argument.size() >= 2 && argument[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(argument[0])) != 0;
}

// The stand-ins of the host characters " * : < > ? \ | (U+F000 + code) and their escape
// U+F07F all lie in U+F000..U+F07F, whose UTF-8 forms begin EF 80 or EF 81.
bool HoldsStandIn(std::string_view argument) {
  for (std::size_t i = 0; i + 1 < argument.size(); ++i) {
    if (argument[i] == '\xEF' && (argument[i + 1] == '\x80' || argument[i + 1] == '\x81')) {
      return true;
    }
  }
  return false;
}

void ReportNotFound(LaunchContext& context, std::string_view program) {
  std::string text = "Programm nicht gefunden:\r\n";
  text += ShownName(program);
  context.dialogs.windows.messageBox(context.dialogs.owner, text, "Fenrik Fehlermeldung",
                                     MessageButtons::Ok, MessageIcon::Stop);
}

}  // namespace

std::string HostArgument(FileSystem& files, std::string_view argument,
                         std::string_view hostDirectory) {
  std::string host;
  if (StartsWithDriveLetter(argument)) {
    return files.DosToHost(argument, host) == dos::kOk ? host : std::string(argument);
  }
  const bool pathLike = argument.find('\\') != std::string_view::npos || HoldsStandIn(argument);
  if (!pathLike || argument.find(':') != std::string_view::npos ||
      files.DosToHost(argument, host) != dos::kOk) {
    return std::string(argument);
  }
  if (argument.front() == '\\' || hostDirectory.empty()) return host;
  // Relative it came, relative it goes, unless ".." led out of the directory.
  std::string prefix(hostDirectory);
  if (prefix.back() != '/') prefix += '/';
  if (host.size() > prefix.size() && host.compare(0, prefix.size(), prefix) == 0) {
    std::string relative = host.substr(prefix.size());
    // ".\-name" is how the builder writes an entry that begins with '-': without its "./" the
    // program would read the name as an option. A template's own "-Iinc\sub" stays an option.
    if (relative.front() == '-' && argument.starts_with(".\\")) relative.insert(0, "./");
    return relative;
  }
  return host;
}

void StartPendingCommand(LaunchContext& context, const ActionButton& button, ProgramCallRun& run) {
  FileSystem& files = context.panes.files;
  if (button.workDirIsFileDir != 0) {
    files.ChangeDirectory(GetPathText(context.panes, context.panes.activePane));
  }
  if (run.commandLine.empty()) return;
  const std::vector<std::string> arguments = SplitCommandLine(run.commandLine);
  run.commandLine.clear();
  if (arguments.empty()) return;

  ProgramStart start;
  if (!run.programHostDirectory.empty() && button.workDirIsFileDir == 0) {
    start.workingDirectory = run.programHostDirectory;  // a program on no drive
  } else if (files.DosToHost(files.CurrentDirectory(), start.workingDirectory) != dos::kOk) {
    start.workingDirectory.clear();
  }
  start.arguments.reserve(arguments.size());
  for (const std::string& argument : arguments) {
    start.arguments.push_back(HostArgument(files, argument, start.workingDirectory));
  }
  start.searchWorkingDirectory = button.workDirIsProgramDir != 0;
  const StartedProgram started = context.processes.Start(start);
  if (started.status == StartStatus::NotFound && !run.notFoundReported) {
    run.notFoundReported = true;
    ReportNotFound(context, arguments.front());
  } else if (started.status == StartStatus::Started && button.waitForEnd != 0) {
    WaitForProgramEnd(context, started.id);
  }
}

void WaitForProgramEnd(LaunchContext& context, ProcessId program) {
  // The window's routing ignores commands and the close request while this is set, as it
  // does during a walk; a wait inside a walk finds it set already.
  const bool held = context.panes.walkRunning;
  context.panes.walkRunning = true;
  context.panes.waitingForProgram = true;
  while (context.processes.IsRunning(program)) {
    context.panes.windows.pumpExcludingInput(kWaitSliceMs);
  }
  context.panes.waitingForProgram = false;
  context.panes.walkRunning = held;
  RefreshFreeSpace(context.panes);  // the program may have filled or emptied the disk
}

}  // namespace fenrik
