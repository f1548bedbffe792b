// A dropped text/uri-list on arbitrary bytes: the reader never fails, a local file's path is
// absolute and holds no NUL, and every path read back through its own URI is the same bytes.
// The drop's plan on the same bytes refuses, ignores, or names only entries with a name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "commands/drag_drop.h"
#include "util/file_uri.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const fenrik::ListedUri& uri : fenrik::ParseUriList(text)) {
    if (uri.kind != fenrik::UriKind::LocalFile) {
      if (!uri.path.empty()) std::abort();
      continue;
    }
    if (uri.path.empty() || uri.path.front() != '/' ||
        uri.path.find('\0') != std::string::npos) {
      std::abort();
    }
    const auto back = fenrik::ParseUriList(fenrik::UriListOf({uri.path}));
    if (back.size() != 1 || back[0].kind != fenrik::UriKind::LocalFile ||
        back[0].path != uri.path) {
      std::abort();
    }
  }
  const fenrik::DropPlan plan = fenrik::PlanDrop(
      text, fenrik::DropOrigin::Outside, size % 2 == 1,
      [](std::string_view host, std::string& dos) {
        dos = "C:\\" + std::string(host.substr(1));
        for (char& c : dos) c = c == '/' ? '\\' : c;
        while (dos.size() > 3 && dos.back() == '\\') dos.pop_back();
        return true;
      });
  for (const fenrik::NamedSources& group : plan.groups) {
    for (const std::string& name : group.names) {
      if (name.empty() || name.find('\\') != std::string::npos) std::abort();
    }
  }
  if ((plan.step == fenrik::DropStep::Refuse) == plan.message.empty()) std::abort();
  return 0;
}
