// Printing a file as it is: the default printer and raw spool jobs. The program formats
// nothing; the printer receives the file's bytes unchanged. A job collects its bytes in a
// temporary file of its own and hands that file to the spooler, which keeps a copy; the
// temporary file goes when the job object does, handed over or not.
// src/platform/host/cups_printer.h implements this with libcups.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace fenrik {

class PrintJob {
 public:
  virtual ~PrintJob() = default;  // removes the temporary file

  // Appends size bytes to the temporary file. False when they cannot all be written (the
  // disk is full); the job should then be dropped, not submitted.
  virtual bool Write(const void* data, std::size_t size) = 0;

  // Hands the temporary file to the spooler as one raw job under the job's title. False when
  // the spooler cannot be reached or refuses the job (no such printer, not accepting jobs):
  // nothing will be printed then. A job without bytes prints nothing and is done at once
  // (true). Call it once.
  virtual bool Submit() = 0;
};

// The longest job title a spooler keeps, in bytes (IPP's limit for a name). A title must also
// be valid UTF-8 without control characters: a spooler replaces any other by one of its own.
constexpr std::size_t kMaxJobTitle = 255;

class PrinterService {
 public:
  virtual ~PrinterService() = default;

  // The default printer as "name,driver,port", the form of a profile's Device value; "" when
  // no printer is set up or the spooler cannot be reached.
  virtual std::string DefaultPrinter() = 0;

  // A new, empty job for the printer printerName on port, titled title (see kMaxJobTitle),
  // with its temporary file already created in the platform's temporary directory. nullptr
  // when that file cannot be created. The port is what the description named; a spooler that
  // addresses its printers by name alone may ignore it.
  virtual std::unique_ptr<PrintJob> StartJob(std::string_view printerName, std::string_view port,
                                             std::string_view title) = 0;
};

}  // namespace fenrik
