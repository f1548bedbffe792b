// config-dump: "Fenrik.CFG" as JSON (config_json.h tells the form).
#include <iostream>
#include <string>

#include "config/config_codec.h"
#include "config_json.h"
#include "platform/host/config_storage.h"
#include "tool.h"
#include "util/text.h"

namespace fenrik::tool {

namespace {

using namespace config_json;

// The cast comes before the shift because plain char may be signed: 0xE4 would be negative and
// index before the table. As it is, it gives "e4", which Unhex reads back.
std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (char c : bytes) {
    text += kDigits[static_cast<std::uint8_t>(c) >> 4];
    text += kDigits[static_cast<std::uint8_t>(c) & 15];
  }
  return text;
}

// Indexing a null Json by name turns it into an object, so callers may pass a member that does not
// exist yet. The fields appear in table order, since ordered_json keeps the order of insertion.
template <typename Record, typename Table>
void DumpFields(Json& out, const Record& record, const Table& table) {
  for (const auto& entry : table) {
    out[entry.name] = record.*entry.field;
  }
}

template <std::size_t N>
void DumpTerminated(Json& out, const char* key, const std::array<std::uint8_t, N>& array) {
  const std::string_view bytes = AsBytes(array);
  const std::size_t end = bytes.find('\0');
  out[key] = Cp1252ToUtf8(bytes.substr(0, end));
  // Raw is needed when the text alone would not restore the array. "A", 0, "x", 0 gives the text
  // "A" and the raw form "41007800"; "A", 0, 0, 0 needs no raw form. An array without any zero
  // needs it too, as BuildTerminated takes at most N - 1 bytes of text.
  if (end == std::string_view::npos ||
      bytes.find_first_not_of('\0', end) != std::string_view::npos) {
    out[std::string(key) + "Raw"] = Hex(bytes);
  }
}

Json DumpActionButton(const ActionButton& button) {
  Json out = {{"actionCode", button.actionCode}};
  DumpFields(out, button, kActionTexts);
  DumpFields(out["switches"], button, kActionSwitches);
  return out;
}

Json DumpBank(const BankSlot& slot) {
  if (!slot.bank) {
    return nullptr;
  }
  Json out = {
      {"name", slot.name}, {"pathButtons", Json::array()}, {"actionButtons", Json::array()}};
  for (const PathButton& button : slot.bank->pathButtons) {
    out["pathButtons"].push_back({{"caption", button.caption}, {"directory", button.directory}});
  }
  for (const auto& row : slot.bank->actionButtons) {
    // The reference holds only until the next row is appended.
    Json& jsonRow = out["actionButtons"].emplace_back(Json::array());
    for (const ActionButton& button : row) {
      jsonRow.push_back(DumpActionButton(button));
    }
  }
  return out;
}

Json DumpPane(const ConfigPane& pane) {
  Json out = {{"path", pane.path}, {"filterOn", pane.filterOn}};
  DumpFields(out["sortKeys"], pane.sortKeys, kSortFields);
  // This reference must not be used once out gets another key: ordered_json keeps members in a
  // vector, which may move them. DumpTerminated adds such a key, so it comes last.
  Json& filter = out["filter"];
  DumpFields(filter, pane.filter, kFilterSwitches);
  DumpFields(filter, pane.filter, kFilterMasks);
  DumpFields(filter, pane.filter, kFilterDates);
  filter["pattern"] = pane.filter.pattern;
  DumpTerminated(out, "displayOrder", pane.displayOrder);
  return out;
}

Json DumpConfig(const ConfigFile& file) {
  Json out = {{"version", file.version},
              {"skipped", {Cp1252ToUtf8(file.skipped[0]), Cp1252ToUtf8(file.skipped[1])}},
              {"banks", Json::array()},
              {"currentBank", file.currentBank},
              {"activePane", file.activePane}};
  for (const BankSlot& slot : file.banks.slots) {
    out["banks"].push_back(DumpBank(slot));
  }
  DumpFields(out["copyParams"]["copy"], file.copyParams.sets[0], kCopyFields);
  DumpFields(out["copyParams"]["move"], file.copyParams.sets[1], kCopyFields);
  // Braces around two objects make an array; the library builds an object only from pairs that
  // begin with a string.
  out["panes"] = {DumpPane(file.panes[0]), DumpPane(file.panes[1])};
  // Also a reference into out, finished with before "layoutMetrics" is added.
  Json& fonts = out["fonts"] = Json::array();
  for (const LogFont& font : file.fonts) {
    Json& jsonFont = fonts.emplace_back(Json::object());
    DumpFields(jsonFont, font, kFontSizes);
    DumpFields(jsonFont, font, kFontBytes);
    DumpTerminated(jsonFont, "faceName", font.faceName);
  }
  DumpFields(out["layoutMetrics"], file.layout, kLayoutFields);
  // Left out when empty, which BuildConfig reads as the default.
  if (!file.trailing.empty()) {
    out["trailing"] = Hex(file.trailing);
  }
  return out;
}

}  // namespace

int RunConfigDump(const Call& call) {
  const Arguments& arguments = call.operands;
  if (arguments.size() != 1) {
    return Usage(FindSubcommand("config-dump"), arguments.empty() ? "es fehlt die DATEI"
                                                                 : "zu viele Argumente");
  }
  HostConfigStorage storage(arguments[0]);
  const ConfigReadResult read = storage.Load();
  // Stops before anything is printed, so the output never holds a dump of a file that was not
  // accepted.
  if (read.state.status != ConfigStatus::Accepted) {
    return Fail(arguments[0] + ": " + ConfigStartStateText(read.state));
  }
  std::cout << DumpConfig(read.file).dump(2) << '\n';
  return std::cout.good() ? 0 : Fail("Ausgabe fehlgeschlagen");
}

}  // namespace fenrik::tool
