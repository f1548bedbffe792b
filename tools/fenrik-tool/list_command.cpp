// fenrik-tool list: a directory as a pane shows it, read, filtered and sorted by the pane's
// own code, printed without a window: the list's lines, then the status line.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "panes/entry_line.h"
#include "panes/panes_context.h"
#include "panes/shown_names.h"
#include "pattern/pattern.h"
#include "platform/host/host_file_system.h"
#include "tool.h"

namespace fenrik::tool {
namespace {

struct ListRequest {
  SortKeys keys;
  std::string order = kDefaultDisplayOrder;
  std::string pattern;
  bool filterOn = false;
  std::string path;
};

// Sets exactly the named keys; false with the offending name in bad.
bool ParseSortKeys(std::string_view text, SortKeys& keys, std::string& bad) {
  keys = SortKeys{false, false, false, false, false, false};
  struct Key {
    const char* name;
    bool SortKeys::*field;
  } static constexpr kKeys[] = {
      {"dirsFirst", &SortKeys::dirsFirst}, {"filesFirst", &SortKeys::filesFirst},
      {"byName", &SortKeys::byName},       {"byExt", &SortKeys::byExt},
      {"bySize", &SortKeys::bySize},       {"byDate", &SortKeys::byDate}};
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view name = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    bool known = name.empty();
    for (const Key& key : kKeys) {
      if (name == key.name) {
        keys.*key.field = known = true;
      }
    }
    if (!known) {
      bad = std::string(name);
      return false;
    }
  }
  return true;
}

// 0 when the request is complete, otherwise the exit code after the message. Messages show
// what they quote as list lines show names: a control character cannot act on the terminal.
int ParseArguments(const Call& call, ListRequest& request) {
  const Subcommand& command = FindSubcommand("list");
  for (const auto& [option, value] : call.options) {
    std::string bad;
    if (option == "--sort") {
      if (!ParseSortKeys(value, request.keys, bad)) {
        return Usage(command, "unbekannter Sortierschlüssel \"" + ShownName(bad) + "\"");
      }
    } else if (option == "--order") {
      request.order = value;
    } else if (option == "--pattern") {
      request.pattern = value;
      request.filterOn = true;
      // A pane would silently show no file at all; here the user hears why.
      if (CompilePattern(request.pattern).invalid) {
        return Usage(command, "ungültiges Muster: \"" + ShownName(request.pattern) + "\"");
      }
    }
  }
  if (call.operands.empty()) {
    return Usage(command, "es fehlt der PFAD");
  }
  if (call.operands.size() > 1) {
    return Usage(command, "unerwartetes Argument \"" + ShownName(call.operands[1]) + "\"");
  }
  request.path = call.operands.front();
  return 0;
}

// A path with a drive letter or a backslash is a DOS path; anything else is a host path. A
// path from the host root is always a host path: a host name may hold a backslash.
bool IsDosPath(std::string_view path) {
  if (path.starts_with('/')) {
    return false;
  }
  return (path.size() >= 2 && path[1] == ':') || path.find('\\') != std::string_view::npos;
}

}  // namespace

const char* const kListOptions[] = {"--sort", "--order", "--pattern", nullptr};

int RunList(const Call& call) {
  ListRequest request;
  if (const int code = ParseArguments(call, request); code != 0) {
    return code;
  }
  std::error_code error;
  const std::string start = std::filesystem::current_path(error).string();
  const std::unique_ptr<HostFileSystem> files = HostFileSystem::ForStartDirectory(start);
  // A DOS path is typed as a path field takes it: a name's host characters as themselves.
  std::string dosPath = TypedPath(request.path);
  if (!IsDosPath(request.path)) {
    const std::string host =
        std::filesystem::absolute(request.path, error).lexically_normal().string();
    if (!files->HostToDos(host, dosPath)) {
      return Fail("\"" + ShownName(request.path) + "\" liegt auf keinem Laufwerk");
    }
  }
  PaneState pane;
  InitPane(pane, kDosTimeMax);
  pane.sortKeys = request.keys;
  pane.displayOrder = request.order;
  pane.filterOn = request.filterOn;
  pane.filter.pattern = request.pattern;
  const DosCode code = ReadEntries(*files, pane, dosPath);
  if (code != dos::kOk && code != dos::kFileNotFound) {
    return Fail("Verzeichnis \"" + ShownName(dosPath) + "\" kann nicht gelesen werden (Fehler " +
                std::to_string(code) + ")");
  }
  SortEntries(pane);
  // The lines a pane shows: its columns, its escapes of control characters in names.
  const ColumnWidths widths = MeasureColumns(pane.entries);
  std::string line;
  for (const DirEntry& entry : pane.entries) {
    AppendEntryLine(line, entry, pane.displayOrder, widths);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  std::printf("%s\n", StatusText(*files, CountKinds(pane), dosPath).c_str());
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    return Fail("Ausgabe fehlgeschlagen");
  }
  return 0;
}

}  // namespace fenrik::tool
