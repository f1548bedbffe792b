#include "launch/command_builder.h"

#include <cctype>

#include "dialogs/message_dialogs.h"
#include "launch/command_line.h"
#include "launch/program_start.h"
#include "util/path.h"

namespace fenrik {

namespace {

bool PassesEntries(const ActionButton& button) {
  return button.passOneFile != 0 || button.passAllFiles != 0;
}

// Appends pieces of the expanded template and follows whether its end lies inside a quoted
// section, so that a path goes in quoted only where the template did not quote it already.
class Expansion {
 public:
  explicit Expansion(std::string& line) : line_(line) {}

  void Literal(char c) {
    line_ += c;
    if (c == '"') quoted_ = !quoted_;
  }
  void Typed(std::string_view text) {
    line_ += text;
    if (EndsInsideQuotes(text)) quoted_ = !quoted_;
  }
  void PathArgument(std::string_view path) {
    line_ += quoted_ ? EscapeInsideQuotes(path) : QuoteArgument(path);
  }
  bool quoted() const { return quoted_; }

 private:
  std::string& line_;
  bool quoted_ = false;
};

std::string OtherPaneDirectory(LaunchContext& context) {
  std::string directory = GetPathText(context.panes, 1 - context.panes.activePane);
  if (!directory.empty() && directory.back() != ':' && directory.back() != '\\') {
    directory += '\\';
  }
  return directory;
}

void ExpandTemplate(LaunchContext& context, const ActionButton& button, ProgramCallRun& run,
                    std::string_view path) {
  run.firstInsert = true;
  run.insertPosition = kAppendAtEnd;
  run.insertInsideQuotes = false;
  Expansion out(run.commandLine);
  const std::string& text = button.commandTemplate;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '#') {
      out.Literal(text[i]);
      continue;
    }
    if (++i == text.size()) break;  // a trailing '#' produces nothing
    switch (std::toupper(static_cast<unsigned char>(text[i]))) {
      case 'I':
        out.Typed(run.inputText);
        break;
      case 'D':
        run.insertPosition = run.commandLine.size();
        run.insertInsideQuotes = out.quoted();
        break;
      case '2':
        out.PathArgument(OtherPaneDirectory(context));
        break;
      case 'P':
        out.PathArgument(PathSplit(path).directory);
        break;
      default:
        out.Literal(text[i]);
        break;
    }
  }
  // Without #D the entries are appended: inside quotes when the template left one open.
  if (run.insertPosition == kAppendAtEnd) run.insertInsideQuotes = out.quoted();
}

// "Arbeitsverz. ist Progr.verz.": the program's directory becomes the current directory and
// the command begins with the program's bare name. A program named by a host path is entered
// on the drive that holds it; on no drive it keeps its whole path and starts in its own host
// directory.
void EnterProgramDirectory(LaunchContext& context, ProgramCallRun& run) {
  std::string& line = run.commandLine;
  run.programHostDirectory.clear();
  const std::size_t end = FirstArgumentEnd(line);
  const std::vector<std::string> first = SplitCommandLine(std::string_view(line).substr(0, end));
  if (first.empty()) return;
  std::string named = first.front();
  if (named.front() == '/') {
    std::string dosForm;
    if (!context.panes.files.HostToDos(named, dosForm)) {
      const std::size_t slash = named.find_last_of('/');
      run.programHostDirectory = slash == 0 ? "/" : named.substr(0, slash);
      return;
    }
    named = std::move(dosForm);
  }
  const SplitPath program = PathSplit(named);
  if (program.directory.empty()) return;
  context.panes.files.ChangeDirectory(program.directory);
  const std::string bare = QuoteArgument(program.name);
  line.replace(0, end, bare);
  // A #D inside the program's own name keeps its place at the end of the bare name.
  if (run.insertPosition == kAppendAtEnd) return;
  if (run.insertPosition >= end) {
    run.insertPosition = run.insertPosition - end + bare.size();
  } else if (run.insertPosition > bare.size()) {
    run.insertPosition = bare.size();
  }
}

void Prompt(LaunchContext& context, const ActionButton& button, ProgramCallRun& run) {
  InputDialog(context.dialogs, button.promptTitle, run.inputText, kInputTextLimit, true);
}

void InsertArgument(ProgramCallRun& run, std::string_view argument) {
  const std::string text =
      run.insertInsideQuotes ? EscapeInsideQuotes(argument) : QuoteArgument(argument);
  std::string& line = run.commandLine;
  if (run.insertPosition == kAppendAtEnd || run.insertPosition > line.size()) {
    line += ' ';
    line += text;
    return;
  }
  const std::string tail = line.substr(run.insertPosition);
  line.resize(run.insertPosition);
  if (!run.firstInsert) line += ' ';
  line += text;
  run.insertPosition = line.size();
  line += tail;
  run.firstInsert = false;
}

}  // namespace

std::uint8_t BuildCommandForEntry(LaunchContext& context, const ActionButton& button,
                                  ProgramCallRun& run, const std::string& path) {
  if (!run.entryPassed) {
    run.entryPassed = true;
    run.commandLine.clear();
    run.prefixLength = PathSplit(path).directory.size();
    if (run.prefixLength < path.size() && path[run.prefixLength] == '\\') ++run.prefixLength;
    // A first entry found inside a marked directory would make every name relative to that
    // subdirectory, while the program starts in the pane's directory and could not find
    // them: names then count from the pane's directory.
    const std::string pane = PathJoin(GetPathText(context.panes, context.panes.activePane), "");
    if (!pane.empty() && pane.size() < run.prefixLength &&
        path.compare(0, pane.size(), pane) == 0) {
      run.prefixLength = pane.size();
    }
    run.inputText.clear();
    if (button.inputOnce != 0) {
      Prompt(context, button, run);
      if (button.abortOnEmptyInput != 0 && run.inputText.empty()) return 2;
    }
  }
  if (button.inputPerFile != 0) {
    run.inputText.clear();
    Prompt(context, button, run);
    if (button.abortOnEmptyInput != 0 && run.inputText.empty()) {
      run.commandLine.clear();
      return 2;
    }
  }
  const bool relative =
      button.workDirIsFileDir != 0 && run.prefixLength > 0 && run.prefixLength <= path.size();
  std::string argument = relative ? path.substr(run.prefixLength) : path;
  // Most programs read a word that begins with '-' as an option: a file named "-rf" goes in
  // as ".\-rf", which the start keeps as "./-rf".
  if (relative && !argument.empty() && argument.front() == '-') argument.insert(0, ".\\");
  if (PassesEntries(button) &&
      QuoteArgument(argument).size() + run.commandLine.size() + 1 > kCommandLineLimit) {
    StartPendingCommand(context, button, run);
  }
  if (run.commandLine.empty()) {
    ExpandTemplate(context, button, run, path);
    if (button.workDirIsProgramDir != 0) EnterProgramDirectory(context, run);
  }
  if (PassesEntries(button)) {
    InsertArgument(run, argument);
    if (button.passOneFile != 0) StartPendingCommand(context, button, run);
  }
  return button.callRepeatedly != 0 ? 0 : 1;
}

}  // namespace fenrik
