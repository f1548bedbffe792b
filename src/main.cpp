// The program: the Qt window system, the Linux file system of the start directory, and the
// program object that runs until the window closes. The configuration is found in the
// directory that is current at start; -C or -K choose that directory first. Exit status: 0
// after the window closed, 1 for a wrong call, 2 when the program cannot start.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "app/program.h"
#include "platform/host/config_storage.h"
#include "platform/host/cups_printer.h"
#include "platform/host/host_file_system.h"
#include "platform/host/host_process.h"
#include "platform/host/host_system_info.h"
#include "platform/host/ini_settings.h"
#include "platform/host/inotify_watcher.h"
#include "platform/host/start_directory.h"
#include "platform/ini_text.h"
#include "platform/qt/qt_start_options.h"
#include "platform/qt/qt_window_system.h"

namespace {

constexpr int kUsageError = 1;
constexpr int kStartFailed = 2;

int StartFailed(const std::string& reason) {
  std::cerr << "fenrik: " << reason << "\n";
  return kStartFailed;
}

// Enters the directory the options name; "" when there is none or it worked.
std::string EnterChosenDirectory(const fenrik::StartOptions& options) {
  if (!options.directory.empty()) {
    return fenrik::EnterDirectory(options.directory);
  }
  if (!options.configDirectory) {
    return "";
  }
  const std::string own =
      fenrik::ConfigDirectoryPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  if (own.empty()) {
    return "Kein Konfigurationsverzeichnis: weder XDG_CONFIG_HOME noch ein Home-Verzeichnis "
           "ist bekannt";
  }
  if (std::string reason = fenrik::MakeConfigDirectory(own); !reason.empty()) {
    return reason;
  }
  return fenrik::EnterDirectory(own);
}

}  // namespace

int main(int argc, char** argv) {
  const fenrik::StartOptions options = fenrik::ParseStartOptions(argc, argv);
  switch (options.action) {
    case fenrik::StartOptions::Action::Help:
      std::cout << fenrik::StartHelpText() << std::flush;
      return std::cout ? 0 : kStartFailed;
    case fenrik::StartOptions::Action::Version:
      std::cout << fenrik::StartVersionText() << std::flush;
      return std::cout ? 0 : kStartFailed;
    case fenrik::StartOptions::Action::UsageError:
      std::cerr << "fenrik: " << options.error << "\n"
                << fenrik::StartUsageLine() << "\n"
                << "\"fenrik --help\" zeigt alle Optionen.\n";
      return kUsageError;
    case fenrik::StartOptions::Action::Run: break;
  }
  if (const std::string reason = EnterChosenDirectory(options); !reason.empty()) {
    return StartFailed(reason);
  }
  // Qt would end the program with an abort and a page about platform plugins.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
      std::getenv("QT_QPA_PLATFORM") == nullptr) {
    return StartFailed("Keine grafische Oberfläche: weder DISPLAY noch WAYLAND_DISPLAY ist "
                       "gesetzt");
  }
  // The window system sees no argument: every one was ours, and Qt's own options (-platform,
  // -display) are set through its environment variables instead.
  // Its program name is fixed: argv[0] may be any path, or missing.
  char name[] = "fenrik";
  int qtArgc = 1;
  char* qtArgv[] = {name, nullptr};
  QApplication application(qtArgc, qtArgv);
  std::error_code error;
  const std::filesystem::path start = std::filesystem::current_path(error);
  if (error) {
    return StartFailed("Das aktuelle Verzeichnis ist nicht erreichbar: " + error.message());
  }
  std::unique_ptr<fenrik::HostFileSystem> files =
      fenrik::HostFileSystem::ForStartDirectory(start.string());
  fenrik::QtWindowSystem windows;
  fenrik::HostSystemInfo system;
  fenrik::HostProcessService processes;
  const std::string iniPath = (start == "/" ? std::string() : start.string()) + "/Fenrik.INI";
  fenrik::CupsPrinter printer(iniPath, fenrik::TemporaryDirectory());
  fenrik::IniSettingsStore settings(iniPath);
  // [Optionen] Aktualisieren=0 in Fenrik.INI: the panes show what was read until reloaded.
  std::unique_ptr<fenrik::InotifyWatcher> watcher;
  if (fenrik::IniSwitchOn(settings.ReadSection("Optionen"), "Aktualisieren")) {
    watcher = std::make_unique<fenrik::InotifyWatcher>(*files);
  }
  fenrik::ProgramServices services{
      .windows = windows,
      .files = *files,
      .configStorage =
          [](const std::string& hostPath) {
            return std::make_unique<fenrik::HostConfigStorage>(hostPath);
          },
      .system = system,
      .processes = &processes,
      .printer = &printer,
      .settings = &settings,
      .watcher = watcher.get()};
  fenrik::Program program(std::move(services));
  return fenrik::RunProgram(program) == 0 ? 0 : kStartFailed;
}
