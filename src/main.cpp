// The program: the Qt window system, the Linux file system of the start directory, and the
// program object that runs until the window closes. The configuration is found in the
// directory that is current at start; there are no command-line arguments of our own.
#include <QApplication>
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
#include "platform/qt/qt_window_system.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  std::error_code error;
  const std::filesystem::path start = std::filesystem::current_path(error);
  if (error) {
    std::cerr << "fenrik: Das aktuelle Verzeichnis ist nicht erreichbar: " << error.message()
              << "\n";
    return 1;
  }
  std::unique_ptr<fenrik::HostFileSystem> files =
      fenrik::HostFileSystem::ForStartDirectory(start.string());
  fenrik::QtWindowSystem windows;
  fenrik::HostSystemInfo system;
  fenrik::HostProcessService processes;
  fenrik::CupsPrinter printer(
      (start == "/" ? std::string() : start.string()) + "/Fenrik.INI",
      fenrik::TemporaryDirectory());
  fenrik::ProgramServices services{
      .windows = windows,
      .files = *files,
      .configStorage =
          [](const std::string& hostPath) {
            return std::make_unique<fenrik::HostConfigStorage>(hostPath);
          },
      .system = system,
      .processes = &processes,
      .printer = &printer};
  fenrik::Program program(std::move(services));
  return fenrik::RunProgram(program);
}
