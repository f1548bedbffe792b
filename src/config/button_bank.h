// The button configuration: up to eight banks of path and action buttons. Strings are UTF-8;
// an empty string stands for an absent one (the model never keeps an empty text), so readers
// treat both alike.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "config/byte_pattern.h"

namespace fenrik {

struct PathButton {
  std::string caption;
  std::string directory;

  bool operator==(const PathButton&) const = default;
};

// A switch is one byte: 0 off, any other value on. The byte is kept as it was read, so a
// file holding 2 keeps 2 until a dialog writes 1.
struct ActionButton {
  std::string caption;
  std::uint8_t actionCode = 0;
  std::string commandTemplate;
  std::string promptTitle;
  std::string andText;
  std::string testText;
  std::optional<BytePattern> andMask;    // parsed from andText; none while andText is absent
  std::optional<BytePattern> testBytes;  // parsed from testText; none while testText is absent
  std::string extensions;
  std::uint8_t passAllFiles = 0;
  std::uint8_t passOneFile = 0;
  std::uint8_t callRepeatedly = 0;
  std::uint8_t passDirs = 0;
  std::uint8_t passFiles = 0;
  std::uint8_t walkDirs = 0;
  std::uint8_t excludeSecondPath = 0;
  std::uint8_t inputOnce = 0;
  std::uint8_t inputPerFile = 0;
  std::uint8_t reloadList = 0;
  std::uint8_t reloadOtherList = 0;
  std::uint8_t abortOnEmptyInput = 0;
  std::uint8_t workDirIsFileDir = 0;
  std::uint8_t workDirIsProgramDir = 0;
  std::uint8_t waitForEnd = 0;

  bool operator==(const ActionButton&) const = default;
};

// The 15 switches in their file order, with the names fenrik-tool shows them by.
struct ActionSwitch {
  const char* name;
  std::uint8_t ActionButton::*field;
};
inline constexpr std::array<ActionSwitch, 15> kActionSwitches = {{
    {"PassAllFiles", &ActionButton::passAllFiles},
    {"PassOneFile", &ActionButton::passOneFile},
    {"CallRepeatedly", &ActionButton::callRepeatedly},
    {"PassDirs", &ActionButton::passDirs},
    {"PassFiles", &ActionButton::passFiles},
    {"WalkDirs", &ActionButton::walkDirs},
    {"ExcludeSecondPath", &ActionButton::excludeSecondPath},
    {"InputOnce", &ActionButton::inputOnce},
    {"InputPerFile", &ActionButton::inputPerFile},
    {"ReloadList", &ActionButton::reloadList},
    {"ReloadOtherList", &ActionButton::reloadOtherList},
    {"AbortOnEmptyInput", &ActionButton::abortOnEmptyInput},
    {"WorkDirIsFileDir", &ActionButton::workDirIsFileDir},
    {"WorkDirIsProgramDir", &ActionButton::workDirIsProgramDir},
    {"WaitForEnd", &ActionButton::waitForEnd},
}};

inline constexpr int kPathButtons = 10;
inline constexpr int kActionRows = 3;
inline constexpr int kActionColumns = 10;
inline constexpr int kBankSlots = 8;

// A new bank has every string, mask and array absent and every number and switch 0.
struct ButtonBank {
  std::array<PathButton, kPathButtons> pathButtons{};
  std::array<std::array<ActionButton, kActionColumns>, kActionRows> actionButtons{};

  bool operator==(const ButtonBank&) const = default;
};

struct BankSlot {
  std::optional<ButtonBank> bank;
  std::string name;  // belongs to the bank: the file holds no name for an empty slot

  bool operator==(const BankSlot&) const = default;
};

struct BankTable {
  std::array<BankSlot, kBankSlots> slots{};

  bool operator==(const BankTable&) const = default;
};

// Parses andText and testText into andMask and testBytes; an absent text gives no array.
void DeriveBytePatterns(ActionButton& button);

}  // namespace fenrik
