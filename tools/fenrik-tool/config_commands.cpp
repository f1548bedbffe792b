// config-dump and config-build: "Fenrik.CFG" as JSON and back.
//
// The JSON mirrors ConfigFile field by field. Texts are UTF-8; an empty text is an absent
// string. Bytes that are not text keep their value exactly: switches and codes are numbers
// 0 to 255, the two skipped strings are texts (every CP1252 byte has a character), a
// zero-terminated byte field (faceName, displayOrder) is its text up to the zero plus a
// "...Raw" hex string when bytes after the zero are not all zero, and whatever follows the
// layout values is "trailing" in hex. So config-build of a dump gives the original bytes.
// config-build takes missing fields as their defaults and refuses unknown ones, so that a
// typing error is reported rather than ignored.
//
// Sections: byte helpers, dump, the checked JSON reader, build, the two commands.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <sstream>
#include <vector>

#include "config/config_codec.h"
#include "platform/host/config_storage.h"
#include "tool.h"
#include "util/text.h"

namespace fenrik::tool {

namespace {

using Json = nlohmann::ordered_json;

// ---- byte helpers

std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (char c : bytes) {
    text += kDigits[static_cast<std::uint8_t>(c) >> 4];
    text += kDigits[static_cast<std::uint8_t>(c) & 15];
  }
  return text;
}

bool Unhex(const std::string& text, std::string& bytes) {
  const auto value = [](char c) {
    return c >= '0' && c <= '9' ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  };
  if (text.size() % 2 != 0) {
    return false;
  }
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = value(text[i]);
    const int low = value(text[i + 1]);
    if (high < 0 || low < 0) {
      return false;
    }
    bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

template <std::size_t N>
std::string_view AsBytes(const std::array<std::uint8_t, N>& array) {
  return {reinterpret_cast<const char*>(array.data()), N};
}

// ---- dump

template <std::size_t N>
void DumpTerminated(Json& out, const char* key, const std::array<std::uint8_t, N>& array) {
  const std::string_view bytes = AsBytes(array);
  const std::size_t end = bytes.find('\0');
  out[key] = Cp1252ToUtf8(bytes.substr(0, end));
  if (end == std::string_view::npos ||
      bytes.find_first_not_of('\0', end) != std::string_view::npos) {
    out[std::string(key) + "Raw"] = Hex(bytes);
  }
}

Json DumpActionButton(const ActionButton& button) {
  Json out = {{"caption", button.caption},         {"actionCode", button.actionCode},
              {"commandTemplate", button.commandTemplate}, {"promptTitle", button.promptTitle},
              {"andText", button.andText},         {"testText", button.testText},
              {"extensions", button.extensions}};
  Json& switches = out["switches"];
  for (const ActionSwitch& entry : kActionSwitches) {
    switches[entry.name] = button.*entry.field;
  }
  return out;
}

Json DumpBank(const BankSlot& slot) {
  if (!slot.bank) {
    return nullptr;
  }
  Json out = {{"name", slot.name}, {"pathButtons", Json::array()}, {"actionButtons", Json::array()}};
  for (const PathButton& button : slot.bank->pathButtons) {
    out["pathButtons"].push_back({{"caption", button.caption}, {"directory", button.directory}});
  }
  for (const auto& row : slot.bank->actionButtons) {
    Json& jsonRow = out["actionButtons"].emplace_back(Json::array());
    for (const ActionButton& button : row) {
      jsonRow.push_back(DumpActionButton(button));
    }
  }
  return out;
}

Json DumpCopySet(const CopyParamSet& set) {
  return {{"keepDate", set.keepDate}, {"archiveKeep", set.archiveKeep},
          {"archiveClear", set.archiveClear}, {"askSame", set.askSame},
          {"skipSame", set.skipSame}, {"newerOnly", set.newerOnly}};
}

Json DumpPane(const ConfigPane& pane) {
  const ConfigSortKeys& keys = pane.sortKeys;
  const ConfigFilter& filter = pane.filter;
  Json out = {
      {"path", pane.path},
      {"sortKeys", {{"dirsFirst", keys.dirsFirst}, {"filesFirst", keys.filesFirst},
                    {"byName", keys.byName}, {"byExt", keys.byExt}, {"bySize", keys.bySize},
                    {"byDate", keys.byDate}}},
      {"filterOn", pane.filterOn},
      {"filter", {{"forFiles", filter.forFiles}, {"forDirs", filter.forDirs},
                  {"dateOn", filter.dateOn}, {"mustBeClear", filter.mustBeClear},
                  {"mustBeSet", filter.mustBeSet}, {"dateFrom", filter.dateFrom},
                  {"dateTo", filter.dateTo}, {"pattern", filter.pattern}}}};
  DumpTerminated(out, "displayOrder", pane.displayOrder);
  return out;
}

Json DumpFont(const LogFont& font) {
  Json out = {{"height", font.height}, {"width", font.width}, {"escapement", font.escapement},
              {"orientation", font.orientation}, {"weight", font.weight},
              {"italic", font.italic}, {"underline", font.underline},
              {"strikeOut", font.strikeOut}, {"charSet", font.charSet},
              {"outPrecision", font.outPrecision}, {"clipPrecision", font.clipPrecision},
              {"quality", font.quality}, {"pitchAndFamily", font.pitchAndFamily}};
  DumpTerminated(out, "faceName", font.faceName);
  return out;
}

Json DumpConfig(const ConfigFile& file) {
  Json out = {{"version", file.version},
              {"skipped", {Cp1252ToUtf8(file.skipped[0]), Cp1252ToUtf8(file.skipped[1])}},
              {"banks", Json::array()},
              {"currentBank", file.currentBank},
              {"activePane", file.activePane},
              {"copyParams", {{"copy", DumpCopySet(file.copyParams.sets[0])},
                              {"move", DumpCopySet(file.copyParams.sets[1])}}},
              {"panes", {DumpPane(file.panes[0]), DumpPane(file.panes[1])}},
              {"fonts", Json::array()},
              {"layoutMetrics", Json::object()}};
  for (const BankSlot& slot : file.banks.slots) {
    out["banks"].push_back(DumpBank(slot));
  }
  for (const LogFont& font : file.fonts) {
    out["fonts"].push_back(DumpFont(font));
  }
  for (const LayoutField& entry : kLayoutFields) {
    out["layoutMetrics"][entry.name] = file.layout.*entry.field;
  }
  if (!file.trailing.empty()) {
    out["trailing"] = Hex(file.trailing);
  }
  return out;
}

// ---- the checked JSON reader: the first fault wins, later reads are skipped

class JsonReader {
 public:
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

  // True when value is an object whose keys are all among keys.
  bool Object(const Json& value, const std::string& where,
              const std::vector<std::string_view>& keys) {
    if (Failed()) {
      return false;
    }
    if (!value.is_object()) {
      return Fail(where, "Objekt erwartet");
    }
    for (const auto& item : value.items()) {
      if (std::find(keys.begin(), keys.end(), item.key()) == keys.end()) {
        return Fail(Join(where, item.key()), "unbekanntes Feld");
      }
    }
    return true;
  }

  template <typename T>
  void Number(const Json& object, const std::string& where, const char* key, T& out) {
    const Json* value = Find(object, key);
    if (value == nullptr) {
      return;
    }
    const auto low = static_cast<std::int64_t>(std::numeric_limits<T>::min());
    const auto high = static_cast<std::int64_t>(std::numeric_limits<T>::max());
    if (!value->is_number_integer() || value->get<std::int64_t>() < low ||
        value->get<std::int64_t>() > high) {
      Fail(Join(where, key),
           "ganze Zahl von " + std::to_string(low) + " bis " + std::to_string(high) + " erwartet");
      return;
    }
    out = static_cast<T>(value->get<std::int64_t>());
  }

  // A text of at most limit CP1252 bytes; stores UTF-8, or the CP1252 bytes when raw.
  void Text(const Json& object, const std::string& where, const char* key, std::string& out,
            bool raw = false, std::size_t limit = kMaxConfigString) {
    const Json* value = Find(object, key);
    if (value == nullptr || value->is_null()) {
      return;
    }
    if (!value->is_string()) {
      Fail(Join(where, key), "Zeichenkette erwartet");
      return;
    }
    const std::string cp1252 = Utf8ToCp1252(value->get<std::string>());
    if (cp1252.size() > limit) {
      Fail(Join(where, key), "länger als " + std::to_string(limit) + " Bytes");
      return;
    }
    out = raw ? cp1252 : value->get<std::string>();
  }

  void HexBytes(const Json& object, const std::string& where, const char* key,
                std::string& out, std::size_t size) {
    const Json* value = Find(object, key);
    if (value == nullptr) {
      return;
    }
    std::string bytes;
    if (!value->is_string() || !Unhex(value->get<std::string>(), bytes) ||
        (size > 0 && bytes.size() != size)) {
      Fail(Join(where, key), size > 0 ? "Hex-Zeichenkette mit " + std::to_string(size) +
                                            " Bytes erwartet"
                                      : "Hex-Zeichenkette erwartet");
      return;
    }
    out = bytes;
  }

  // The list under key, at most size long; nullptr when absent or faulty.
  const Json* List(const Json& object, const std::string& where, const char* key,
                   std::size_t size) {
    const Json* value = Find(object, key);
    return value == nullptr ? nullptr : ListValue(*value, Join(where, key), size);
  }

  const Json* ListValue(const Json& value, const std::string& where, std::size_t size) {
    if (Failed()) {
      return nullptr;
    }
    if (!value.is_array() || value.size() > size) {
      Fail(where, "Liste mit höchstens " + std::to_string(size) + " Einträgen erwartet");
      return nullptr;
    }
    return &value;
  }

  static std::string Join(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
  }

  static std::string Index(const std::string& where, std::size_t i) {
    return where + "[" + std::to_string(i) + "]";
  }

 private:
  const Json* Find(const Json& object, const char* key) const {
    if (Failed()) {
      return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
  }

  bool Fail(const std::string& where, const std::string& message) {
    if (!Failed()) {
      error_ = where.empty() ? "oberste Ebene: " + message : "Feld \"" + where + "\": " + message;
    }
    return false;
  }

  std::string error_;
};

// ---- build

// The raw form wins when both are there: the text is then only what a reader sees.
template <std::size_t N>
void BuildTerminated(JsonReader& in, const Json& object, const std::string& where,
                     const char* key, std::array<std::uint8_t, N>& array) {
  const std::string rawKey = std::string(key) + "Raw";
  std::string bytes;
  if (object.contains(rawKey)) {
    in.HexBytes(object, where, rawKey.c_str(), bytes, N);
  } else {
    bytes = std::string(AsBytes(array)).substr(0, AsBytes(array).find('\0'));
    in.Text(object, where, key, bytes, true, N - 1);
    bytes.resize(N, '\0');
  }
  if (!in.Failed()) {
    std::copy(bytes.begin(), bytes.end(), array.begin());
  }
}

void BuildActionButton(JsonReader& in, const Json& value, const std::string& where,
                       ActionButton& button) {
  if (!in.Object(value, where, {"caption", "actionCode", "commandTemplate", "promptTitle",
                                "andText", "testText", "extensions", "switches"})) {
    return;
  }
  in.Text(value, where, "caption", button.caption);
  in.Number(value, where, "actionCode", button.actionCode);
  in.Text(value, where, "commandTemplate", button.commandTemplate);
  in.Text(value, where, "promptTitle", button.promptTitle);
  in.Text(value, where, "andText", button.andText);
  in.Text(value, where, "testText", button.testText);
  in.Text(value, where, "extensions", button.extensions);
  const auto switches = value.find("switches");
  if (switches != value.end()) {
    const std::string at = JsonReader::Join(where, "switches");
    std::vector<std::string_view> names;
    for (const ActionSwitch& entry : kActionSwitches) {
      names.push_back(entry.name);
    }
    if (in.Object(*switches, at, names)) {
      for (const ActionSwitch& entry : kActionSwitches) {
        in.Number(*switches, at, entry.name, button.*entry.field);
      }
    }
  }
  DeriveBytePatterns(button);
}

void BuildBank(JsonReader& in, const Json& value, const std::string& where, BankSlot& slot) {
  if (value.is_null() || !in.Object(value, where, {"name", "pathButtons", "actionButtons"})) {
    return;
  }
  ButtonBank& bank = slot.bank.emplace();
  in.Text(value, where, "name", slot.name);
  if (const Json* list = in.List(value, where, "pathButtons", kPathButtons)) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string at = JsonReader::Index(JsonReader::Join(where, "pathButtons"), i);
      if (in.Object((*list)[i], at, {"caption", "directory"})) {
        in.Text((*list)[i], at, "caption", bank.pathButtons[i].caption);
        in.Text((*list)[i], at, "directory", bank.pathButtons[i].directory);
      }
    }
  }
  const Json* rows = in.List(value, where, "actionButtons", kActionRows);
  for (std::size_t r = 0; rows != nullptr && r < rows->size(); ++r) {
    const std::string at = JsonReader::Index(JsonReader::Join(where, "actionButtons"), r);
    const Json* row = in.ListValue((*rows)[r], at, kActionColumns);
    for (std::size_t c = 0; row != nullptr && c < row->size(); ++c) {
      BuildActionButton(in, (*row)[c], JsonReader::Index(at, c), bank.actionButtons[r][c]);
    }
  }
}

void BuildCopySet(JsonReader& in, const Json& object, const std::string& where,
                  const char* key, CopyParamSet& set) {
  const auto found = object.find(key);
  const std::string at = JsonReader::Join(where, key);
  if (found == object.end() ||
      !in.Object(*found, at, {"keepDate", "archiveKeep", "archiveClear", "askSame",
                              "skipSame", "newerOnly"})) {
    return;
  }
  in.Number(*found, at, "keepDate", set.keepDate);
  in.Number(*found, at, "archiveKeep", set.archiveKeep);
  in.Number(*found, at, "archiveClear", set.archiveClear);
  in.Number(*found, at, "askSame", set.askSame);
  in.Number(*found, at, "skipSame", set.skipSame);
  in.Number(*found, at, "newerOnly", set.newerOnly);
}

void BuildPane(JsonReader& in, const Json& value, const std::string& where, ConfigPane& pane) {
  if (!in.Object(value, where, {"path", "sortKeys", "filterOn", "filter", "displayOrder",
                                "displayOrderRaw"})) {
    return;
  }
  in.Text(value, where, "path", pane.path);
  in.Number(value, where, "filterOn", pane.filterOn);
  BuildTerminated(in, value, where, "displayOrder", pane.displayOrder);
  const auto keys = value.find("sortKeys");
  const std::string keysAt = JsonReader::Join(where, "sortKeys");
  if (keys != value.end() && in.Object(*keys, keysAt, {"dirsFirst", "filesFirst", "byName",
                                                        "byExt", "bySize", "byDate"})) {
    ConfigSortKeys& k = pane.sortKeys;
    in.Number(*keys, keysAt, "dirsFirst", k.dirsFirst);
    in.Number(*keys, keysAt, "filesFirst", k.filesFirst);
    in.Number(*keys, keysAt, "byName", k.byName);
    in.Number(*keys, keysAt, "byExt", k.byExt);
    in.Number(*keys, keysAt, "bySize", k.bySize);
    in.Number(*keys, keysAt, "byDate", k.byDate);
  }
  const auto filter = value.find("filter");
  const std::string filterAt = JsonReader::Join(where, "filter");
  if (filter != value.end() &&
      in.Object(*filter, filterAt, {"forFiles", "forDirs", "dateOn", "mustBeClear",
                                    "mustBeSet", "dateFrom", "dateTo", "pattern"})) {
    ConfigFilter& f = pane.filter;
    in.Number(*filter, filterAt, "forFiles", f.forFiles);
    in.Number(*filter, filterAt, "forDirs", f.forDirs);
    in.Number(*filter, filterAt, "dateOn", f.dateOn);
    in.Number(*filter, filterAt, "mustBeClear", f.mustBeClear);
    in.Number(*filter, filterAt, "mustBeSet", f.mustBeSet);
    in.Number(*filter, filterAt, "dateFrom", f.dateFrom);
    in.Number(*filter, filterAt, "dateTo", f.dateTo);
    in.Text(*filter, filterAt, "pattern", f.pattern);
  }
}

void BuildFont(JsonReader& in, const Json& value, const std::string& where, LogFont& font) {
  if (!in.Object(value, where, {"height", "width", "escapement", "orientation", "weight",
                                "italic", "underline", "strikeOut", "charSet", "outPrecision",
                                "clipPrecision", "quality", "pitchAndFamily", "faceName",
                                "faceNameRaw"})) {
    return;
  }
  in.Number(value, where, "height", font.height);
  in.Number(value, where, "width", font.width);
  in.Number(value, where, "escapement", font.escapement);
  in.Number(value, where, "orientation", font.orientation);
  in.Number(value, where, "weight", font.weight);
  in.Number(value, where, "italic", font.italic);
  in.Number(value, where, "underline", font.underline);
  in.Number(value, where, "strikeOut", font.strikeOut);
  in.Number(value, where, "charSet", font.charSet);
  in.Number(value, where, "outPrecision", font.outPrecision);
  in.Number(value, where, "clipPrecision", font.clipPrecision);
  in.Number(value, where, "quality", font.quality);
  in.Number(value, where, "pitchAndFamily", font.pitchAndFamily);
  BuildTerminated(in, value, where, "faceName", font.faceName);
}

void BuildConfig(JsonReader& in, const Json& root, ConfigFile& file) {
  if (!in.Object(root, "", {"version", "skipped", "banks", "currentBank", "activePane",
                            "copyParams", "panes", "fonts", "layoutMetrics", "trailing"})) {
    return;
  }
  in.Number(root, "", "version", file.version);
  if (const Json* skipped = in.List(root, "", "skipped", 2)) {
    for (std::size_t i = 0; i < skipped->size(); ++i) {
      const Json holder = {{"text", (*skipped)[i]}};
      in.Text(holder, JsonReader::Index("skipped", i), "text", file.skipped[i], true);
    }
  }
  if (const Json* banks = in.List(root, "", "banks", kBankSlots)) {
    for (std::size_t i = 0; i < banks->size(); ++i) {
      BuildBank(in, (*banks)[i], JsonReader::Index("banks", i), file.banks.slots[i]);
    }
  }
  in.Number(root, "", "currentBank", file.currentBank);
  in.Number(root, "", "activePane", file.activePane);
  const auto copy = root.find("copyParams");
  if (copy != root.end() && in.Object(*copy, "copyParams", {"copy", "move"})) {
    BuildCopySet(in, *copy, "copyParams", "copy", file.copyParams.sets[0]);
    BuildCopySet(in, *copy, "copyParams", "move", file.copyParams.sets[1]);
  }
  if (const Json* panes = in.List(root, "", "panes", kPanes)) {
    for (std::size_t i = 0; i < panes->size(); ++i) {
      BuildPane(in, (*panes)[i], JsonReader::Index("panes", i), file.panes[i]);
    }
  }
  if (const Json* fonts = in.List(root, "", "fonts", kFontSlots)) {
    for (std::size_t i = 0; i < fonts->size(); ++i) {
      BuildFont(in, (*fonts)[i], JsonReader::Index("fonts", i), file.fonts[i]);
    }
  }
  const auto layout = root.find("layoutMetrics");
  std::vector<std::string_view> names;
  for (const LayoutField& entry : kLayoutFields) {
    names.push_back(entry.name);
  }
  if (layout != root.end() && in.Object(*layout, "layoutMetrics", names)) {
    for (const LayoutField& entry : kLayoutFields) {
      in.Number(*layout, "layoutMetrics", entry.name, file.layout.*entry.field);
    }
  }
  in.HexBytes(root, "", "trailing", file.trailing, 0);
}

// ---- the two commands

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in;
  std::istream* stream = &std::cin;
  if (path != "-") {
    in.open(path, std::ios::binary);
    if (!in) {
      return false;
    }
    stream = &in;
  }
  bytes.assign(std::istreambuf_iterator<char>(*stream), {});
  return !stream->bad();
}

std::string WriteErrorText(int error) {
  switch (error) {
    case ENOENT: return "Verzeichnis nicht gefunden";
    case EACCES:
    case EPERM: return "Zugriff verweigert";
    case ENOSPC:
    case EDQUOT: return "Datenträger voll";
    case EROFS: return "Dateisystem ist schreibgeschützt";
    case EISDIR: return "ist ein Verzeichnis";
    default: return "Fehler-Nummer " + std::to_string(error);
  }
}

}  // namespace

int RunConfigDump(const Arguments& arguments) {
  if (arguments.size() != 1) {
    return Fail("Aufruf: fenrik-tool config-dump DATEI", 2);
  }
  HostConfigStorage storage(arguments[0]);
  const ConfigReadResult read = storage.Load();
  if (read.state.status != ConfigStatus::Accepted) {
    return Fail(arguments[0] + ": " + ConfigStartStateText(read.state));
  }
  std::cout << DumpConfig(read.file).dump(2) << '\n';
  return std::cout.good() ? 0 : Fail("Ausgabe fehlgeschlagen");
}

int RunConfigBuild(const Arguments& arguments) {
  if (arguments.size() != 2) {
    return Fail("Aufruf: fenrik-tool config-build JSON DATEI", 2);
  }
  std::string text;
  if (!ReadWholeFile(arguments[0], text)) {
    return Fail(arguments[0] + ": Datei kann nicht gelesen werden");
  }
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    return Fail(arguments[0] + ": kein gültiges JSON");
  }
  JsonReader in;
  ConfigFile file;
  BuildConfig(in, root, file);
  if (in.Failed()) {
    return Fail(arguments[0] + ": " + in.Error());
  }
  if (const ConfigRejection reason = CheckConfigFile(file); reason != ConfigRejection::None) {
    return Fail(arguments[0] + ": " + ConfigRejectionText(reason));
  }
  if (const int error = ReplaceFileAtomically(arguments[1], EncodeConfigFile(file))) {
    return Fail(arguments[1] + ": kann nicht geschrieben werden (" + WriteErrorText(error) + ")");
  }
  return 0;
}

}  // namespace fenrik::tool
