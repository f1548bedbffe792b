#include "platform/host/cups_printer.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace fenrik {

namespace {

// Fenrik.INI is a few lines; anything larger is no profile of ours.
constexpr off_t kMaxProfileSize = 1 << 20;

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameWord(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
    if (c != lowerWord[i]) return false;
  }
  return true;
}

// The file's text when it is a regular file of bounded size; opened without blocking, so a
// FIFO put in its place cannot stop the program.
bool ReadProfile(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxProfileSize) {
    close(fd);
    return false;
  }
  std::string content;
  char buffer[8192];
  for (;;) {
    const ssize_t length = read(fd, buffer, sizeof buffer);
    if (length < 0 && errno == EINTR) continue;
    if (length <= 0 || content.size() > static_cast<std::size_t>(kMaxProfileSize)) break;
    content.append(buffer, static_cast<std::size_t>(length));
  }
  close(fd);
  text = std::move(content);
  return true;
}

int GiveUp(http_t*, void*) { return 0; }

// A connection of our own to the scheduler libcups finds (CUPS_SERVER, client.conf, the local
// one), on which no wait lasts longer than patience allows; nullptr when it cannot be made.
// libcups's shared connection would wait a minute for every answer that does not come.
std::unique_ptr<http_t, void (*)(http_t*)> ConnectToScheduler(const SchedulerPatience& patience) {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              patience.connectMilliseconds, nullptr);
  if (http != nullptr) httpSetTimeout(http, patience.answerSeconds, GiveUp, nullptr);
  return {http, httpClose};
}

// One raw job (Print-Job, so the scheduler's filters leave the bytes alone) of the file at
// path for the queue; true when the scheduler took it.
bool PrintRaw(const SchedulerPatience& patience, const std::string& queue,
              const std::string& path, const std::string& title) {
  const auto http = ConnectToScheduler(patience);
  if (http == nullptr) return false;
  const std::string resource = "/printers/" + queue;
  char uri[HTTP_MAX_URI];
  if (httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                      ippPort(), resource.c_str()) != HTTP_URI_STATUS_OK) {
    return false;
  }
  ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
               "application/vnd.cups-raw");
  // Sends the whole file before it returns, so the temporary file may go right after; frees
  // the request.
  ipp_t* response = cupsDoFileRequest(http.get(), request, resource.c_str(), path.c_str());
  const bool taken = response != nullptr && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE &&
                     ippGetInteger(ippFindAttribute(response, "job-id", IPP_TAG_INTEGER), 0) > 0;
  ippDelete(response);
  return taken;
}

class CupsPrintJob final : public PrintJob {
 public:
  CupsPrintJob(int fd, std::string path, std::string_view printerName, std::string_view title,
               SchedulerPatience patience)
      : fd_(fd),
        path_(std::move(path)),
        printerName_(printerName),
        title_(title),
        patience_(patience) {}

  ~CupsPrintJob() override {
    if (fd_ >= 0) close(fd_);
    unlink(path_.c_str());
  }

  CupsPrintJob(const CupsPrintJob&) = delete;
  CupsPrintJob& operator=(const CupsPrintJob&) = delete;

  bool Write(const void* data, std::size_t size) override {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0 && fd_ >= 0) {
      const ssize_t written = write(fd_, bytes, size);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      written_ += static_cast<std::size_t>(written);
      bytes += written;
      size -= static_cast<std::size_t>(written);
    }
    return fd_ >= 0;
  }

  bool Submit() override {
    if (fd_ < 0) return false;
    const bool closed = close(fd_) == 0;  // a delayed write error would print a cut file
    fd_ = -1;
    if (!closed) return false;
    // The scheduler refuses a document without data; an empty file prints nothing anyway.
    if (written_ == 0) return true;
    return PrintRaw(patience_, printerName_, path_, title_);
  }

 private:
  int fd_;
  std::size_t written_ = 0;
  std::string path_;
  std::string printerName_;
  std::string title_;
  SchedulerPatience patience_;
};

}  // namespace

CupsPrinter::CupsPrinter(std::string iniPath, std::string temporaryDirectory,
                         SchedulerPatience patience)
    : iniPath_(std::move(iniPath)),
      temporaryDirectory_(std::move(temporaryDirectory)),
      patience_(patience) {}

std::string CupsPrinter::DefaultPrinter() {
  std::string text;
  if (!iniPath_.empty() && ReadProfile(iniPath_, text)) {
    std::string device = ProfileDevice(text);
    if (!device.empty()) return device;
  }
  return CupsDefaultDestination(patience_);
}

std::unique_ptr<PrintJob> CupsPrinter::StartJob(std::string_view printerName,
                                                std::string_view port, std::string_view title) {
  static_cast<void>(port);  // CUPS finds a queue's device by the queue's name
  // A name with a NUL would print somewhere else than named.
  if (printerName.find('\0') != std::string_view::npos) return nullptr;
  std::string path = temporaryDirectory_ + "/FENXXXXXX";
  const int fd = mkostemp(path.data(), O_CLOEXEC);  // 0600: only we read what is printed
  if (fd < 0) return nullptr;
  std::string cleanTitle(title);
  for (char& c : cleanTitle) {
    if (c == '\0') c = '?';
  }
  return std::make_unique<CupsPrintJob>(fd, std::move(path), printerName, cleanTitle, patience_);
}

std::string ProfileDevice(std::string_view iniText) {
  // An editor may have put a byte order mark before the first section's header.
  if (iniText.substr(0, 3) == "\xEF\xBB\xBF") iniText.remove_prefix(3);
  bool inWindows = false;
  std::string device;
  while (!iniText.empty()) {
    const std::size_t end = iniText.find('\n');
    const std::string_view line = Trim(iniText.substr(0, end));
    iniText.remove_prefix(end == std::string_view::npos ? iniText.size() : end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      inWindows = close != std::string_view::npos && SameWord(Trim(line.substr(1, close - 1)),
                                                              "windows");
      continue;
    }
    const std::size_t equals = line.find('=');
    if (inWindows && equals != std::string_view::npos &&
        SameWord(Trim(line.substr(0, equals)), "device")) {
      device = Trim(line.substr(equals + 1));  // a later line replaces an earlier one
    }
  }
  return device;
}

std::string CupsDefaultDestination(SchedulerPatience patience) {
  const auto http = ConnectToScheduler(patience);
  if (http == nullptr) return "";
  cups_dest_t* dest = cupsGetNamedDest(http.get(), nullptr, nullptr);
  if (dest == nullptr) return "";
  const char* model = cupsGetOption("printer-make-and-model", dest->num_options, dest->options);
  const char* uri = cupsGetOption("device-uri", dest->num_options, dest->options);
  if (uri == nullptr) uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
  std::string description = dest->name;
  description += ',';
  description += model != nullptr && *model != '\0' ? model : "CUPS";
  description += ',';
  if (uri != nullptr) description += uri;
  cupsFreeDests(1, dest);
  return description;
}

std::string TemporaryDirectory() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && tmpdir[0] == '/') return tmpdir;
  return "/tmp";
}

}  // namespace fenrik
