#include "commands/print_files.h"

#include <memory>
#include <string>
#include <vector>

#include "panes/batch_walk.h"
#include "panes/shown_names.h"
#include "platform/printer.h"
#include "util/path.h"
#include "util/text.h"

namespace fenrik {

namespace {

// The file's bytes read in blocks of this size.
constexpr std::size_t kPrintBlock = 64 * 1024;

struct PrintRun {
  bool noPrinter = false;
  std::string refusedBy;  // the printer that did not take a job
  std::string refusedFile;
  std::vector<char> buffer;
};

// Copies the file at path into the job through the file system, which never opens what might
// block (a FIFO, a device). False when the file cannot be opened or read, or the job's
// temporary file cannot take the bytes.
bool CopyInto(FileSystem& files, const std::string& path, PrintJob& job,
              std::vector<char>& buffer) {
  FileHandle file = kNoFile;
  if (files.Open(path, OpenMode::kRead, file) != dos::kOk) return false;
  bool copied = true;
  for (;;) {
    std::size_t got = 0;
    if (files.Read(file, buffer.data(), buffer.size(), got) != dos::kOk) {
      copied = false;
      break;
    }
    if (got == 0) break;
    if (!job.Write(buffer.data(), got)) {
      copied = false;
      break;
    }
  }
  return files.Close(file) == dos::kOk && copied;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// "Fenrik [NAME]" with the name as the user reads it. A spooler keeps only a title of valid
// UTF-8 that fits kMaxJobTitle and replaces any other, so a byte that is no UTF-8 shows as
// '?' and a long name is cut where a character ends.
std::string JobTitle(std::string_view dosName) {
  const std::string shown = ShownName(dosName);
  const std::size_t room = kMaxJobTitle - std::string_view("Fenrik []").size();
  std::string name;
  for (std::size_t position = 0; position < shown.size();) {
    const std::size_t start = position;
    const char32_t c = DecodeUtf8(shown, position);
    const std::string_view piece = c >= kRawByteBase
                                       ? std::string_view("?")
                                       : std::string_view(shown).substr(start, position - start);
    if (name.size() + piece.size() > room) break;
    name += piece;
  }
  return "Fenrik [" + name + "]";
}

std::uint8_t PrintOne(CommandContext& context, PrintRun& run, const std::string& path) {
  PrinterService* printer = context.services.printer;
  const std::string device = printer != nullptr ? printer->DefaultPrinter() : std::string();
  // "name,driver,port": the name before the first comma, the port after the last. A value
  // that names no printer so is no default printer either.
  const std::size_t first = device.find(',');
  const std::size_t last = device.rfind(',');
  const std::string name(TrimBlanks(std::string_view(device).substr(0, first)));
  if (first == std::string::npos || last == first || name.empty()) {
    run.noPrinter = true;
    return WalkStopKeepMark;
  }
  std::unique_ptr<PrintJob> job =
      printer->StartJob(name, device.substr(last + 1), JobTitle(PathSplit(path).name));
  if (job == nullptr) return WalkStopKeepMark;
  if (run.buffer.empty()) run.buffer.resize(kPrintBlock);
  if (!CopyInto(context.services.files, path, *job, run.buffer)) return WalkStopKeepMark;
  if (!job->Submit()) {
    run.refusedBy = name;
    run.refusedFile = ShownName(PathSplit(path).name);
    return WalkStopKeepMark;
  }
  return WalkContinue;
}

void ShowError(CommandContext& context, const std::string& text) {
  context.services.windows.messageBox(context.panes.mainWindow, text, "Fenrik Fehlermeldung",
                                      MessageButtons::Ok, MessageIcon::Stop);
}

}  // namespace

void PrintCommand(CommandContext& context) {
  PrintRun run;
  BatchWalk(context.panes, ActivePane(context),
            [&](const std::string& path) { return PrintOne(context, run, path); },
            {.applyToFiles = true,
             .applyToDirs = false,
             .recurse = false,
             .unmarkDone = true,
             .skipOtherPanePath = false,
             .resortAfter = false},
            "");
  // A walk that stops without a word would look like a print that never comes out.
  if (run.noPrinter) {
    ShowError(context, "Kein Standarddrucker eingerichtet.");
  } else if (!run.refusedBy.empty()) {
    ShowError(context, "Der Drucker " + run.refusedBy + " hat den Auftrag für " +
                           run.refusedFile + " nicht angenommen.");
  }
}

}  // namespace fenrik
