// MatchCompiled and the pane filter beside glibc fnmatch on the same names, for patterns a user types into the
// filter or the search, and for a pattern that makes a backtracking matcher explode.
// Each Ours/Fnmatch pair answers the same question for every name (checked before timing);
// "||" becomes two fnmatch calls, the way a caller without it would write it.
#include <benchmark/benchmark.h>
#include <fnmatch.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "panes/pane_filter.h"
#include "pattern/pattern.h"

namespace {

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = {
      "README.TXT", "readme.txt", "COMMAND.COM", "AUTOEXEC.BAT", "CONFIG.SYS",
      "setup.exe", "WIN.EXE", "FORMAT.COM", "notes-2024.txt", "Makefile",
      "CMakeLists.txt", "main.cpp", "pattern_match.cpp", "libfenrik_util.a", ".bashrc",
      ".config", "archive.tar.gz", "IMG_20230115_123456.jpg", "IMG_20230116_090011.JPG",
      "Übersicht 2024.docx", "Straße und Plätze.pdf", "Rechnung_0815.PDF", "photo (1).png",
      "backup.tar.bz2", "index.html", "style.css", "app.min.js", "package-lock.json",
      "VID_20231224_181500.mp4", "song - artist - 03.flac", "a", "x.TXT.bak",
      "very_long_file_name_with_many_parts_and_no_extension_at_all_1234567890",
      "report final v2 (copy).txt", "data.csv", "LICENSE", "core", "tmp.XXXXXX",
  };
  return names;
}

struct Case {
  const char* name;
  const char* ours;
  std::vector<const char*> fnmatchPatterns;  // any of them matching is a match
  bool pathological;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"Star_TXT", "*.TXT", {"*.TXT"}, false},
      {"Exe_or_Com", "*.EXE||*.COM", {"*.EXE", "*.COM"}, false},
      {"Digit_in_name", "*'0*.TXT", {"*[0-9]*.TXT"}, false},
      {"Image_names", "IMG_????????_*.JPG", {"IMG_????????_*.JPG"}, false},
      {"Literal", "README.TXT", {"README.TXT"}, false},
      {"Pathological", "*a*a*a*a*a*a*a*a*b", {"*a*a*a*a*a*a*a*a*b"}, true},
      // The same without a fixed last character, so that the whole text goes through the
      // graph.
      {"Pathological_open_end", "*a*a*a*a*a*a*a*a*b*", {"*a*a*a*a*a*a*a*a*b*"}, true},
  };
  return cases;
}

const std::vector<std::string>& Texts(const Case& c) {
  static const std::vector<std::string> pathological = {std::string(255, 'a')};
  return c.pathological ? pathological : Names();
}

bool FnmatchAny(const Case& c, const std::string& name) {
  for (const char* pattern : c.fnmatchPatterns) {
    if (fnmatch(pattern, name.c_str(), FNM_CASEFOLD) == 0) {
      return true;
    }
  }
  return false;
}

void BenchOurs(benchmark::State& state, const Case& c) {
  const fenrik::CompiledPattern compiled = fenrik::CompilePattern(c.ours);
  const std::vector<std::string>& texts = Texts(c);
  for (auto _ : state) {
    for (const std::string& text : texts) {
      benchmark::DoNotOptimize(fenrik::MatchCompiled(compiled, text));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

// The pane filter as a listing uses it: compiled once, then asked for every entry.
void BenchPaneFilter(benchmark::State& state, const Case& c) {
  fenrik::FilterSpec spec;
  spec.pattern = c.ours;
  const fenrik::EntryFilter filter(spec, true);
  const std::vector<std::string>& texts = Texts(c);
  for (auto _ : state) {
    for (const std::string& text : texts) {
      benchmark::DoNotOptimize(filter.Accepts(text, fenrik::kAttrArchive, 0));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

// Compiling for every name (Match): what no listing does.
void BenchOursMatch(benchmark::State& state, const Case& c) {
  const std::vector<std::string>& texts = Texts(c);
  for (auto _ : state) {
    for (const std::string& text : texts) {
      benchmark::DoNotOptimize(fenrik::Match(text, c.ours));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void BenchFnmatch(benchmark::State& state, const Case& c) {
  const std::vector<std::string>& texts = Texts(c);
  for (auto _ : state) {
    for (const std::string& text : texts) {
      benchmark::DoNotOptimize(FnmatchAny(c, text));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

// Both sides must give the same answers, or the comparison means nothing.
bool SameAnswers() {
  bool same = true;
  for (const Case& c : Cases()) {
    const fenrik::CompiledPattern compiled = fenrik::CompilePattern(c.ours);
    for (const std::string& text : Texts(c)) {
      if (fenrik::MatchCompiled(compiled, text) != FnmatchAny(c, text)) {
        std::fprintf(stderr, "%s: different answers for \"%s\"\n", c.name, text.c_str());
        same = false;
      }
    }
  }
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");  // fnmatch at its fastest: bytes, no wide characters
  if (!SameAnswers()) {
    return 1;
  }
  for (const Case& c : Cases()) {
    benchmark::RegisterBenchmark((std::string("Ours/") + c.name).c_str(), BenchOurs, c);
    benchmark::RegisterBenchmark((std::string("PaneFilter/") + c.name).c_str(), BenchPaneFilter, c);
    benchmark::RegisterBenchmark((std::string("OursMatch/") + c.name).c_str(), BenchOursMatch, c);
    benchmark::RegisterBenchmark((std::string("Fnmatch/") + c.name).c_str(), BenchFnmatch, c);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
