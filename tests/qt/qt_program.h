// The program as the Qt tests start it: on the real widgets, over the file system given, with
// Fenrik.CFG read from and saved to the program's start directory like in a real run.
#pragma once

#include <memory>
#include <string>

#include "app/program.h"
#include "platform/host/config_storage.h"

namespace fenrik::testing_qt {

inline std::unique_ptr<Program> StartedProgram(WindowSystem& windows, FileSystem& files,
                                               SystemInfo& system) {
  ProgramServices services{windows, files,
                           [](const std::string& hostPath) {
                             return std::make_unique<HostConfigStorage>(hostPath);
                           },
                           system};
  auto program = std::make_unique<Program>(std::move(services));
  StartProgram(*program);
  return program;
}

}  // namespace fenrik::testing_qt
