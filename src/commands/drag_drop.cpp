/*
 * Covers both ends of a drag between programs. DragOffer turns the dragged lines of a pane into a
 * URI list of host paths, and PlanDrop turns such a list back into DOS names grouped by directory.
 * PlanDrop only plans: it returns a step, a message and groups, and copies or moves nothing
 * itself. One unacceptable address refuses the whole drop.
 */
#include "commands/drag_drop.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "panes/shown_names.h"
#include "util/file_uri.h"
#include "util/path.h"

namespace fenrik {
namespace {

// A text from another program as a box shows it: control characters escaped, at most about
// 200 bytes (never cut within a character).
std::string Quoted(std::string_view text) {
  constexpr std::size_t kLongest = 200;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The length is tested only where a character starts, so the continuation bytes of a UTF-8
    // character already begun still follow it. The text can therefore end slightly above the
    // limit.
    if (shown.size() >= kLongest && (byte & 0xC0) != 0x80) {
      shown += "…";
      break;
    }
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0x0F];
    } else {
      shown += text[i];
    }
  }
  return shown;
}

// Whether a host path has a "." or ".." component: desktop programs never hand over such a
// path, and read as text it could name another file than the kernel would.
bool HasDotComponent(std::string_view path) {
  std::size_t start = 0;
  // Includes start == size so that the piece after a final '/' is looked at too. Whole components
  // are compared: "/a/.." matches, "/a..b" does not.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "." || part == "..") return true;
    start = end + 1;
  }
  return false;
}

std::string Refusal(std::string_view reason, std::string_view what, bool move) {
  std::string text(reason);
  text += "\r\n\r\n";
  text += what;
  text += move ? "\r\n\r\nEs wurde nichts verschoben." : "\r\n\r\nEs wurde nichts kopiert.";
  return text;
}

}  // namespace

std::vector<int> DraggedLines(const std::vector<int>& marked, int line, int lineCount) {
  if (line < 0 || line >= lineCount) return {};
  if (std::binary_search(marked.begin(), marked.end(), line)) return marked;
  return {line};
}

std::string DragOffer(CommandContext& context, int pane, int line) {
  PanesContext& panes = context.panes;
  const PaneState& state = panes.panes[static_cast<std::size_t>(pane)];
  const std::string directory = GetPathText(panes, pane);
  std::vector<std::string> hostPaths;
  for (const int dragged : DraggedLines(context.services.windows.selectedLines(state.list), line,
                                        static_cast<int>(state.entries.size()))) {
    const DirEntry& entry = state.entries[static_cast<std::size_t>(dragged)];
    std::string host;
    // An entry already removed or without a host path is left out, and the others are still
    // offered.
    if (entry.removed ||
        context.services.files.DosToHost(PathJoin(directory, entry.name), host) != dos::kOk) {
      continue;
    }
    hostPaths.push_back(std::move(host));
  }
  return UriListOf(hostPaths);
}

DropPlan PlanDrop(std::string_view uriList, DropOrigin origin, bool shift,
                  const HostPathToDos& toDos) {
  DropPlan plan;
  if (origin == DropOrigin::SameList) return plan;
  std::unordered_set<std::string> seen;
  std::unordered_map<std::string, std::size_t> groupOf;  // directory -> its group
  for (const ListedUri& uri : ParseUriList(uriList)) {
    if (uri.kind == UriKind::Remote) {
      // Replacing the whole plan also drops the groups gathered from earlier addresses, so a
      // refusal never carries a partial drop.
      plan = {.step = DropStep::Refuse,
              .message = Refusal("Nur Dateien dieses Rechners lassen sich ablegen, nicht:",
                                 Quoted(uri.text), shift),
              .groups = {}};
      return plan;
    }
    if (uri.kind == UriKind::Invalid || HasDotComponent(uri.path)) {
      plan = {.step = DropStep::Refuse,
              .message = Refusal("Ungültige Dateiadresse:", Quoted(uri.text), shift),
              .groups = {}};
      return plan;
    }
    std::string dosPath;
    if (!toDos(uri.path, dosPath)) {
      plan = {.step = DropStep::Refuse,
              .message = Refusal("Liegt auf keinem Laufwerk:", Quoted(uri.path), shift),
              .groups = {}};
      return plan;
    }
    SplitPath split = PathSplit(dosPath);
    // No name after the split means that the path is a drive's root.
    if (split.name.empty()) {
      plan = {.step = DropStep::Refuse,
              .message = Refusal("Ein ganzes Laufwerk lässt sich nicht ablegen:",
                                 ShownPath(dosPath), shift),
              .groups = {}};
      return plan;
    }
    // Compares the DOS paths, so two addresses that lead to the same one are handled once.
    if (!seen.insert(dosPath).second) continue;
    // The map holds indexes because plan.groups may move its elements as it grows. It copies the
    // directory before the next line moves it away. D:\A\x, D:\B\y, D:\A\z give group D:\A with x
    // and z, then D:\B with y.
    const auto [group, added] = groupOf.emplace(split.directory, plan.groups.size());
    if (added) plan.groups.push_back({.directory = std::move(split.directory), .names = {}});
    plan.groups[group->second].names.push_back(std::move(split.name));
  }
  // A list without addresses keeps the plan's default step, as a drop on the same list does.
  if (!plan.groups.empty()) plan.step = shift ? DropStep::Move : DropStep::Copy;
  return plan;
}

}  // namespace fenrik
