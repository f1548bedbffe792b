// The JSON form of "Fenrik.CFG" that config-dump writes and config-build reads.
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
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string_view>

#include "config/config_file.h"

namespace fenrik::tool::config_json {

using Json = nlohmann::ordered_json;

template <std::size_t N>
std::string_view AsBytes(const std::array<std::uint8_t, N>& array) {
  return {reinterpret_cast<const char*>(array.data()), N};
}

// One name per field, shared by dump and build.
template <typename Record, typename T>
struct Field {
  const char* name;
  T Record::*field;
};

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
constexpr Field<ConfigFilter, std::uint8_t> kFilterSwitches[] = {
    {"forFiles", &ConfigFilter::forFiles},
    {"forDirs", &ConfigFilter::forDirs},
    {"dateOn", &ConfigFilter::dateOn}};
constexpr Field<ConfigFilter, std::uint16_t> kFilterMasks[] = {
    {"mustBeClear", &ConfigFilter::mustBeClear}, {"mustBeSet", &ConfigFilter::mustBeSet}};
constexpr Field<ConfigFilter, std::uint32_t> kFilterDates[] = {
    {"dateFrom", &ConfigFilter::dateFrom}, {"dateTo", &ConfigFilter::dateTo}};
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

}  // namespace fenrik::tool::config_json
