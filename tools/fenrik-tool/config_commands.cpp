// config-dump and config-build: "Fenrik.CFG" as JSON and back.
//
// The JSON mirrors ConfigFile field by field. Texts are UTF-8; an empty text is an absent
// string. Bytes that are not text keep their value exactly: switches and codes are numbers
// 0 to 255, the two skipped strings are texts (every CP1252 byte has a character), a
// zero-terminated byte field (faceName, displayOrder) is its text up to the zero plus a
// "...Raw" hex string when bytes after the zero are not all zero, and whatever follows the
// layout values is "trailing" in hex. So config-build of a dump gives the original bytes.
// config-build takes missing fields as their defaults and refuses unknown ones, so that a
// typing error is reported rather than ignored; likewise a text with a character that the
// file's CP1252 cannot hold, which the file would store as '?'.
//
// Sections: byte helpers, field tables, dump, the checked JSON reader, build, the commands.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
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
    // The cast matters where char is signed: 0xE4 would otherwise be negative and index in front
    // of the digits. With it the byte gives "e4".
    text += kDigits[static_cast<std::uint8_t>(c) >> 4];
    text += kDigits[static_cast<std::uint8_t>(c) & 15];
  }
  return text;
}

// Inverse of Hex that also takes upper-case digits. An empty text is valid and gives no bytes. On
// a bad digit, bytes already holds the pairs before it, so a caller must not use it after false.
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
    // "e4" gives 14 * 16 + 4 = 228, the byte 0xE4.
    bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

// A view of all N bytes, including zeros and whatever follows them. It copies nothing and is valid
// only as long as the array.
template <std::size_t N>
std::string_view AsBytes(const std::array<std::uint8_t, N>& array) {
  return {reinterpret_cast<const char*>(array.data()), N};
}

// ---- field tables: one name per field, shared by dump and build

template <typename Record, typename T>
struct Field {
  // The JSON key. Dump writes it and build accepts it, so renaming one makes build refuse JSON
  // written under the old name.
  const char* name;
  // The member's type T also sets the range that JsonReader::Number accepts.
  T Record::*field;
};

// The JSON type keeps insertion order, so the order of entries here is the order of keys in a
// dump.
constexpr Field<ActionButton, std::string> kActionTexts[] = {
    {"caption", &ActionButton::caption},
    {"commandTemplate", &ActionButton::commandTemplate},
    {"promptTitle", &ActionButton::promptTitle},
    {"andText", &ActionButton::andText},
    {"testText", &ActionButton::testText},
    {"extensions", &ActionButton::extensions}};
constexpr Field<CopyParamSet, std::uint8_t> kCopyFields[] = {
    {"keepDate", &CopyParamSet::keepDate},         {"archiveKeep", &CopyParamSet::archiveKeep},
    {"archiveClear", &CopyParamSet::archiveClear}, {"askSame", &CopyParamSet::askSame},
    {"skipSame", &CopyParamSet::skipSame},         {"newerOnly", &CopyParamSet::newerOnly}};
constexpr Field<ConfigSortKeys, std::uint8_t> kSortFields[] = {
    {"dirsFirst", &ConfigSortKeys::dirsFirst}, {"filesFirst", &ConfigSortKeys::filesFirst},
    {"byName", &ConfigSortKeys::byName},       {"byExt", &ConfigSortKeys::byExt},
    {"bySize", &ConfigSortKeys::bySize},       {"byDate", &ConfigSortKeys::byDate}};
// The filter needs three tables because all entries of one table share a member type. In the JSON
// they sit together in one "filter" object.
constexpr Field<ConfigFilter, std::uint8_t> kFilterSwitches[] = {
    {"forFiles", &ConfigFilter::forFiles},
    {"forDirs", &ConfigFilter::forDirs},
    {"dateOn", &ConfigFilter::dateOn}};
constexpr Field<ConfigFilter, std::uint16_t> kFilterMasks[] = {
    {"mustBeClear", &ConfigFilter::mustBeClear}, {"mustBeSet", &ConfigFilter::mustBeSet}};
// Dates pass through as plain 32-bit numbers, not as readable dates, so that each value comes back
// exactly.
constexpr Field<ConfigFilter, std::uint32_t> kFilterDates[] = {
    {"dateFrom", &ConfigFilter::dateFrom}, {"dateTo", &ConfigFilter::dateTo}};
// These are signed, so a height of -12 is accepted; the range is -32768 to 32767.
constexpr Field<LogFont, std::int16_t> kFontSizes[] = {
    {"height", &LogFont::height},           {"width", &LogFont::width},
    {"escapement", &LogFont::escapement},   {"orientation", &LogFont::orientation},
    {"weight", &LogFont::weight}};
constexpr Field<LogFont, std::uint8_t> kFontBytes[] = {
    {"italic", &LogFont::italic},
    {"underline", &LogFont::underline},
    {"strikeOut", &LogFont::strikeOut},
    {"charSet", &LogFont::charSet},
    {"outPrecision", &LogFont::outPrecision},
    {"clipPrecision", &LogFont::clipPrecision},
    {"quality", &LogFont::quality},
    {"pitchAndFamily", &LogFont::pitchAndFamily}};

// out may be a fresh null value, as when out["switches"] is passed: the first assignment by key
// turns it into an object.
template <typename Record, typename Table>
void DumpFields(Json& out, const Record& record, const Table& table) {
  for (const auto& entry : table) {
    out[entry.name] = record.*entry.field;
  }
}

// The keys an object may hold: the names of the tables and the extra ones.
template <typename... Tables>
std::vector<std::string_view> KeysOf(std::initializer_list<std::string_view> extra,
                                     const Tables&... tables) {
  // Object and Member refuse every key that is not in this list. For the filter it is 1 + 3 + 2 +
  // 2 = 8 names: the pattern, the switches, the masks and the dates.
  std::vector<std::string_view> keys(extra);
  const auto add = [&keys](const auto& table) {
    for (const auto& entry : table) {
      keys.push_back(entry.name);
    }
  };
  (add(tables), ...);
  return keys;
}

// ---- dump

template <std::size_t N>
void DumpTerminated(Json& out, const char* key, const std::array<std::uint8_t, N>& array) {
  const std::string_view bytes = AsBytes(array);
  // Without a zero this is npos, and the substr below then takes all N bytes.
  const std::size_t end = bytes.find('\0');
  // Converted because Json::dump throws on a string that is not valid UTF-8.
  out[key] = Cp1252ToUtf8(bytes.substr(0, end));
  // The text alone is enough only if build can restore the array by padding with zeros. 41 42 00
  // 00 is just "AB", but 41 00 42 00 needs "A" plus the raw "41004200". An array with no zero at
  // all needs it too, as build allows a text of only N - 1 bytes.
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

// An empty slot becomes null instead of being left out, because build assigns banks by their
// position in the list.
Json DumpBank(const BankSlot& slot) {
  if (!slot.bank) {
    return nullptr;
  }
  Json out = {
      {"name", slot.name}, {"pathButtons", Json::array()}, {"actionButtons", Json::array()}};
  for (const PathButton& button : slot.bank->pathButtons) {
    // pathButtons is already an array, so the braces append one object with two keys.
    out["pathButtons"].push_back({{"caption", button.caption}, {"directory", button.directory}});
  }
  for (const auto& row : slot.bank->actionButtons) {
    // The reference is used only until the next row is appended, which may move the earlier rows
    // in memory.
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
  // ordered_json keeps its members in a vector, so adding a key to out may move them and leave
  // this reference dangling. The filter must be complete before displayOrder is added below.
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
  // Set 0 is copy and set 1 is move; BuildConfig relies on the same order.
  DumpFields(out["copyParams"]["copy"], file.copyParams.sets[0], kCopyFields);
  DumpFields(out["copyParams"]["move"], file.copyParams.sets[1], kCopyFields);
  // Two objects in braces make an array, since neither is a key and value pair.
  out["panes"] = {DumpPane(file.panes[0]), DumpPane(file.panes[1])};
  // As with the filter of a pane, this reference must not be used once another key is added to
  // out; layoutMetrics therefore follows the loop.
  Json& fonts = out["fonts"] = Json::array();
  for (const LogFont& font : file.fonts) {
    Json& jsonFont = fonts.emplace_back(Json::object());
    DumpFields(jsonFont, font, kFontSizes);
    DumpFields(jsonFont, font, kFontBytes);
    DumpTerminated(jsonFont, "faceName", font.faceName);
  }
  DumpFields(out["layoutMetrics"], file.layout, kLayoutFields);
  // Left out when empty, which build reads back as the empty default.
  if (!file.trailing.empty()) {
    out["trailing"] = Hex(file.trailing);
  }
  return out;
}

// ---- the checked JSON reader: the first fault wins, later reads are skipped

class JsonReader {
 public:
  // The error text doubles as the failure flag, which works because Fail never stores an empty
  // text.
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

  // True when value is an object whose keys are all among keys.
  bool Object(const Json& value, const std::string& where,
              const std::vector<std::string_view>& keys) {
    // Returning false without a new message makes callers skip their reads and keeps the first
    // fault.
    if (Failed()) {
      return false;
    }
    if (!value.is_object()) {
      return Fail(where, "Objekt erwartet");
    }
    // Checked before any field is read, so a misspelt key is reported as unknown instead of
    // silently leaving its default.
    for (const auto& item : value.items()) {
      if (std::find(keys.begin(), keys.end(), item.key()) == keys.end()) {
        return Fail(Join(where, item.key()), "unbekanntes Feld");
      }
    }
    return true;
  }

  template <typename T>
  void Number(const Json& object, const std::string& where, const char* key, T& out) {
    // Null means that the key is absent or that an earlier read failed; both leave out as it is. A
    // JSON null under the key is a fault here, unlike in Text.
    const Json* value = Find(object, key);
    if (value == nullptr) {
      return;
    }
    // Both limits are held as int64_t, so T must not exceed that range: for uint64_t, high would
    // turn into -1.
    const auto low = static_cast<std::int64_t>(std::numeric_limits<T>::min());
    const auto high = static_cast<std::int64_t>(std::numeric_limits<T>::max());
    // Read as signed, a number from 2^63 on would wrap around into the range.
    const bool fits =
        value->is_number_unsigned()
            ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(high)
            : value->is_number_integer() && value->get<std::int64_t>() >= low &&
                  value->get<std::int64_t>() <= high;
    // For a uint8_t, 256 fails against high and -1 against low. 1.0 fails too, since JSON parses
    // it as a floating-point number.
    if (!fits) {
      Fail(Join(where, key),
           "ganze Zahl von " + std::to_string(low) + " bis " + std::to_string(high) + " erwartet");
      return;
    }
    out = static_cast<T>(value->get<std::int64_t>());
  }

  // A text of at most limit CP1252 bytes; stores UTF-8, or the CP1252 bytes when raw.
  // Absent and null leave out as it is.
  void Text(const Json& object, const std::string& where, const char* key, std::string& out,
            bool raw = false, std::size_t limit = kMaxConfigString) {
    if (const Json* value = Find(object, key)) {
      TextValue(*value, Join(where, key), out, raw, limit);
    }
  }

  // Split from Text for values that have no key of their own, such as the elements of "skipped".
  void TextValue(const Json& value, const std::string& where, std::string& out, bool raw,
                 std::size_t limit = kMaxConfigString) {
    if (Failed() || value.is_null()) {
      return;
    }
    if (!value.is_string()) {
      Fail(where, "Zeichenkette erwartet");
      return;
    }
    // Converted even when UTF-8 is stored, because both the character check and the length limit
    // concern the CP1252 form.
    const std::string cp1252 = Utf8ToCp1252(value.get<std::string>());
    // The file would hold '?' in their place: not what the JSON says.
    if (Cp1252ToUtf8(cp1252) != value.get<std::string>()) {
      Fail(where, "enthält Zeichen, die es in CP1252 nicht gibt");
      return;
    }
    // Counts CP1252 bytes: "€" is one byte here but three in UTF-8.
    if (cp1252.size() > limit) {
      Fail(where, "länger als " + std::to_string(limit) + " Bytes");
      return;
    }
    out = raw ? cp1252 : value.get<std::string>();
  }

  // A size of 0 accepts any length; otherwise the decoded length must match exactly. Null is
  // refused, as it is not a string.
  void HexBytes(const Json& object, const std::string& where, const char* key,
                std::string& out, std::size_t size) {
    const Json* value = Find(object, key);
    if (value == nullptr) {
      return;
    }
    // Decoded into a local, since Unhex may leave a partial result; out changes only after all
    // checks have passed.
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

  // The object under key, checked by Object; nullptr when absent or faulty.
  const Json* Member(const Json& object, const std::string& where, const char* key,
                     const std::vector<std::string_view>& keys) {
    // A null result does not tell absent from faulty. Callers skip the part in both cases, and
    // only Failed tells them apart at the end.
    const Json* value = Find(object, key);
    return value != nullptr && Object(*value, Join(where, key), keys) ? value : nullptr;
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
    // Only too many entries are refused. Callers loop over the list's own size, so the cap keeps
    // their index within range and a short list leaves the rest at defaults.
    if (!value.is_array() || value.size() > size) {
      Fail(where, "Liste mit höchstens " + std::to_string(size) + " Einträgen erwartet");
      return nullptr;
    }
    return &value;
  }

  // Builds the path shown in messages: "panes[0]" and "path" give "panes[0].path", and an empty
  // where gives the key alone.
  static std::string Join(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
  }

  static std::string Index(const std::string& where, std::size_t i) {
    return where + "[" + std::to_string(i) + "]";
  }

 private:
  // The one place where keyed reads stop after a fault. The pointer leads into the parsed
  // document, which must outlive it unchanged.
  const Json* Find(const Json& object, const char* key) const {
    if (Failed()) {
      return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
  }

  // Keeps the first message and drops later ones. It returns false so that Object can return it
  // directly. Within the class it hides the Fail that the commands use for their exit code.
  bool Fail(const std::string& where, const std::string& message) {
    if (!Failed()) {
      error_ = where.empty() ? "oberste Ebene: " + message : "Feld \"" + where + "\": " + message;
    }
    return false;
  }

  std::string error_;
};

// ---- build

template <typename Record, typename Table>
void BuildNumbers(JsonReader& in, const Json& object, const std::string& where, Record& record,
                  const Table& table) {
  // An absent key leaves that member as it is, so a record can be given in part.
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
  // DumpTerminated writes both keys when it needs the raw one. To change such a field by hand,
  // edit the raw form or remove it.
  if (object.contains(rawKey)) {
    in.HexBytes(object, where, rawKey.c_str(), bytes, N);
  } else {
    // The current text is the starting value, as Text leaves it alone when the key is absent or
    // null.
    bytes = std::string(AsBytes(array)).substr(0, AsBytes(array).find('\0'));
    in.Text(object, where, key, bytes, true, N - 1);
    // Brings the text to exactly N bytes, so the copy below overwrites the whole array.
    bytes.resize(N, '\0');
  }
  if (!in.Failed()) {
    std::copy(bytes.begin(), bytes.end(), array.begin());
  }
}

void BuildActionButton(JsonReader& in, const Json& value, const std::string& where,
                       ActionButton& button) {
  // On a wrong type or an unknown key the button stays as it was, and the patterns are not
  // derived.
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
  // The patterns are computed from the button instead of being read from the JSON, so this must
  // follow the reads above.
  DeriveBytePatterns(button);
}

void BuildBank(JsonReader& in, const Json& value, const std::string& where, BankSlot& slot) {
  // The null test comes first because Object would report null as a fault, while here it stands
  // for an empty slot.
  if (value.is_null() || !in.Object(value, where, {"name", "pathButtons", "actionButtons"})) {
    return;
  }
  // An empty object gets this far and yields a bank with default contents.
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
  // After a fault in one button the loops still run on, but each further read returns at once, so
  // the message names the first faulty button.
  for (std::size_t r = 0; rows != nullptr && r < rows->size(); ++r) {
    const std::string at = JsonReader::Index(JsonReader::Join(where, "actionButtons"), r);
    // A row must be a list; null is not accepted as an empty one.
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
  // The only field of the pane with two possible keys, which is why displayOrderRaw is in the list
  // above.
  BuildTerminated(in, value, where, "displayOrder", pane.displayOrder);
  if (const Json* keys = in.Member(value, where, "sortKeys", KeysOf({}, kSortFields))) {
    BuildNumbers(in, *keys, JsonReader::Join(where, "sortKeys"), pane.sortKeys, kSortFields);
  }
  const std::string at = JsonReader::Join(where, "filter");
  // Must name the keys of all three tables read below; a table missing here would make its fields
  // unknown.
  const auto filterKeys = KeysOf({"pattern"}, kFilterSwitches, kFilterMasks, kFilterDates);
  if (const Json* filter = in.Member(value, where, "filter", filterKeys)) {
    BuildNumbers(in, *filter, at, pane.filter, kFilterSwitches);
    BuildNumbers(in, *filter, at, pane.filter, kFilterMasks);
    BuildNumbers(in, *filter, at, pane.filter, kFilterDates);
    in.Text(*filter, at, "pattern", pane.filter.pattern);
  }
}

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
  // Passes an empty where because these lists sit at the top level, so a path starts with the key
  // itself, as in "fonts[1]".
  if (const Json* list = in.List(root, "", key, size)) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      build((*list)[i], JsonReader::Index(key, i), i);
    }
  }
}

// Fills file over its defaults, in an order that matters only for which fault is reported first.
// There is no result: the caller must ask the reader before using file, which may be half filled.
void BuildConfig(JsonReader& in, const Json& root, ConfigFile& file) {
  if (!in.Object(root, "", {"version", "skipped", "banks", "currentBank", "activePane",
                            "copyParams", "panes", "fonts", "layoutMetrics", "trailing"})) {
    return;
  }
  in.Number(root, "", "version", file.version);
  in.Number(root, "", "currentBank", file.currentBank);
  in.Number(root, "", "activePane", file.activePane);
  // The size 2 matches the two skipped strings. They are stored as CP1252 bytes, the form
  // DumpConfig converts from.
  BuildList(in, root, "skipped", 2, [&](const Json& text, const std::string& at, std::size_t i) {
    in.TextValue(text, at, file.skipped[i], true);
  });
  BuildList(in, root, "banks", kBankSlots,
            [&](const Json& bank, const std::string& at, std::size_t i) {
              BuildBank(in, bank, at, file.banks.slots[i]);
            });
  if (const Json* copy = in.Member(root, "", "copyParams", {"copy", "move"})) {
    // names[i] and sets[i] must stay in step with DumpConfig, which writes set 0 as "copy" and set
    // 1 as "move".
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
  // Any length is accepted, and an empty string gives no trailing bytes.
  in.HexBytes(root, "", "trailing", file.trailing, 0);
}

// ---- the two commands

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in;
  std::istream* stream = &std::cin;
  // "-" stands for standard input, so JSON can be piped in; the file stream then stays unopened.
  if (path != "-") {
    // Binary mode passes the bytes on unchanged, which keeps the byte position in JSON errors true
    // to the file.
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
    // Covers every other code by number: 5 gives "Fehler-Nummer 5".
    default: return "Fehler-Nummer " + std::to_string(error);
  }
}

}  // namespace

// Loads through the storage class and prints only a file whose status is Accepted, so a rejected
// or absent file is reported instead of being dumped as defaults.
int RunConfigDump(const Arguments& arguments) {
  if (arguments.size() != 1) {
    return Fail("Aufruf: fenrik-tool config-dump DATEI", 2);
  }
  HostConfigStorage storage(arguments[0]);
  const ConfigReadResult read = storage.Load();
  if (read.state.status != ConfigStatus::Accepted) {
    return Fail(arguments[0] + ": " + ConfigStartStateText(read.state));
  }
  // Indented by two spaces; the output can be edited and given to config-build.
  std::cout << DumpConfig(read.file).dump(2) << '\n';
  return std::cout.good() ? 0 : Fail("Ausgabe fehlgeschlagen");
}

// The target is touched only by the last step, so a fault in the JSON or in the assembled file
// leaves an existing configuration as it was.
int RunConfigBuild(const Arguments& arguments) {
  if (arguments.size() != 2) {
    return Fail("Aufruf: fenrik-tool config-build JSON DATEI", 2);
  }
  std::string text;
  if (!ReadWholeFile(arguments[0], text)) {
    return Fail(arguments[0] + ": Datei kann nicht gelesen werden");
  }
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& error) {
    return Fail(arguments[0] + ": kein gültiges JSON (bei Byte " + std::to_string(error.byte) +
                ")");
  } catch (const Json::exception&) {  // a number too large even for a double
    return Fail(arguments[0] + ": kein gültiges JSON (Zahl außerhalb jedes Wertebereichs)");
  }
  JsonReader in;
  ConfigFile file;
  BuildConfig(in, root, file);
  // BuildConfig reports nothing itself; without this test a partly filled file would go on to be
  // written.
  if (in.Failed()) {
    return Fail(arguments[0] + ": " + in.Error());
  }
  // Applies to the whole file after the field checks and gives its own reason, as the reader knows
  // only single fields.
  if (const ConfigRejection reason = CheckConfigFile(file); reason != ConfigRejection::None) {
    return Fail(arguments[0] + ": " + ConfigRejectionText(reason));
  }
  // The result is an errno code, with zero for success, which ends the if without a message.
  if (const int error = ReplaceFileAtomically(arguments[1], EncodeConfigFile(file))) {
    return Fail(arguments[1] + ": kann nicht geschrieben werden (" + WriteErrorText(error) + ")");
  }
  return 0;
}

}  // namespace fenrik::tool
