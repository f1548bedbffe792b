// Decoding "Fenrik.CFG". The input cursor is sticky: after the first fault every read
// yields zeros and the fault (with its offset) is what the caller reports, so the element
// readers below stay straight-line code.
#include <cstdint>
#include <utility>

#include "config/config_codec.h"
#include "util/text.h"

namespace fenrik {

namespace {

// Reads a borrowed buffer front to back, so the caller's bytes must outlive the reader. position_
// never passes the end of the buffer, and reason_ doubles as the fault flag: anything but None
// stops further reading.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  bool Failed() const { return reason_ != ConfigRejection::None; }
  ConfigRejection Reason() const { return reason_; }
  std::size_t FaultOffset() const { return faultOffset_; }

  std::string_view Bytes(std::size_t count) {
    if (Failed()) {
      return {};
    }
    // The request is compared with what is left rather than adding count to position_, which could
    // wrap. With 10 bytes, position 8 and count 4, 4 > 2 is a fault at offset 8, and the position
    // stays there.
    if (count > bytes_.size() - position_) {
      Fail(ConfigRejection::EndsEarly);
      return {};
    }
    const std::string_view taken = bytes_.substr(position_, count);
    position_ += count;
    return taken;
  }

  // Little-endian unsigned value of width bytes; 0 after a fault.
  std::uint32_t Unsigned(std::size_t width) {
    const std::string_view raw = Bytes(width);
    std::uint32_t value = 0;
    // Runs from the last byte down, so the most significant byte enters first: 34 12 gives 0x12,
    // then 0x1234. The cast to an unsigned byte keeps values from 0x80 up from being sign-extended
    // over the higher bits. After a fault raw is empty and the loop does not run.
    for (std::size_t i = raw.size(); i-- > 0;) {
      value = (value << 8) | static_cast<std::uint8_t>(raw[i]);
    }
    return value;
  }

  std::uint8_t Byte() { return static_cast<std::uint8_t>(Unsigned(1)); }
  std::int16_t Int16() { return static_cast<std::int16_t>(Unsigned(2)); }
  std::int32_t Int32() { return static_cast<std::int32_t>(Unsigned(4)); }

  // The CP1252 bytes of a string; empty when absent.
  std::string RawString() {
    const std::size_t start = position_;
    const std::int16_t length = Int16();
    // Covers three cases: a real length of 0, a negative one (FF FF reads as -1), and the 0 that
    // Int16 yields after a fault. Negative values must leave here, because the cast to size_t
    // below would make them huge.
    if (length <= 0) {
      return {};
    }
    if (static_cast<std::size_t>(length) > kMaxConfigString) {
      if (!Failed()) {
        // Steps back over the length so that the fault points at the start of the string element:
        // one that begins at byte 40 is reported at 40, not 42.
        position_ = start;
        Fail(ConfigRejection::StringTooLong);
      }
      return {};
    }
    return std::string(Bytes(static_cast<std::size_t>(length)));
  }

  // The length limit applies to the stored CP1252 bytes; the UTF-8 result can be longer.
  std::string Text() { return Cp1252ToUtf8(RawString()); }

  std::string_view Rest() {
    return Failed() ? std::string_view() : Bytes(bytes_.size() - position_);
  }

  std::size_t Offset() const { return position_; }

  void Fail(ConfigRejection reason) { Fail(reason, position_); }

  // Only the first fault is kept, so callers may report a later one without checking. The explicit
  // offset is for faults that belong to a place already read past.
  void Fail(ConfigRejection reason, std::size_t offset) {
    if (!Failed()) {
      reason_ = reason;
      faultOffset_ = offset;
    }
  }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  ConfigRejection reason_ = ConfigRejection::None;
  std::size_t faultOffset_ = 0;
};

// A directory path; absent when it holds a NUL byte, which would end the path early for the
// disk, so that it names no directory at all (the text stays readable for the rest).
std::string PathText(ByteReader& in) {
  std::string path = in.Text();
  if (path.find('\0') != std::string::npos) {
    path.clear();
  }
  return path;
}

void ReadActionButton(ByteReader& in, ActionButton& button) {
  button.caption = in.Text();
  button.promptTitle = in.Text();
  button.andText = in.Text();
  button.testText = in.Text();
  button.commandTemplate = in.Text();
  button.extensions = in.Text();
  button.actionCode = in.Byte();
  // The order of kActionSwitches is the order of the bytes in the file. The writer walks the same
  // table, so reordering it changes the format.
  for (const ActionSwitch& entry : kActionSwitches) {
    button.*entry.field = in.Byte();
  }
  // The patterns are not stored in the file but computed from the texts, so this has to follow the
  // reads above.
  DeriveBytePatterns(button);
}

void ReadBankSlot(ByteReader& in, BankSlot& slot) {
  // An unused slot is this single zero byte, with neither name nor buttons after it. Any other
  // value means a bank follows. After a fault the byte reads as 0, so no further banks are
  // created.
  if (in.Byte() == 0) {
    return;
  }
  ButtonBank& bank = slot.bank.emplace();
  slot.name = in.Text();
  for (PathButton& button : bank.pathButtons) {
    button.caption = in.Text();
    button.directory = PathText(in);
  }
  for (auto& row : bank.actionButtons) {
    for (ActionButton& button : row) {
      ReadActionButton(in, button);
    }
  }
}

// The file keeps a pane's six copy switches in front of its path, although in memory they belong
// to a separate CopyParamSet. The caller must pass the set and the pane of the same index.
void ReadPane(ByteReader& in, CopyParamSet& copy, ConfigPane& pane) {
  copy.keepDate = in.Byte();
  copy.archiveKeep = in.Byte();
  copy.archiveClear = in.Byte();
  copy.askSame = in.Byte();
  copy.skipSame = in.Byte();
  copy.newerOnly = in.Byte();
  pane.path = PathText(in);
  ConfigSortKeys& keys = pane.sortKeys;
  for (std::uint8_t* key : {&keys.dirsFirst, &keys.filesFirst, &keys.byName, &keys.byExt,
                            &keys.bySize, &keys.byDate}) {
    *key = in.Byte();
  }
  pane.filterOn = in.Byte();
  pane.filter.forFiles = in.Byte();
  pane.filter.forDirs = in.Byte();
  pane.filter.dateOn = in.Byte();
  pane.filter.mustBeClear = static_cast<std::uint16_t>(in.Unsigned(2));
  pane.filter.mustBeSet = static_cast<std::uint16_t>(in.Unsigned(2));
  pane.filter.dateFrom = in.Unsigned(4);
  pane.filter.dateTo = in.Unsigned(4);
  pane.filter.pattern = in.Text();
  for (std::uint8_t& byte : pane.displayOrder) {
    byte = in.Byte();
  }
}

// A font has a fixed size in the file: five 16-bit values, eight single bytes, then the whole
// faceName array without a length. The order in the two lists is the file order.
void ReadFont(ByteReader& in, LogFont& font) {
  for (std::int16_t* field :
       {&font.height, &font.width, &font.escapement, &font.orientation, &font.weight}) {
    *field = in.Int16();
  }
  for (std::uint8_t* field : {&font.italic, &font.underline, &font.strikeOut, &font.charSet,
                              &font.outPrecision, &font.clipPrecision, &font.quality,
                              &font.pitchAndFamily}) {
    *field = in.Byte();
  }
  for (std::uint8_t& byte : font.faceName) {
    byte = in.Byte();
  }
}

void ReadFontsAndLayout(ByteReader& in, ConfigFile& file) {
  for (LogFont& font : file.fonts) {
    ReadFont(in, font);
  }
  for (const LayoutField& entry : kLayoutFields) {
    file.layout.*entry.field = in.Int32();
  }
}

// Any length but 6 is a foreign file, not an overlong string.
bool ReadIdentification(ByteReader& in) {
  const std::int16_t length = in.Int16();
  // The length is tested first, so the six bytes are taken only when they can be the name. If just
  // four of them remain, Bytes records EndsEarly and returns an empty view; the comparison then
  // fails too, but the Fail below no longer changes the reason.
  if (!in.Failed() && (length != 6 || in.Bytes(6) != "Fenrik")) {
    in.Fail(ConfigRejection::WrongIdentification, 0);  // unless the six bytes were cut off
  }
  return !in.Failed();
}

// A reader fault replaces whatever state was set before, NewerVersion included. The partly filled
// file stays in the result, so callers must look at the state before using it.
ConfigReadResult Finish(ConfigReadResult result, const ByteReader& in) {
  if (in.Failed()) {
    result.state = {ConfigStatus::Rejected, in.Reason(), in.FaultOffset()};
  }
  return result;
}

}  // namespace

ConfigReadResult DecodeConfigFile(std::string_view bytes) {
  ByteReader in(bytes);
  ConfigReadResult result;
  result.state = {ConfigStatus::Accepted, ConfigRejection::None, 0};
  ConfigFile& file = result.file;
  if (!ReadIdentification(in)) {
    return Finish(std::move(result), in);
  }
  file.skipped[0] = in.RawString();
  file.skipped[1] = in.RawString();
  file.version = in.Byte();
  // From version 2 on, the fonts and layout values are read directly after the version byte.
  // Banks, panes and trailing bytes are left at their defaults.
  if (!in.Failed() && file.version >= 2) {
    ReadFontsAndLayout(in, file);
    result.state.status = ConfigStatus::NewerVersion;
    return Finish(std::move(result), in);
  }
  for (BankSlot& slot : file.banks.slots) {
    ReadBankSlot(in, slot);
  }
  // CheckConfigFile knows no offsets, so the place of the two selection bytes is noted before they
  // are read. If currentBank is at byte 500, a bad bank is reported there and a bad activePane at
  // 501.
  const std::size_t selectionOffset = in.Offset();
  file.currentBank = in.Byte();
  file.activePane = in.Byte();
  for (int i = 0; i < kPanes; ++i) {
    ReadPane(in, file.copyParams.sets[i], file.panes[i]);
  }
  ReadFontsAndLayout(in, file);
  // Bytes after the last known element are kept as they are, and EncodeConfigFile appends them
  // again.
  file.trailing = std::string(in.Rest());
  if (!in.Failed()) {
    const ConfigRejection reason = CheckConfigFile(file);
    if (reason != ConfigRejection::None) {
      const bool paneFault = reason == ConfigRejection::ActivePaneInvalid;
      result.state = {ConfigStatus::Rejected, reason, selectionOffset + (paneFault ? 1 : 0)};
    }
  }
  return Finish(std::move(result), in);
}

// Used both after decoding and by ConfigStorage::Save before encoding. The decoder returns early
// for version 2 and above, so the version test matters only for records about to be written.
ConfigRejection CheckConfigFile(const ConfigFile& file) {
  if (file.version >= 2) {
    return ConfigRejection::UnsupportedVersion;
  }
  // Must come before the slot lookup below, which uses currentBank as an index: 7 is the last
  // valid value, 8 would be past the array.
  if (file.currentBank >= kBankSlots) {
    return ConfigRejection::CurrentBankOutOfRange;
  }
  if (!file.banks.slots[file.currentBank].bank) {
    return ConfigRejection::CurrentBankEmpty;
  }
  if (file.activePane > 1) {
    return ConfigRejection::ActivePaneInvalid;
  }
  return ConfigRejection::None;
}

}  // namespace fenrik
