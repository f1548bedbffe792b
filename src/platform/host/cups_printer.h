// Printing through CUPS. The default printer is the [windows] Device= value of Fenrik.INI
// when that is set, otherwise the CUPS default destination; jobs go to the server libcups
// finds (CUPS_SERVER, client.conf or the local scheduler) as raw jobs, so no filter touches
// the bytes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/printer.h"

namespace fenrik {

// How long a talk with the scheduler may wait: for the connection, and for each answer or
// each chance to send more. A scheduler that takes longer (a server that drops the packets,
// or one that accepts and never answers) counts as unreachable, so that "Drucke" does not
// hang for minutes inside libcups.
struct SchedulerPatience {
  int connectMilliseconds = 5000;
  double answerSeconds = 15.0;
};

class CupsPrinter final : public PrinterService {
 public:
  // iniPath: the Fenrik.INI whose Device= line is read at every ask, so an edit counts
  // without a restart (empty: none). temporaryDirectory: where jobs collect their bytes.
  CupsPrinter(std::string iniPath, std::string temporaryDirectory,
              SchedulerPatience patience = {});

  std::string DefaultPrinter() override;
  std::unique_ptr<PrintJob> StartJob(std::string_view printerName, std::string_view port,
                                     std::string_view title) override;

 private:
  std::string iniPath_;
  std::string temporaryDirectory_;
  SchedulerPatience patience_;
};

// The Device value of the [windows] section of a Fenrik.INI text, section and key read
// without regard to case and the value without the blanks around it; "" when there is none.
std::string ProfileDevice(std::string_view iniText);

// The CUPS default destination as "name,driver,port": the queue's name, its make and model
// (or "CUPS") and its device URI (or printer URI); "" when there is no default destination
// or the scheduler cannot be reached within patience.
std::string CupsDefaultDestination(SchedulerPatience patience = {});

// $TMPDIR when it names an absolute path, otherwise "/tmp".
std::string TemporaryDirectory();

}  // namespace fenrik
