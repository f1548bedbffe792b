// Opening a file with the desktop's default application: xdg-open, started directly with the
// file's host path, and its verdict. xdg-open ends at once when it finds no application; it
// runs a found one, and may wait for it. Its verdict is awaited for a second, the window
// painted but taking no input meanwhile; an opener still running then is watched while the
// program goes on, so a verdict that comes late (a slow desktop database, a busy machine) is
// told all the same.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "launch/launch_context.h"
#include "platform/process.h"
#include "platform/window_system.h"

namespace fenrik {

// The openers whose verdict is still to come, for the whole run.
struct DesktopOpeners {
  DesktopOpeners() = default;
  ~DesktopOpeners();  // ends the watch: nothing is called into a record that is gone
  DesktopOpeners(const DesktopOpeners&) = delete;
  DesktopOpeners& operator=(const DesktopOpeners&) = delete;

  struct Pending {
    ProcessId id = kNoProcess;
    std::string name;  // the file's name as the message shows it
  };
  std::vector<Pending> pending;
  // The process service's end notice while it is watched for them (-1: not watched), and the
  // window system that watches it.
  int watched = -1;
  WindowSystem* windows = nullptr;
  bool telling = false;         // a verdict's message is open
  bool retryScheduled = false;  // a verdict waits for the end of a command
  bool stopped = false;         // the main window is gone: nothing is told any more
};

// Opens the file at DOS path with the desktop's default application. No program that could
// open it, and a verdict of failure (an end with a status other than 0), are told to the user:
// "Keine Anwendung für NAME gefunden.", the late verdict as the early one. A success, an
// opener that still runs and one ended by a signal are told nothing.
void OpenWithDesktopApplication(LaunchContext& context, DesktopOpeners& openers,
                                std::string_view path);

// The main window is gone: the watch ends and no verdict is told any more. The openers run
// on; the process service reaps them.
void StopWatchingOpeners(DesktopOpeners& openers);

}  // namespace fenrik
