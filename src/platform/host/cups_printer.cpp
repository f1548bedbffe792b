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

class CupsPrintJob final : public PrintJob {
 public:
  CupsPrintJob(int fd, std::string path, std::string_view printerName, std::string_view title)
      : fd_(fd), path_(std::move(path)), printerName_(printerName), title_(title) {}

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
    cups_option_t* options = nullptr;
    int count = cupsAddOption("raw", "true", 0, &options);
    // cupsPrintFile2 sends the whole file to the scheduler before it returns, so the
    // temporary file may go right after.
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printerName_.c_str(), path_.c_str(),
                                   title_.c_str(), count, options);
    cupsFreeOptions(count, options);
    return job > 0;
  }

 private:
  int fd_;
  std::size_t written_ = 0;
  std::string path_;
  std::string printerName_;
  std::string title_;
};

}  // namespace

CupsPrinter::CupsPrinter(std::string iniPath, std::string temporaryDirectory)
    : iniPath_(std::move(iniPath)), temporaryDirectory_(std::move(temporaryDirectory)) {}

std::string CupsPrinter::DefaultPrinter() {
  std::string text;
  if (!iniPath_.empty() && ReadProfile(iniPath_, text)) {
    std::string device = ProfileDevice(text);
    if (!device.empty()) return device;
  }
  return CupsDefaultDestination();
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
  return std::make_unique<CupsPrintJob>(fd, std::move(path), printerName, cleanTitle);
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

std::string CupsDefaultDestination() {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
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
