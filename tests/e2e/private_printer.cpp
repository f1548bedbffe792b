// The printer of the end-to-end test: a CUPS scheduler of its own with a raw default queue
// whose device catches the bytes (support/private_cups.h). Once it runs, DIR/ready holds the
// value for CUPS_SERVER; every job the printer receives goes to DIR/job-N (N from 1) and the
// queue's job titles, one a line, to DIR/titles. It ends on SIGTERM. When the scheduler
// cannot start, DIR/failed says why and the program ends with status 2.
//   private_printer DIR
#include <signal.h>
#include <time.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/private_cups.h"

namespace {

void Write(const std::string& path, const std::string& text) {
  const std::string partial = path + ".part";
  std::ofstream(partial, std::ios::binary) << text;
  std::rename(partial.c_str(), path.c_str());  // the test never reads half a file
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: private_printer DIR\n";
    return 1;
  }
  const std::string directory = argv[1];
  // Blocked before the listener's thread starts, so that only sigtimedwait below sees them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  fenrik::PrivateCups cups(directory, "Fenrik-E2E");
  if (!cups.running()) {
    Write(directory + "/failed", cups.reason() + "\n");
    return 2;
  }
  Write(directory + "/ready", cups.socketPath() + "\n");
  std::size_t written = 0;
  const timespec tick{0, 100 * 1000 * 1000};
  while (sigtimedwait(&stop, nullptr, &tick) < 0) {
    const std::vector<std::string> prints =
        cups.WaitForPrints(written + 1, std::chrono::milliseconds(0));
    if (prints.size() == written) continue;
    // The titles first: a test that sees job-N may read N titles.
    std::string titles;
    for (const std::string& title : cups.JobTitles()) titles += title + "\n";
    Write(directory + "/titles", titles);
    for (; written < prints.size(); ++written) {
      Write(directory + "/job-" + std::to_string(written + 1), prints[written]);
    }
  }
  return 0;
}
