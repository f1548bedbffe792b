// What the listing benchmarks share: the directory of 100,000 entries they read (made once in
// the temporary directory, or given by an environment variable) and `ls -l` on it, the tool a
// user would use instead.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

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
  const char* given = std::getenv(variable);
  return given != nullptr ? std::string(given) : MakeHundredThousandEntries();
}

// `ls -l DIR` with its output thrown away, started without a shell.
inline void LsLong(benchmark::State& state, const std::string& dir) {
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("ls"), const_cast<char*>("-l"),
                    const_cast<char*>(dir.c_str()), nullptr};
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, "ls", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started != 0 || waitpid(pid, &status, 0) < 0 || status != 0) {
      state.SkipWithError("ls -l failed");
      break;
    }
  }
}

}  // namespace fenrik::bench
