/*
 * Puts the program under test on a temporary directory that stands for drive C: and starts it
 * there; configuration, files and fixture switches must be in place before Start, which builds the
 * file system and the program and runs the startup in one go.
 */
#include "program_fixture.h"

#include "config/config_codec.h"
#include "platform/host/config_storage.h"

namespace fenrik {

void ProgramTest::WriteConfig(const ConfigFile& record) {
  temp_.WriteFile("Fenrik.CFG", EncodeConfigFile(record));
}

ConfigFile ProgramTest::MinimalConfig() {
  ConfigFile record;
  record.banks.slots[0].bank.emplace();
  record.banks.slots[0].name = "Eins";
  record.panes[0].path = "C:\\";
  record.panes[1].path = "C:\\";
  return record;
}

void ProgramTest::Start() {
  files_ = std::make_unique<HostFileSystem>(temp_.AsDrive('C'), "", temp_.path());
  files_->UseNamedPendingFiles(namedPendingFiles_);
  ProgramServices services{
      windows_, *files_,
      [this](const std::string& hostPath) {
        // Moving memoryStorage_ into the program leaves it null, so a further call gets disk
        // storage; memory_ keeps a plain pointer that is valid only while the program owns the
        // storage.
        std::unique_ptr<ConfigStorage> storage;
        if (memoryStorage_) {
          memory_ = memoryStorage_.get();
          storage = std::move(memoryStorage_);
        } else {
          storage = std::make_unique<HostConfigStorage>(hostPath);
        }
        return storage;
      },
      system_};
  services.settings = settings_;
  program_ = std::make_unique<Program>(std::move(services));
  StartProgram(*program_);
}

const ScriptedControl& ProgramTest::Control(Handle handle) const {
  const ScriptedControl* control = windows_.control(handle);
  if (control == nullptr) {
    // ADD_FAILURE does not leave the function, so a static empty control gives the returned
    // reference something that lives on.
    ADD_FAILURE() << "no control " << handle;
    static const ScriptedControl kNone;
    return kNone;
  }
  return *control;
}

int ProgramTest::LineOf(int pane, const std::string& name) const {
  const std::vector<std::string> lines = Lines(pane);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(name) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace fenrik
