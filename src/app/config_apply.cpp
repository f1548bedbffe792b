#include "app/config_apply.h"

#include <algorithm>
#include <cstring>

#include "app/program.h"
#include "panes/pane_state.h"
#include "panes/shown_names.h"
#include "util/path.h"
#include "util/text.h"

namespace fenrik {
namespace {

// A stored switch keeps its byte while it means the same; otherwise it becomes 0 or 1.
void StoreSwitch(std::uint8_t& stored, bool value) {
  if ((stored != 0) != value) {
    stored = value ? 1 : 0;
  }
}

std::string DisplayOrderText(const std::array<std::uint8_t, 7>& stored) {
  std::string text;
  for (std::uint8_t byte : stored) {
    if (byte == 0) {
      break;
    }
    text.push_back(static_cast<char>(byte));
  }
  return text;
}

// Whether the file holds path as it is: at most 255 bytes in CP1252, and every character one
// that CP1252 has (another would come back as '?', a byte that is no UTF-8 as another text).
bool FileHolds(const std::string& path) {
  const std::string stored = Utf8ToCp1252(path);
  return stored.size() <= kMaxConfigString && Cp1252ToUtf8(stored) == path;
}

// The path itself when the file can hold it, else its nearest parent directory that it can:
// the next start then opens a real directory close to the one the pane showed, never a cut or
// changed text. A root always fits.
std::string PathThatFits(std::string path) {
  while (!FileHolds(path)) {
    std::string parent = PathSplit(path).directory;
    if (parent.size() >= path.size()) {
      return {};  // nothing shorter to fall back to
    }
    path = std::move(parent);
  }
  return path;
}

// The layout dialog sets 0 to 20 whole units; a file may hold anything (a newer format keeps
// other data in these bytes), and values far outside make the window unusable.
bool UsableLayoutValue(std::int32_t value) { return value >= 0 && value <= 20 * kFixedOne; }

// The stored values that are usable, and the defaults in place of the others.
ConfigLayout UsableLayout(const ConfigLayout& stored) {
  ConfigLayout usable = stored;
  for (const LayoutField& entry : kLayoutFields) {
    if (!UsableLayoutValue(stored.*entry.field)) {
      usable.*entry.field = ConfigLayout{}.*entry.field;
    }
  }
  return usable;
}

void ApplyFonts(Program& program, const ConfigFile& file) {
  for (int i = 0; i < kFontSlots; ++i) {
    program.shell.fonts[static_cast<std::size_t>(i)].description =
        file.fonts[static_cast<std::size_t>(i)];
  }
}

}  // namespace

void ApplyPaneSettings(const ConfigPane& source, PaneState& pane) {
  const ConfigSortKeys& keys = source.sortKeys;
  pane.sortKeys = SortKeys{keys.dirsFirst != 0, keys.filesFirst != 0, keys.byName != 0,
                           keys.byExt != 0,     keys.bySize != 0,     keys.byDate != 0};
  pane.filterOn = source.filterOn != 0;
  const ConfigFilter& filter = source.filter;
  pane.filter.forFiles = filter.forFiles != 0;
  pane.filter.forDirs = filter.forDirs != 0;
  pane.filter.dateOn = filter.dateOn != 0;
  pane.filter.mustBeClear = filter.mustBeClear;
  pane.filter.mustBeSet = filter.mustBeSet;
  pane.filter.dateFrom = filter.dateFrom;
  pane.filter.dateTo = filter.dateTo;
  pane.filter.pattern = filter.pattern;
  pane.displayOrder = DisplayOrderText(source.displayOrder);
}

ConfigPane CollectPaneSettings(const PaneState& pane, const ConfigPane& base) {
  ConfigPane out = base;
  ConfigSortKeys& keys = out.sortKeys;
  StoreSwitch(keys.dirsFirst, pane.sortKeys.dirsFirst);
  StoreSwitch(keys.filesFirst, pane.sortKeys.filesFirst);
  StoreSwitch(keys.byName, pane.sortKeys.byName);
  StoreSwitch(keys.byExt, pane.sortKeys.byExt);
  StoreSwitch(keys.bySize, pane.sortKeys.bySize);
  StoreSwitch(keys.byDate, pane.sortKeys.byDate);
  StoreSwitch(out.filterOn, pane.filterOn);
  ConfigFilter& filter = out.filter;
  StoreSwitch(filter.forFiles, pane.filter.forFiles);
  StoreSwitch(filter.forDirs, pane.filter.forDirs);
  StoreSwitch(filter.dateOn, pane.filter.dateOn);
  filter.mustBeClear = pane.filter.mustBeClear;
  filter.mustBeSet = pane.filter.mustBeSet;
  filter.dateFrom = pane.filter.dateFrom;
  filter.dateTo = pane.filter.dateTo;
  filter.pattern = pane.filter.pattern;
  if (DisplayOrderText(base.displayOrder) != pane.displayOrder) {
    out.displayOrder.fill(0);
    const std::size_t length = std::min(pane.displayOrder.size(), out.displayOrder.size() - 1);
    std::memcpy(out.displayOrder.data(), pane.displayOrder.data(), length);
  }
  return out;
}

bool ApplyConfiguration(Program& program, const ConfigReadResult& read,
                        std::array<std::string, kPanes>& paths) {
  const ConfigStatus status = read.state.status;
  if (status != ConfigStatus::Accepted && status != ConfigStatus::NewerVersion) {
    return false;
  }
  const ConfigFile& file = read.file;
  ApplyFonts(program, file);
  program.shell.metrics = MetricsFromConfig(UsableLayout(file.layout));
  if (status != ConfigStatus::Accepted) {
    return false;
  }
  program.shell.loadedConfig = file;
  program.buttons.banks = file.banks;
  program.buttons.currentBank = file.currentBank;
  program.panes.activePane = file.activePane;
  program.commands.copyParams = file.copyParams;
  for (int p = 0; p < kPanes; ++p) {
    ApplyPaneSettings(file.panes[static_cast<std::size_t>(p)], program.panes.panes[static_cast<std::size_t>(p)]);
    paths[static_cast<std::size_t>(p)] = file.panes[static_cast<std::size_t>(p)].path;
  }
  return true;
}

ConfigFile CollectConfiguration(Program& program) {
  ConfigFile file = program.shell.loadedConfig;
  file.banks = program.buttons.banks;
  file.currentBank = static_cast<std::uint8_t>(program.buttons.currentBank);
  file.activePane = static_cast<std::uint8_t>(program.panes.activePane);
  file.copyParams = program.commands.copyParams;
  for (int p = 0; p < kPanes; ++p) {
    const auto i = static_cast<std::size_t>(p);
    file.panes[i] = CollectPaneSettings(program.panes.panes[i], file.panes[i]);
    // CP1252 cannot hold the stand-ins of host characters; the shown form reads back the same.
    file.panes[i].path = PathThatFits(ShownPath(GetPathText(program.panes, p)));
  }
  for (int i = 0; i < kFontSlots; ++i) {
    file.fonts[static_cast<std::size_t>(i)] = program.shell.fonts[static_cast<std::size_t>(i)].description;
  }
  // A value the program did not use stays in the file as it was, unless the user set another.
  const ConfigLayout stored = file.layout;
  file.layout = MetricsToConfig(program.shell.metrics);
  for (const LayoutField& entry : kLayoutFields) {
    if (!UsableLayoutValue(stored.*entry.field) &&
        file.layout.*entry.field == ConfigLayout{}.*entry.field) {
      file.layout.*entry.field = stored.*entry.field;
    }
  }
  return file;
}

}  // namespace fenrik
