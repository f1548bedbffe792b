// Printing through a scheduler of the test's own (support/private_cups.h): the default
// printer, raw jobs whose bytes reach the printer unchanged, and the temporary files.
#include "platform/host/cups_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/common_temp_dir.h"
#include "support/private_cups.h"

namespace fenrik {
namespace {

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which
// must be the test body.
#define SKIP_WITHOUT_SCHEDULER(cups) \
  if (!(cups).running()) GTEST_SKIP() << "cupsd cannot start here: " << (cups).reason()

std::vector<std::string> FilesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(ProfileDeviceTest, ReadsTheDeviceOfTheWindowsSection) {
  struct Row {
    const char* name;
    const char* text;
    const char* device;
  };
  // Blanks around the key, the section name and the whole value are dropped, while those inside
  // the value stay, as in "Laser , x ,LPT1:". An empty result stands both for an empty value and
  // for no valid line at all.
  const Row rows[] = {
      {"plain", "[windows]\nDevice=Laser,HPPCL,LPT1:\n", "Laser,HPPCL,LPT1:"},
      {"any case, blanks, CR LF", "[ Windows ]\r\n  device =  Laser , x ,LPT1: \r\n",
       "Laser , x ,LPT1:"},
      {"among other sections", "[Laufwerke]\nC=/\nDevice=wrong,x,y\n[windows]\nload=\n"
                               "Device=right,x,y\n[Laufwerksnamen]\nC=DATEN\n", "right,x,y"},
      {"the later line counts", "[windows]\nDevice=a,b,c\nDevice=d,e,f\n", "d,e,f"},
      {"empty value", "[windows]\nDevice=\n", ""},
      {"outside the section", "Device=a,b,c\n[other]\nDevice=a,b,c\n", ""},
      {"commented out", "[windows]\n;Device=a,b,c\n#Device=a,b,c\n", ""},
      {"no line end at the end", "[windows]\nDevice=a,b,c", "a,b,c"},
      {"a key that only begins so", "[windows]\nDevices=a,b,c\n", ""},
      {"unclosed section header", "[windows\nDevice=a,b,c\n", ""},
      {"a file that begins with a byte order mark", "\xEF\xBB\xBF[windows]\nDevice=a,b,c\n",
       "a,b,c"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ProfileDevice(row.text), row.device) << row.name;
  }
}

// The order of the members matters: the later ones are built from paths in temp, and destruction
// in reverse order keeps that directory until the others are gone.
class CupsPrinterTest : public ::testing::Test {
 protected:
  TempDir temp;
  PrivateCups cups{temp.path(), "Fenrik-Test"};
  // A directory apart from the scheduler's own files, so that whatever FilesIn finds here belongs
  // to a print job.
  std::string spool = temp.MakeDirectory("tmp");
  CupsPrinter printer{temp.Path("Fenrik.INI"), spool};
};

TEST_F(CupsPrinterTest, TheDefaultPrinterIsTheProfilesDeviceOrElseTheCupsDefault) {
  SKIP_WITHOUT_SCHEDULER(cups);
  // No profile has been written yet, so this answer can only come from CUPS; it is kept to compare
  // with the fallback at the end.
  const std::string cupsDefault = printer.DefaultPrinter();
  EXPECT_EQ(cupsDefault.substr(0, cupsDefault.find(',')), "Fenrik-Test") << cupsDefault;
  const std::string port = "," + cups.deviceUri();
  // std::min guards the subtraction: an answer shorter than the port would otherwise wrap around
  // and make substr throw. This way the comparison starts at 0 and simply fails.
  EXPECT_EQ(cupsDefault.substr(cupsDefault.size() - std::min(port.size(), cupsDefault.size())), port)
      << "name, driver and port: " << cupsDefault;

  temp.WriteFile("Fenrik.INI", "[Laufwerke]\nC=/\n[windows]\nDevice=Laser,HPPCL,LPT1:\n");
  EXPECT_EQ(printer.DefaultPrinter(), "Laser,HPPCL,LPT1:") << "read again at every ask";
  temp.WriteFile("Fenrik.INI", "[windows]\nDevice=\n");
  EXPECT_EQ(printer.DefaultPrinter(), cupsDefault) << "an empty value leaves it to CUPS";
}

TEST_F(CupsPrinterTest, AJobReachesThePrinterByteForByteUnderItsTitle) {
  SKIP_WITHOUT_SCHEDULER(cups);
  // Bytes a filter would change: NUL, CR LF, a form feed, bytes above 127, and more than one
  // write's worth.
  std::string data = std::string("Kopf\r\n\0\f\xFF\xFE\x1B" "E", 11);
  // As 7 and 256 share no factor, every run of 256 bytes added here holds each byte value once.
  for (int i = 0; data.size() < 300000; ++i) data += static_cast<char>(i * 7);
  {
    std::unique_ptr<PrintJob> job = printer.StartJob("Fenrik-Test", "LPT1:", "Fenrik [BRIEF.TXT]");
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(FilesIn(spool).size(), 1u) << "the temporary file exists from the start";
    EXPECT_EQ(FilesIn(spool)[0].rfind("FEN", 0), 0u);
    ASSERT_TRUE(job->Write(data.data(), 100000));
    // The two writes, 100000 bytes and then the rest, must arrive joined and in order as one job.
    ASSERT_TRUE(job->Write(data.data() + 100000, data.size() - 100000));
    ASSERT_TRUE(job->Submit()) << cups.LogTail();
  }
  EXPECT_TRUE(FilesIn(spool).empty()) << "the scheduler keeps its own copy";
  // Submit only hands the job over; the device receives it later, so the test has to wait before
  // it compares.
  const std::vector<std::string> prints = cups.WaitForPrints(1);
  ASSERT_EQ(prints.size(), 1u) << cups.LogTail();
  // EXPECT_TRUE instead of EXPECT_EQ keeps some 300000 binary bytes out of a failure message.
  EXPECT_TRUE(prints[0] == data) << "got " << prints[0].size() << " bytes of " << data.size();
  EXPECT_EQ(cups.JobTitles(), std::vector<std::string>{"Fenrik [BRIEF.TXT]"});
}

TEST_F(CupsPrinterTest, AJobForAQueueThatDoesNotExistIsRefusedAndLeavesNothing) {
  SKIP_WITHOUT_SCHEDULER(cups);
  {
    std::unique_ptr<PrintJob> job = printer.StartJob("Gibt-es-nicht", "", "Fenrik [A]");
    // StartJob doesn't ask whether the queue exists; the refusal comes from Submit.
    ASSERT_NE(job, nullptr);
    ASSERT_TRUE(job->Write("abc", 3));
    EXPECT_FALSE(job->Submit());
  }
  EXPECT_TRUE(FilesIn(spool).empty());
  EXPECT_TRUE(cups.JobTitles().empty());
}

TEST(CupsPrinterWithoutDefaultTest, NoDefaultDestinationAndNoProfileMeansNoPrinter) {
  TempDir temp;
  // Not the fixture above, since its scheduler is set up with a default queue.
  PrivateCups cups(temp.path(), "Fenrik-Test", PrivateCups::Default::None);
  SKIP_WITHOUT_SCHEDULER(cups);
  CupsPrinter printer(temp.Path("Fenrik.INI"), temp.path());
  EXPECT_EQ(printer.DefaultPrinter(), "");
}

// A scheduler that refuses connections, and one that takes them and never answers (a hung
// server): neither job is taken, no default printer is found, and the printer gives up within
// its patience instead of waiting on (without one libcups waits a minute per answer, several
// times). The bound below only tells a hang from giving up; it measures no speed.
TEST(CupsPrinterUnreachableTest, AnUnreachableSchedulerTakesNoJobAndIsGivenUpOn) {
  for (const auto kind : {UnreachableCups::Kind::Refusing, UnreachableCups::Kind::Silent}) {
    const bool silent = kind == UnreachableCups::Kind::Silent;
    SCOPED_TRACE(silent ? "silent" : "refusing");
    UnreachableCups down(kind);
    TempDir temp;
    // One second to connect and one per answer keep the silent case short.
    CupsPrinter printer("", temp.path(), {.connectMilliseconds = 1000, .answerSeconds = 1.0});
    // The time covers both the default printer query and the job, as each of them has to give up
    // by itself.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(printer.DefaultPrinter(), "");
    {
      std::unique_ptr<PrintJob> job = printer.StartJob("Laser", "LPT1:", "Fenrik [A]");
      ASSERT_NE(job, nullptr);
      ASSERT_TRUE(job->Write("abc", 3));
      EXPECT_FALSE(job->Submit());
    }
    // Thirty seconds leave ample room for several one-second limits, yet stay below a single
    // one-minute wait of libcups.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_TRUE(FilesIn(temp.path()).empty());
  }
}

TEST(CupsPrinterTempTest, AJobCannotStartWhereNoTemporaryFileCanBeMade) {
  TempDir temp;
  CupsPrinter printer("", temp.Path("missing"));
  // Here the failure shows as a null job at the start, because the temporary file is made by
  // StartJob and not by the first Write.
  EXPECT_EQ(printer.StartJob("x", "", "t"), nullptr);
}

}  // namespace
}  // namespace fenrik
