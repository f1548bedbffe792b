/*
 * Checks when a config storage may overwrite its bytes. Load judges what is there and Save goes by
 * that verdict, so a save is refused before the first load and over bytes that were not accepted.
 * The tests set the bytes, writable and failWrites fields of a MemoryConfigStorage directly and
 * compare the bytes afterwards with a fresh encoding.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "config/memory_config_storage.h"

namespace fenrik {
namespace {

ConfigFile OneBank(const std::string& name) {
  ConfigFile file;
  file.banks.slots[0].bank.emplace();
  file.banks.slots[0].name = name;
  return file;
}

TEST(ConfigStorage, SavesOnlyOverAcceptedOrMissingFiles) {
  const std::string good = EncodeConfigFile(OneBank("alt"));
  std::string newer = good;
  // The copy differs from the accepted bytes in byte 12 alone, so the NewerVersion expected in the
  // last row can come only from that byte.
  newer[12] = 2;
  struct Row {
    const char* name;
    std::optional<std::string> bytes;
    bool writable;
    ConfigStatus status;
    ConfigSaveResult save;
  };
  const Row rows[] = {
      {"missing file is created", std::nullopt, true, ConfigStatus::Missing,
       ConfigSaveResult::Saved},
      {"accepted file is replaced", good, true, ConfigStatus::Accepted, ConfigSaveResult::Saved},
      {"read-only file stays", good, false, ConfigStatus::Rejected, ConfigSaveResult::Refused},
      {"foreign file stays", std::string("#!/bin/sh\n"), true, ConfigStatus::Rejected,
       ConfigSaveResult::Refused},
      {"cut-off file stays", good.substr(0, 500), true, ConfigStatus::Rejected,
       ConfigSaveResult::Refused},
      {"newer format stays", newer, true, ConfigStatus::NewerVersion, ConfigSaveResult::Refused},
  };
  for (const Row& row : rows) {
    MemoryConfigStorage storage;
    storage.bytes = row.bytes;
    storage.writable = row.writable;
    EXPECT_EQ(storage.Load().state.status, row.status) << row.name;
    EXPECT_EQ(storage.Save(OneBank("neu")), row.save) << row.name;
    // A refused save has to leave the bytes exactly as they were, so those rows compare with their
    // own input.
    const auto expected =
        row.save == ConfigSaveResult::Saved ? EncodeConfigFile(OneBank("neu")) : row.bytes;
    EXPECT_EQ(storage.bytes, expected) << row.name;
  }
}

TEST(ConfigStorage, RefusesBeforeLoadAndForUnreadableRecords) {
  MemoryConfigStorage storage;
  EXPECT_EQ(storage.Save(OneBank("x")), ConfigSaveResult::Refused);  // not loaded yet
  EXPECT_FALSE(storage.bytes.has_value());

  storage.Load();
  ConfigFile emptyCurrent = OneBank("x");
  // OneBank fills slot 0 alone, so slot 5 is empty. The load found no file, which by itself would
  // permit a save; the refusal comes from the record.
  emptyCurrent.currentBank = 5;
  EXPECT_EQ(storage.Save(emptyCurrent), ConfigSaveResult::Refused);
  EXPECT_FALSE(storage.bytes.has_value());
}

TEST(ConfigStorage, FailedWriteKeepsTheFileAndAllowsALaterSave) {
  MemoryConfigStorage storage;
  storage.bytes = EncodeConfigFile(OneBank("alt"));
  storage.Load();
  storage.failWrites = true;
  EXPECT_EQ(storage.Save(OneBank("neu")), ConfigSaveResult::Failed);
  EXPECT_EQ(storage.bytes, EncodeConfigFile(OneBank("alt")));

  storage.failWrites = false;
  // There is no second Load in between: a failed write must not withdraw the permission the first
  // load gave.
  EXPECT_EQ(storage.Save(OneBank("neu")), ConfigSaveResult::Saved);
  EXPECT_EQ(storage.bytes, EncodeConfigFile(OneBank("neu")));
}

}  // namespace
}  // namespace fenrik
