// Packed DOS dates to host times without mktime: the same moments mktime gives, in a zone with
// summer time, across its changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/host/host_time.h"
#include "util/dos_date.h"

namespace fenrik {
namespace {

class ZoneTest : public ::testing::Test {
 protected:
  ZoneTest() {
    const char* old = std::getenv("TZ");
    if (old != nullptr) saved_ = old;
    hadZone_ = old != nullptr;
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
  }
  ~ZoneTest() override {
    if (hadZone_) {
      setenv("TZ", saved_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string saved_;
  bool hadZone_ = false;
};

TEST_F(ZoneTest, EveryHourOfTwoYearsMeansWhatMktimeMeans) {
  int compared = 0;
  for (int year : {2021, 2044}) {
    for (int day = 0; day < 366; ++day) {
      for (int hour = 0; hour < 24; ++hour) {
        struct tm fields = {};
        fields.tm_year = year - 1900;
        fields.tm_mday = 1 + day;
        fields.tm_hour = hour;
        fields.tm_min = 30;
        fields.tm_sec = 10;
        fields.tm_isdst = -1;
        struct tm normal = fields;
        const std::time_t expected = mktime(&normal);  // also normalizes day 32 of January
        if (normal.tm_hour != hour) continue;           // the hour summer time skips
        DosDateTime value{normal.tm_year + 1900, normal.tm_mon + 1, normal.tm_mday, hour, 30, 10};
        std::time_t seconds = 0;
        ASSERT_TRUE(HostTimeFromPacked(PackDosDateTime(value), seconds));
        struct tm back;
        localtime_r(&seconds, &back);
        EXPECT_EQ(back.tm_hour, hour) << year << " day " << day;
        EXPECT_EQ(back.tm_mday, normal.tm_mday) << year << " day " << day;
        // In the hour that comes twice, either reading is the typed time.
        if (seconds != expected) {
          EXPECT_EQ(std::labs(seconds - expected), 3600) << year << " day " << day;
        }
        EXPECT_EQ(PackedFromHostTime(seconds), PackDosDateTime(value));
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 17000);
}

// One date converted again and again, as a walk gives many files one: each time the moment
// it is in the zone now in force, however the zone changed in between.
TEST(HostTimeTest, OneDateAgainMeansItsMomentInTheZoneNowInForce) {
  const char* old = std::getenv("TZ");
  const std::string saved = old != nullptr ? old : "";
  const DosDateTime value{2027, 1, 3, 12, 30, 10};
  const std::uint32_t packed = PackDosDateTime(value);
  for (const char* zone : {"UTC", "Europe/Berlin", "Europe/Berlin", "America/New_York", "UTC"}) {
    SCOPED_TRACE(zone);
    setenv("TZ", zone, 1);
    tzset();
    struct tm fields = {};
    fields.tm_year = value.year - 1900;
    fields.tm_mon = value.month - 1;
    fields.tm_mday = value.day;
    fields.tm_hour = value.hour;
    fields.tm_min = value.minute;
    fields.tm_sec = value.second;
    fields.tm_isdst = -1;
    const std::time_t expected = mktime(&fields);
    for (int again = 0; again < 2; ++again) {
      std::time_t seconds = 0;
      ASSERT_TRUE(HostTimeFromPacked(packed, seconds));
      EXPECT_EQ(seconds, expected);
    }
  }
  if (old != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace fenrik
