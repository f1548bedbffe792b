// The module graph as the build declares it (src/CMakeLists.txt) against what the sources
// include. The build cannot catch a stray include: every module sees all of src/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fenrik {
namespace {

namespace fs = std::filesystem;

struct Module {
  std::string directory;         // below src/
  std::set<std::string> depends;  // module names, without the fenrik_ prefix
};

fs::path SourceRoot() {
  // Without the variable the sources are looked for below the current directory, so the test then
  // has to run from the project's root.
  const char* root = std::getenv("FENRIK_SOURCE_DIR");
  return root != nullptr ? fs::path(root) : fs::path(".");
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// fenrik_module(NAME DIR [DEPS lib...]) calls, which may span lines.
std::map<std::string, Module> DeclaredModules() {
  const std::string text = ReadAll(SourceRoot() / "src" / "CMakeLists.txt");
  std::map<std::string, Module> modules;
  // The class [^)] also matches line breaks, so a call over several lines is one match. It ends at
  // the first ')', so the arguments themselves can hold no parentheses.
  const std::regex call(R"(fenrik_module\(([^)]*)\))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator();
       ++it) {
    std::istringstream words((*it)[1].str());
    std::string name, directory, word;
    words >> name >> directory;
    Module module{directory, {}};
    bool inDepends = false;
    while (words >> word) {
      if (word == "DEPS") {
        // For "fenrik_module(a dir/a DEPS fenrik_b other)" the name is a, the directory dir/a and
        // depends {b}: words before DEPS and libraries without the prefix are dropped. The prefix
        // is 7 characters long.
        inDepends = true;
      } else if (inDepends && word.rfind("fenrik_", 0) == 0) {
        module.depends.insert(word.substr(7));
      }
    }
    modules[name] = module;
  }
  return modules;
}

// The module a path below src/ belongs to: the one with the longest matching directory.
std::string ModuleOf(const std::map<std::string, Module>& modules, const std::string& path) {
  std::string best;
  std::size_t bestLength = 0;
  for (const auto& [name, module] : modules) {
    // The slash keeps directory "a" from claiming "ab/x.h". With modules at "a" and "a/b", the
    // header "a/b/x.h" matches prefixes of 2 and 4 characters and goes to the second. A path under
    // no module gives an empty name.
    const std::string prefix = module.directory + "/";
    if (path.rfind(prefix, 0) == 0 && prefix.size() > bestLength) {
      best = name;
      bestLength = prefix.size();
    }
  }
  return best;
}

struct Include {
  std::string file;  // below src/
  std::string header;
  bool quoted = false;
};

// Reads the directory's own .h and .cpp files without going into subdirectories; those are covered
// when a module is declared for them.
std::vector<Include> IncludesOf(const std::string& directory) {
  std::vector<Include> includes;
  const fs::path root = SourceRoot() / "src";
  std::error_code error;
  if (!fs::is_directory(root / directory, error)) return includes;  // a module not begun yet
  // Applied line by line: group 1 is the opening quote or bracket, group 2 the header. An include
  // behind // does not match, since only blanks may precede the '#'.
  const std::regex line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (const fs::directory_entry& entry : fs::directory_iterator(root / directory)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    while (std::getline(in, text)) {
      std::smatch match;
      if (std::regex_search(text, match, line)) {
        includes.push_back({fs::relative(entry.path(), root).string(), match[2].str(),
                            match[1].str() == "\""});
      }
    }
  }
  return includes;
}

// Headers of the operating system, of CUPS and of Qt: only the host and Qt backends may use
// them.
bool IsPlatformHeader(const std::string& header) {
  // Prefixes are compared with regard to case, so "Q" takes in every header that begins with a
  // capital Q, while the names below must match in full: signal.h is caught, csignal is not.
  static const std::vector<std::string> prefixes = {
      "sys/", "linux/", "cups/", "X11/", "Q", "qt", "bits/", "arpa/", "netinet/"};
  static const std::set<std::string> names = {
      "unistd.h", "fcntl.h", "dirent.h", "pthread.h", "spawn.h", "poll.h", "pwd.h", "grp.h",
      "dlfcn.h", "termios.h", "signal.h", "sched.h", "ftw.h", "fnmatch.h", "glob.h",
      "mntent.h", "syslog.h", "netdb.h", "semaphore.h", "utime.h", "wordexp.h"};
  if (names.count(header) != 0) return true;
  for (const std::string& prefix : prefixes) {
    if (header.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

TEST(Layering, ModulesIncludeOnlyWhatTheyDeclare) {
  const auto modules = DeclaredModules();
  // A wrong source root yields an empty map, and the loop below would then pass without having
  // checked anything.
  ASSERT_FALSE(modules.empty()) << "no fenrik_module calls in src/CMakeLists.txt";
  for (const auto& [name, module] : modules) {
    for (const Include& include : IncludesOf(module.directory)) {
      if (!include.quoted) continue;
      const std::string target = ModuleOf(modules, include.header);
      // Headers outside all modules and those of the module itself need no declaration.
      if (target.empty() || target == name) continue;
      EXPECT_TRUE(module.depends.count(target) != 0)
          << include.file << " includes " << include.header << " of module " << target
          << ", which " << name << " does not declare";
    }
  }
}

TEST(Layering, TheCoreIncludesNoPlatformHeader) {
  const auto modules = DeclaredModules();
  for (const auto& [name, module] : modules) {
    if (name == "host") continue;  // the Linux services (the Qt backend is no fenrik_module)
    // Quoted and bracketed includes are both checked, unlike in the test above, since a system
    // header can be written either way.
    for (const Include& include : IncludesOf(module.directory)) {
      EXPECT_FALSE(IsPlatformHeader(include.header))
          << include.file << " (core module " << name << ") includes " << include.header;
    }
  }
}

TEST(Layering, TheModuleGraphHasNoCycle) {
  const auto modules = DeclaredModules();
  enum Mark { kUnseen, kOnPath, kDone };
  std::map<std::string, Mark> marks;
  std::vector<std::string> path;
  // Depth-first search in which path holds the modules from the start to the current one. A
  // dependency still marked kOnPath closes a cycle: with a on b, b on c and c on b the report
  // reads "a -> b -> c -> b", lead-in included.
  std::function<void(const std::string&)> visit = [&](const std::string& name) {
    marks[name] = kOnPath;
    path.push_back(name);
    const auto found = modules.find(name);
    // A dependency that no call declares has no edges to follow and is simply marked done.
    if (found != modules.end()) {
      for (const std::string& next : found->second.depends) {
        // A name not seen before is added by marks[next] with the value 0, which is kUnseen.
        if (marks[next] == kOnPath) {
          std::string cycle;
          for (const std::string& step : path) cycle += step + " -> ";
          ADD_FAILURE() << "cycle: " << cycle << next;
        } else if (marks[next] == kUnseen) {
          visit(next);
        }
      }
    }
    path.pop_back();
    // Done differs from on the path: a module reached by two routes is visited once and is no
    // cycle.
    marks[name] = kDone;
  };
  for (const auto& [name, module] : modules) {
    // Starting from each module still unseen also reaches parts of the graph that are not
    // connected.
    if (marks[name] == kUnseen) visit(name);
  }
}

}  // namespace
}  // namespace fenrik
