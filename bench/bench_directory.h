// What the listing benchmarks share: the directory of 100,000 entries they read (made once in
// the temporary directory, or given by an environment variable) and `ls -l` on it, the tool a
// user would use instead.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"

namespace fenrik::bench {

// 100,000 entries: every hundredth a directory, the others small files of 0 to 6 bytes.
inline std::string MakeHundredThousandEntries() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "fenrik-bench-100000-entries";
  if (!std::filesystem::exists(dir / "f099999.dat")) {
    std::filesystem::create_directories(dir);
    for (int i = 0; i < 100000; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, i % 100 == 0 ? "d%06d" : "f%06d.dat", i);
      if (i % 100 == 0) {
        std::filesystem::create_directory(dir / name);
      } else {
        std::ofstream(dir / name) << std::string(static_cast<std::size_t>(i % 7), 'x');
      }
    }
  }
  return dir.string();
}

// The directory named by the environment variable, or the one made above.
inline std::string BenchDirectory(const char* variable) {
  return GivenOr(variable, MakeHundredThousandEntries);
}

// `ls -l DIR` with its output thrown away.
inline void LsLong(benchmark::State& state, const std::string& dir) {
  TimeTool(state, Tool({"ls", "-l", dir}, {.quiet = true}), "ls -l failed");
}

}  // namespace fenrik::bench
