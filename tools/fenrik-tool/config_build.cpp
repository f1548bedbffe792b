// config-build: "Fenrik.CFG" from its JSON form (config_json.h tells the form).
#include <cerrno>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "config/config_codec.h"
#include "config_json.h"
#include "json_reader.h"
#include "platform/host/config_storage.h"
#include "tool.h"
#include "util/text.h"

namespace fenrik::tool {

namespace {

using namespace config_json;

// The keys an object may hold: the names of the tables and the extra ones.
template <typename... Tables>
std::vector<std::string_view> KeysOf(std::initializer_list<std::string_view> extra,
                                     const Tables&... tables) {
  // The views point at string literals, here and in the tables, so the result may outlive the
  // arguments.
  std::vector<std::string_view> keys(extra);
  const auto add = [&keys](const auto& table) {
    for (const auto& entry : table) {
      keys.push_back(entry.name);
    }
  };
  (add(tables), ...);
  return keys;
}

// The type of the field sets the range: a std::uint8_t takes 0 to 255, so 256 is a fault and not
// wrapped to 0. An absent key leaves the field at its default.
template <typename Record, typename Table>
void BuildNumbers(JsonReader& in, const Json& object, const std::string& where, Record& record,
                  const Table& table) {
  for (const auto& entry : table) {
    in.Number(object, where, entry.name, record.*entry.field);
  }
}

// The raw form wins when both are there: the text is then only what a reader sees.
template <std::size_t N>
void BuildTerminated(JsonReader& in, const Json& object, const std::string& where,
                     const char* key, std::array<std::uint8_t, N>& array) {
  const std::string rawKey = std::string(key) + "Raw";
  std::string bytes;
  // The text under the plain key is not even read in this case, so a fault in it goes unreported.
  // The raw form must have exactly N bytes.
  if (object.contains(rawKey)) {
    in.HexBytes(object, where, rawKey.c_str(), bytes, N);
  } else {
    // Starts from the text already in the array, because Text leaves bytes alone when the key is
    // absent or null; the default then survives. The limit N - 1 keeps room for the closing zero.
    // With N = 8, "abc" becomes three characters and five zeros, while eight characters are
    // refused.
    bytes = std::string(AsBytes(array)).substr(0, AsBytes(array).find('\0'));
    in.Text(object, where, key, bytes, true, N - 1);
    bytes.resize(N, '\0');
  }
  // Without a fault bytes is exactly N long here, by the size check of HexBytes or by the resize,
  // so the copy fills the array and cannot run past it.
  if (!in.Failed()) {
    std::copy(bytes.begin(), bytes.end(), array.begin());
  }
}

void BuildActionButton(JsonReader& in, const Json& value, const std::string& where,
                       ActionButton& button) {
  if (!in.Object(value, where, KeysOf({"actionCode", "switches"}, kActionTexts))) {
    return;
  }
  in.Number(value, where, "actionCode", button.actionCode);
  for (const auto& entry : kActionTexts) {
    in.Text(value, where, entry.name, button.*entry.field);
  }
  const std::string at = JsonReader::Join(where, "switches");
  if (const Json* switches = in.Member(value, where, "switches", KeysOf({}, kActionSwitches))) {
    BuildNumbers(in, *switches, at, button, kActionSwitches);
  }
  // Comes after the texts and switches so that it works on the values from the JSON. It also runs
  // after a fault, but then RunConfigBuild drops the whole record.
  DeriveBytePatterns(button);
}

// A null leaves the slot as it is; DumpBank writes null for a slot without a bank, and the later
// banks keep their index that way.
void BuildBank(JsonReader& in, const Json& value, const std::string& where, BankSlot& slot) {
  if (value.is_null() || !in.Object(value, where, {"name", "pathButtons", "actionButtons"})) {
    return;
  }
  // Created only once the value has proved to be an object. Buttons that the lists below leave out
  // keep the defaults of this new bank.
  ButtonBank& bank = slot.bank.emplace();
  in.Text(value, where, "name", slot.name);
  // List refuses more than kPathButtons entries, which keeps i within bank.pathButtons. A shorter
  // list is fine.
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
  // A missing or faulty list gives a null rows and ends the loop at once. Rows and columns are
  // both capped by the reader, so r and c fit the button array. A fault is located like
  // "banks[0].actionButtons[2][5].caption".
  for (std::size_t r = 0; rows != nullptr && r < rows->size(); ++r) {
    const std::string at = JsonReader::Index(JsonReader::Join(where, "actionButtons"), r);
    const Json* row = in.ListValue((*rows)[r], at, kActionColumns);
    for (std::size_t c = 0; row != nullptr && c < row->size(); ++c) {
      BuildActionButton(in, (*row)[c], JsonReader::Index(at, c), bank.actionButtons[r][c]);
    }
  }
}

void BuildPane(JsonReader& in, const Json& value, const std::string& where, ConfigPane& pane) {
  if (!in.Object(value, where, {"path", "sortKeys", "filterOn", "filter", "displayOrder",
                                "displayOrderRaw"})) {
    return;
  }
  in.Text(value, where, "path", pane.path);
  in.Number(value, where, "filterOn", pane.filterOn);
  BuildTerminated(in, value, where, "displayOrder", pane.displayOrder);
  if (const Json* keys = in.Member(value, where, "sortKeys", KeysOf({}, kSortFields))) {
    BuildNumbers(in, *keys, JsonReader::Join(where, "sortKeys"), pane.sortKeys, kSortFields);
  }
  const std::string at = JsonReader::Join(where, "filter");
  // All three tables and the pattern share the one "filter" object, so their names must be allowed
  // together; a table left out here would have its keys refused as unknown. There are three tables
  // because each Field array holds members of one type.
  const auto filterKeys = KeysOf({"pattern"}, kFilterSwitches, kFilterMasks, kFilterDates);
  if (const Json* filter = in.Member(value, where, "filter", filterKeys)) {
    BuildNumbers(in, *filter, at, pane.filter, kFilterSwitches);
    BuildNumbers(in, *filter, at, pane.filter, kFilterMasks);
    BuildNumbers(in, *filter, at, pane.filter, kFilterDates);
    in.Text(*filter, at, "pattern", pane.filter.pattern);
  }
}

// The sizes are signed 16-bit numbers and may be negative, -32768 to 32767; the other table takes
// 0 to 255.
void BuildFont(JsonReader& in, const Json& value, const std::string& where, LogFont& font) {
  if (in.Object(value, where, KeysOf({"faceName", "faceNameRaw"}, kFontSizes, kFontBytes))) {
    BuildNumbers(in, value, where, font, kFontSizes);
    BuildNumbers(in, value, where, font, kFontBytes);
    BuildTerminated(in, value, where, "faceName", font.faceName);
  }
}

// Calls build(element, where, index) for each element of the list under key.
template <typename Build>
void BuildList(JsonReader& in, const Json& root, const char* key, std::size_t size,
               Build build) {
  // The cap on the length is what lets the callbacks index their fixed arrays with i unchecked.
  // Pass the size of the array that build fills.
  if (const Json* list = in.List(root, "", key, size)) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      build((*list)[i], JsonReader::Index(key, i), i);
    }
  }
}

void BuildConfig(JsonReader& in, const Json& root, ConfigFile& file) {
  if (!in.Object(root, "", {"version", "skipped", "banks", "currentBank", "activePane",
                            "copyParams", "panes", "fonts", "layoutMetrics", "trailing"})) {
    return;
  }
  in.Number(root, "", "version", file.version);
  in.Number(root, "", "currentBank", file.currentBank);
  in.Number(root, "", "activePane", file.activePane);
  // Read raw, since file.skipped holds CP1252 bytes and not UTF-8; DumpConfig converts them the
  // other way.
  BuildList(in, root, "skipped", 2, [&](const Json& text, const std::string& at, std::size_t i) {
    in.TextValue(text, at, file.skipped[i], true);
  });
  BuildList(in, root, "banks", kBankSlots,
            [&](const Json& bank, const std::string& at, std::size_t i) {
              BuildBank(in, bank, at, file.banks.slots[i]);
            });
  if (const Json* copy = in.Member(root, "", "copyParams", {"copy", "move"})) {
    // The order is the index into copyParams.sets: copy is 0 and move is 1, as DumpConfig writes
    // them.
    const char* names[] = {"copy", "move"};
    for (int i = 0; i < 2; ++i) {
      const std::string at = std::string("copyParams.") + names[i];
      if (const Json* set = in.Member(*copy, "copyParams", names[i], KeysOf({}, kCopyFields))) {
        BuildNumbers(in, *set, at, file.copyParams.sets[i], kCopyFields);
      }
    }
  }
  BuildList(in, root, "panes", kPanes,
            [&](const Json& pane, const std::string& at, std::size_t i) {
              BuildPane(in, pane, at, file.panes[i]);
            });
  BuildList(in, root, "fonts", kFontSlots,
            [&](const Json& font, const std::string& at, std::size_t i) {
              BuildFont(in, font, at, file.fonts[i]);
            });
  if (const Json* layout = in.Member(root, "", "layoutMetrics", KeysOf({}, kLayoutFields))) {
    BuildNumbers(in, *layout, "layoutMetrics", file.layout, kLayoutFields);
  }
  // Size 0 means any length.
  in.HexBytes(root, "", "trailing", file.trailing, 0);
}

// A path of "-" reads standard input. An empty file counts as read; the JSON parser then reports
// it.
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
  // A read error (a directory, say) comes out of the stream buffer as an exception.
  try {
    bytes.assign(std::istreambuf_iterator<char>(*stream), {});
  } catch (const std::ios_base::failure&) {
    return false;
  }
  return !stream->bad();
}

// Takes an errno value. One without a text of its own is shown as its number, so that no failure
// goes without a message.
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

// Reads, parses, builds and checks before the target is touched, so a fault in the JSON leaves an
// existing DATEI as it was.
int RunConfigBuild(const Call& call) {
  const Arguments& arguments = call.operands;
  if (arguments.size() != 2) {
    return Usage(FindSubcommand("config-build"),
                 arguments.size() < 2 ? "es fehlen JSON und DATEI" : "zu viele Argumente");
  }
  std::string text;
  if (!ReadWholeFile(arguments[0], text)) {
    return Fail(arguments[0] + ": Datei kann nicht gelesen werden");
  }
  Json root;
  try {
    // The handler for parse_error must stand first: it derives from Json::exception, and the
    // general handler would otherwise take it and lose the byte position.
    root = Json::parse(text);
  } catch (const Json::parse_error& error) {
    return Fail(arguments[0] + ": kein gültiges JSON (bei Byte " + std::to_string(error.byte) +
                ")");
  } catch (const Json::exception&) {  // a number too large even for a double
    return Fail(arguments[0] + ": kein gültiges JSON (Zahl außerhalb jedes Wertebereichs)");
  }
  JsonReader in;
  // Starts with the defaults, which every field missing from the JSON keeps.
  ConfigFile file;
  BuildConfig(in, root, file);
  // One check after the whole build is enough, because the reader keeps its first fault and skips
  // the reads after it.
  if (in.Failed()) {
    return Fail(arguments[0] + ": " + in.Error());
  }
  // The reader has judged each value by itself; this looks at the finished record.
  if (const ConfigRejection reason = CheckConfigFile(file); reason != ConfigRejection::None) {
    return Fail(arguments[0] + ": " + ConfigRejectionText(reason));
  }
  // The result is 0 on success, otherwise the error number for WriteErrorText.
  if (const int error = ReplaceFileAtomically(arguments[1], EncodeConfigFile(file))) {
    return Fail(arguments[1] + ": kann nicht geschrieben werden (" + WriteErrorText(error) + ")");
  }
  return 0;
}

}  // namespace fenrik::tool
