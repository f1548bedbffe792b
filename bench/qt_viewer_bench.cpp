// The viewer on a file of 4 GiB: the time from the user's action to the first page painted in
// the viewer window (open the file, read what the page needs, lay it out, paint), as text and
// as hex, and the time of End on it; beside them `head -c 64K`, the first page a terminal tool
// shows of the same file.
//   FENRIK_VIEW_TEXT=FILE FENRIK_VIEW_HEX=FILE qt_viewer_bench   (offscreen unless
//   QT_QPA_PLATFORM says otherwise; files of 4 GiB are made in /tmp when not given)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_qt.h"
#include "bench_support.h"
#include "commands/file_viewer.h"
#include "platform/host/host_file_system.h"
#include "platform/qt/qt_viewer_window.h"

namespace {

constexpr std::uint64_t kSize = 4ull << 30;

// A sparse file of 4 GiB; with text, its first and last 64 KiB are lines of text (a log that
// grew), otherwise it is all zero bytes (a disk image).
std::string MakeFile(const char* variable, const char* name, bool text) {
  const std::string given = fenrik::bench::Env(variable);
  if (!given.empty()) return given;
  const std::string path = std::string("/tmp/fenrik-viewer-") + name + "-" + std::to_string(getpid());
  const int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(kSize)) != 0) std::abort();
  if (text) {
    std::string lines;
    for (int i = 0; lines.size() < 65536; ++i) lines += "Zeile " + std::to_string(i) + " des Protokolls\n";
    if (pwrite(fd, lines.data(), lines.size(), 0) < 0 ||
        pwrite(fd, lines.data(), lines.size(), static_cast<off_t>(kSize - lines.size())) < 0) {
      std::abort();
    }
  }
  close(fd);
  return path;
}

struct Files {
  std::string text = MakeFile("FENRIK_VIEW_TEXT", "text", true);
  std::string hex = MakeFile("FENRIK_VIEW_HEX", "hex", false);
  ~Files() {
    if (fenrik::bench::Env("FENRIK_VIEW_TEXT").empty()) std::filesystem::remove(text);
    if (fenrik::bench::Env("FENRIK_VIEW_HEX").empty()) std::filesystem::remove(hex);
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

fenrik::HostFileSystem& FileSystem() {
  static fenrik::HostFileSystem files(fenrik::bench::Drive('C', "/"), "", "/tmp");
  return files;
}

// Opens path as the command does and shows it; returns the window once its first page is
// painted.
std::unique_ptr<fenrik::QtViewerWindow> OpenAndPaint(const std::string& path) {
  std::unique_ptr<fenrik::ViewedFile> file;
  std::string dos;
  if (!FileSystem().HostToDos(path, dos) || FileSystem().OpenForViewing(dos, file) != 0) {
    std::abort();
  }
  auto window = std::make_unique<fenrik::QtViewerWindow>(
      nullptr, std::make_unique<fenrik::ViewerDocument>(std::move(file), "bench"));
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  bool painted = false;
  window->setPaintedHook([&painted] { painted = true; });
  window->show();
  while (!painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  window->setPaintedHook({});
  return window;
}

void FirstPage(benchmark::State& state, bool text) {
  const std::string& path = text ? TheFiles().text : TheFiles().hex;
  for (auto _ : state) {
    std::unique_ptr<fenrik::QtViewerWindow> window = OpenAndPaint(path);
    state.PauseTiming();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}

void FirstPageText(benchmark::State& state) { FirstPage(state, true); }
void FirstPageHex(benchmark::State& state) { FirstPage(state, false); }

void EndKey(benchmark::State& state) {
  std::unique_ptr<fenrik::QtViewerWindow> window = OpenAndPaint(TheFiles().text);
  for (auto _ : state) {
    bool painted = false;
    window->setPaintedHook([&painted] { painted = true; });
    for (const int key : {Qt::Key_End, Qt::Key_Home}) {
      painted = false;
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QCoreApplication::sendEvent(window.get(), &press);
      while (!painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
  }
}

void HeadFirstPage(benchmark::State& state) {
  const fenrik::bench::Tool head({"head", "-c", "65536", TheFiles().text}, {.quiet = true});
  fenrik::bench::TimeTool(state, head, "head failed");
}

}  // namespace

BENCHMARK(FirstPageText)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(FirstPageHex)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(EndKey)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(HeadFirstPage)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) { return fenrik::bench::RunQtBenchmarks(argc, argv); }
