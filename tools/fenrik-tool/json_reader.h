// The checked reader of config-build's JSON: each read names the field it takes, and the
// first fault wins as one German text; later reads are skipped.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_file.h"
#include "config_json.h"
#include "util/text.h"

namespace fenrik::tool::config_json {

inline bool Unhex(const std::string& text, std::string& bytes) {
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
    // Read as signed, a number from 2^63 on would wrap around into the range.
    const bool fits =
        value->is_number_unsigned()
            ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(high)
            : value->is_number_integer() && value->get<std::int64_t>() >= low &&
                  value->get<std::int64_t>() <= high;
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

  void TextValue(const Json& value, const std::string& where, std::string& out, bool raw,
                 std::size_t limit = kMaxConfigString) {
    if (Failed() || value.is_null()) {
      return;
    }
    if (!value.is_string()) {
      Fail(where, "Zeichenkette erwartet");
      return;
    }
    const std::string cp1252 = Utf8ToCp1252(value.get<std::string>());
    // The file would hold '?' in their place: not what the JSON says.
    if (Cp1252ToUtf8(cp1252) != value.get<std::string>()) {
      Fail(where, "enthält Zeichen, die es in CP1252 nicht gibt");
      return;
    }
    if (cp1252.size() > limit) {
      Fail(where, "länger als " + std::to_string(limit) + " Bytes");
      return;
    }
    out = raw ? cp1252 : value.get<std::string>();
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

  // The object under key, checked by Object; nullptr when absent or faulty.
  const Json* Member(const Json& object, const std::string& where, const char* key,
                     const std::vector<std::string_view>& keys) {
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

}  // namespace fenrik::tool::config_json
