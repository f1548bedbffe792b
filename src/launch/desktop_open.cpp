#include "launch/desktop_open.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "panes/panes_context.h"
#include "panes/shown_names.h"
#include "util/path.h"

namespace fenrik {

namespace {

// The freedesktop.org opener, found on PATH.
constexpr std::string_view kDesktopOpener = "xdg-open";
// How long the verdict is awaited with the window held, and in what slices.
constexpr std::int64_t kEarlyVerdictMs = 1000;
constexpr int kWaitSliceMs = 100;
// How soon a verdict that came during a command is looked at again.
constexpr int kRetryMs = 250;

void TellNoApplication(LaunchContext& context, std::string_view name) {
  const std::string text = "Keine Anwendung für " + std::string(name) + " gefunden.";
  context.dialogs.windows.messageBox(context.dialogs.owner, text, "Fenrik Fehlermeldung",
                                     MessageButtons::Ok, MessageIcon::Stop);
}

// An end by exit with a status other than 0. One ended by a signal was ended by someone on
// purpose; that is no verdict.
bool EndedInFailure(ProcessService& processes, ProcessId id) {
  const std::optional<int> code = processes.ExitCode(id);
  return code.has_value() && *code != 0;
}

// A message in the middle of a walk, a wait for a program or a dialog would stop it and talk
// about something else: the verdict waits until the command has ended.
bool CommandRunning(const LaunchContext& context) {
  return context.panes.walkRunning || context.panes.follow.commandRunning;
}

void TellEnded(LaunchContext context, DesktopOpeners& openers);

// Watches the process service's end notice while openers are pending, and only then: the
// ends of the program calls' programs post it too.
void UpdateWatch(LaunchContext& context, DesktopOpeners& openers) {
  const int wanted = openers.stopped || openers.pending.empty()
                         ? -1
                         : context.processes.EndNoticeDescriptor();
  if (wanted == openers.watched) return;
  if (openers.watched >= 0) openers.windows->watchDescriptor(openers.watched, {});
  openers.watched = wanted;
  openers.windows = &context.panes.windows;
  if (wanted >= 0) {
    context.panes.windows.watchDescriptor(wanted,
                                          [context, &openers] { TellEnded(context, openers); });
  }
}

void RetryAfterCommand(LaunchContext& context, DesktopOpeners& openers) {
  if (openers.retryScheduled) return;
  openers.retryScheduled = true;
  context.panes.windows.startSingleShot(kRetryMs, [context, &openers] {
    openers.retryScheduled = false;
    TellEnded(context, openers);
  });
}

// The end notice came: every pending opener that has ended gets its verdict, one message
// after the other.
void TellEnded(LaunchContext context, DesktopOpeners& openers) {
  // Taken first, so an opener that ends while the others are looked at gives a new notice.
  context.processes.TakeEndNotice();
  // An open message is followed by another look at all of them.
  if (openers.stopped || openers.telling) return;
  if (CommandRunning(context)) {
    RetryAfterCommand(context, openers);
    return;
  }
  openers.telling = true;
  for (;;) {
    const auto ended =
        std::find_if(openers.pending.begin(), openers.pending.end(),
                     [&](const DesktopOpeners::Pending& opener) {
                       return !context.processes.IsRunning(opener.id);
                     });
    if (ended == openers.pending.end() || openers.stopped) break;
    const DesktopOpeners::Pending opener = std::move(*ended);
    openers.pending.erase(ended);
    if (EndedInFailure(context.processes, opener.id)) TellNoApplication(context, opener.name);
  }
  openers.telling = false;
  UpdateWatch(context, openers);
}

}  // namespace

DesktopOpeners::~DesktopOpeners() {
  if (watched >= 0 && windows != nullptr) windows->watchDescriptor(watched, {});
}

void OpenWithDesktopApplication(LaunchContext& context, DesktopOpeners& openers,
                                std::string_view path) {
  std::string hostPath;
  if (context.panes.files.DosToHost(path, hostPath) != dos::kOk) return;
  const std::string name = ShownName(PathSplit(path).name);
  ProgramStart start;
  start.arguments = {std::string(kDesktopOpener), hostPath};
  const StartedProgram opener = context.processes.Start(start);
  if (opener.status != StartStatus::Started) {
    TellNoApplication(context, name);
    return;
  }
  const bool held = context.panes.walkRunning;
  context.panes.walkRunning = true;
  context.panes.waitingForProgram = true;
  context.panes.windows.setCursor(CursorShape::Wait);
  const std::int64_t began = MonotonicMilliseconds(context.panes);
  bool running = context.processes.IsRunning(opener.id);
  while (running) {
    // By the clock: a pump may return early, as soon as it has handled something.
    const std::int64_t left = kEarlyVerdictMs - (MonotonicMilliseconds(context.panes) - began);
    if (left <= 0) break;
    context.panes.windows.pumpExcludingInput(
        static_cast<int>(std::min<std::int64_t>(left, kWaitSliceMs)));
    running = context.processes.IsRunning(opener.id);
  }
  context.panes.windows.setCursor(CursorShape::Arrow);
  context.panes.waitingForProgram = false;
  context.panes.walkRunning = held;
  if (!running) {
    if (EndedInFailure(context.processes, opener.id)) TellNoApplication(context, name);
    return;
  }
  // Still running: it has found an application and runs it, or it is still looking. Its end
  // is told by the process service; one that tells nobody leaves it at that.
  if (openers.stopped || context.processes.EndNoticeDescriptor() < 0) return;
  openers.pending.push_back({opener.id, name});
  UpdateWatch(context, openers);
}

void StopWatchingOpeners(DesktopOpeners& openers) {
  openers.stopped = true;
  openers.pending.clear();
  if (openers.watched >= 0 && openers.windows != nullptr) {
    openers.windows->watchDescriptor(openers.watched, {});
  }
  openers.watched = -1;
}

}  // namespace fenrik
