// Encoding "Fenrik.CFG": the mirror of config_reader.cpp, element for element.
#include <cstdint>
#include <utility>

#include "config/config_codec.h"
#include "util/text.h"

namespace fenrik {

namespace {

// Collects the encoded bytes in out_ in the order of the calls. The format has no tags or padding,
// so call order and widths alone decide what the reader finds.
class ByteWriter {
 public:
  void Unsigned(std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
      // Lowest byte first: 0x1234 with width 2 becomes 34 12.
      out_ += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
  }

  void Byte(std::uint8_t value) { Unsigned(value, 1); }
  // The cast keeps the bit pattern, so -2 is written as FE FF and Int16 in the reader returns -2
  // again.
  void Int16(std::int16_t value) { Unsigned(static_cast<std::uint16_t>(value), 2); }
  void Int32(std::int32_t value) { Unsigned(static_cast<std::uint32_t>(value), 4); }

  // CP1252 bytes; a string over the limit keeps its first 255 bytes so that the file stays
  // readable.
  void RawString(std::string_view bytes) {
    const std::string_view kept = bytes.substr(0, kMaxConfigString);
    // The size is taken after cutting, so it fits the signed 16-bit length. An empty string is
    // just two zero bytes, which the reader takes as absent.
    Int16(static_cast<std::int16_t>(kept.size()));
    out_.append(kept);
  }

  void Text(std::string_view utf8) { RawString(Utf8ToCp1252(utf8)); }

  // A cut path would name another directory, perhaps one that exists: a path over the limit
  // is written absent instead.
  void Path(std::string_view utf8) {
    const std::string cp1252 = Utf8ToCp1252(utf8);
    // Measured after the conversion because the limit counts CP1252 bytes: an "ä" takes two bytes
    // in UTF-8 but one here.
    RawString(cp1252.size() <= kMaxConfigString ? std::string_view(cp1252) : std::string_view());
  }

  void Raw(std::string_view bytes) { out_.append(bytes); }

  // Moves the buffer out, so it is meant as the last call on a writer.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// The byte patterns are left out; ReadActionButton derives them again from the texts.
void WriteActionButton(ByteWriter& out, const ActionButton& button) {
  out.Text(button.caption);
  out.Text(button.promptTitle);
  out.Text(button.andText);
  out.Text(button.testText);
  out.Text(button.commandTemplate);
  out.Text(button.extensions);
  out.Byte(button.actionCode);
  for (const ActionSwitch& entry : kActionSwitches) {
    out.Byte(button.*entry.field);
  }
}

void WriteBankSlot(ByteWriter& out, const BankSlot& slot) {
  // Without a bank only the 0 is written, so a name left in such a slot does not survive saving
  // and loading.
  out.Byte(slot.bank ? 1 : 0);
  if (!slot.bank) {
    return;
  }
  out.Text(slot.name);
  for (const PathButton& button : slot.bank->pathButtons) {
    out.Text(button.caption);
    out.Path(button.directory);
  }
  for (const auto& row : slot.bank->actionButtons) {
    for (const ActionButton& button : row) {
      WriteActionButton(out, button);
    }
  }
}

void WritePane(ByteWriter& out, const CopyParamSet& copy, const ConfigPane& pane) {
  // This order must stay that of ReadPane. Two swapped bytes would raise no fault but load as each
  // other's setting.
  for (std::uint8_t value : {copy.keepDate, copy.archiveKeep, copy.archiveClear, copy.askSame,
                             copy.skipSame, copy.newerOnly}) {
    out.Byte(value);
  }
  out.Path(pane.path);
  const ConfigSortKeys& keys = pane.sortKeys;
  for (std::uint8_t value :
       {keys.dirsFirst, keys.filesFirst, keys.byName, keys.byExt, keys.bySize, keys.byDate}) {
    out.Byte(value);
  }
  out.Byte(pane.filterOn);
  out.Byte(pane.filter.forFiles);
  out.Byte(pane.filter.forDirs);
  out.Byte(pane.filter.dateOn);
  out.Unsigned(pane.filter.mustBeClear, 2);
  out.Unsigned(pane.filter.mustBeSet, 2);
  out.Unsigned(pane.filter.dateFrom, 4);
  out.Unsigned(pane.filter.dateTo, 4);
  out.Text(pane.filter.pattern);
  for (std::uint8_t byte : pane.displayOrder) {
    out.Byte(byte);
  }
}

void WriteFont(ByteWriter& out, const LogFont& font) {
  for (std::int16_t value :
       {font.height, font.width, font.escapement, font.orientation, font.weight}) {
    out.Int16(value);
  }
  for (std::uint8_t value : {font.italic, font.underline, font.strikeOut, font.charSet,
                             font.outPrecision, font.clipPrecision, font.quality,
                             font.pitchAndFamily}) {
    out.Byte(value);
  }
  // Written in full, unused bytes included, since the reader takes the whole array without a
  // length.
  for (std::uint8_t byte : font.faceName) {
    out.Byte(byte);
  }
}

}  // namespace

// Does not check the record; ConfigStorage::Save runs CheckConfigFile first. A version of 2 or
// more would be written in this layout, while the decoder expects the fonts right after the
// version byte.
std::string EncodeConfigFile(const ConfigFile& file) {
  ByteWriter out;
  out.RawString("Fenrik");
  // Passed through without code page conversion, as the reader took them, so their bytes come back
  // unchanged.
  out.RawString(file.skipped[0]);
  out.RawString(file.skipped[1]);
  out.Byte(file.version);
  for (const BankSlot& slot : file.banks.slots) {
    WriteBankSlot(out, slot);
  }
  out.Byte(file.currentBank);
  out.Byte(file.activePane);
  for (int i = 0; i < kPanes; ++i) {
    WritePane(out, file.copyParams.sets[i], file.panes[i]);
  }
  for (const LogFont& font : file.fonts) {
    WriteFont(out, font);
  }
  for (const LayoutField& entry : kLayoutFields) {
    out.Int32(file.layout.*entry.field);
  }
  out.Raw(file.trailing);
  return out.Take();
}

}  // namespace fenrik
