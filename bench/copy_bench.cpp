// Copying one large file with CopyWholeFile (the copy every command makes: a pending file, its
// bytes, its archive bit, its commit), beside `cp` doing the same copy: once within one file
// system and once onto another (the read/write path).
//   FENRIK_COPY_SOURCE=/path/file FENRIK_COPY_SAME=/dir/on/the/same/fs
//     FENRIK_COPY_OTHER=/dir/on/another/fs copy_bench   (one command line)
// Without FENRIK_COPY_OTHER the cross-file-system pair is skipped.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "bench_support.h"
#include "platform/host/host_file_system.h"

namespace {

using fenrik::bench::Env;

void Copy(benchmark::State& state, const char* targetVariable, bool withCp) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  const std::string source = Env("FENRIK_COPY_SOURCE");
  const std::string directory = Env(targetVariable);
  if (source.empty() || directory.empty()) {
    state.SkipWithError("FENRIK_COPY_SOURCE or the target directory is not set");
    return;
  }
  const std::string target = directory + "/copy-bench-target";
  fenrik::HostFileSystem files(fenrik::bench::Drive('B', "/"), "", directory);
  std::string dosSource, dosTarget;
  files.HostToDos(source, dosSource);
  files.HostToDos(target, dosTarget);
  const fenrik::bench::Tool cp({"cp", source, target});
  for (auto _ : state) {
    fenrik::FileCopyJob job;
    job.source = dosSource;
    job.target = dosTarget;
    job.attr = fenrik::kAttrArchive;
    const bool copied = withCp ? cp.Run() : files.CopyWholeFile(job) == 0;
    if (!copied) {
      state.SkipWithError("the copy failed");
      break;
    }
    state.PauseTiming();
    unlink(target.c_str());  // drops the copy's dirty pages: no write-back between runs
    state.ResumeTiming();
  }
}

void WholeFileCopySameFs(benchmark::State& state) { Copy(state, "FENRIK_COPY_SAME", false); }
void CpSameFs(benchmark::State& state) { Copy(state, "FENRIK_COPY_SAME", true); }
void WholeFileCopyOtherFs(benchmark::State& state) { Copy(state, "FENRIK_COPY_OTHER", false); }
void CpOtherFs(benchmark::State& state) { Copy(state, "FENRIK_COPY_OTHER", true); }

// bench/compare_fs.sh runs repetitions in random interleaving, so that a change of the
// machine's load hits both sides alike.
BENCHMARK(WholeFileCopySameFs)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(CpSameFs)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(WholeFileCopyOtherFs)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(CpOtherFs)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
