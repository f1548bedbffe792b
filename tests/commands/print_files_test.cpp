// "Drucke": every marked file as one raw job under "Fenrik [NAME]", first against a printer
// that records, then through CUPS to a scheduler of the test's own whose printer catches the
// bytes.
#include "commands/print_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "platform/host/cups_printer.h"
#include "platform/printer.h"
#include "support/private_cups.h"

namespace fenrik {
namespace {

// Runs this action on marked files and follows each one from the pane to its print job. Most tests
// put a RecordingPrinter into the context's services and look at the jobs it kept; the CUPS tests
// put a CupsPrinter there and compare what the scheduler's printer received. In both, a file that
// was handed over loses its mark, while one that fails keeps it and ends the walk, so the marks
// show how far printing came. The service must be set before the action runs.
constexpr std::uint8_t kPrint = 44;

// Keeps every job it is given; a job's temporary file is the open entry in `live`.
class RecordingPrinter final : public PrinterService {
 public:
  // A job is listed as soon as it is started. One that was dropped or refused stays in the list
  // with submitted false, so tests can tell an attempt from a print.
  struct Job {
    std::string printer;
    std::string port;
    std::string title;
    std::string data;
    bool submitted = false;
  };

  std::string DefaultPrinter() override { return device; }

  std::unique_ptr<PrintJob> StartJob(std::string_view printerName, std::string_view port,
                                     std::string_view title) override {
    // Comes before the job is listed, so a missing temporary file leaves no trace in jobs.
    if (noTemporaryFile) return nullptr;
    jobs.push_back({std::string(printerName), std::string(port), std::string(title), "", false});
    // The job gets its index and not a reference to its entry, because jobs may move its entries
    // when it grows.
    return std::make_unique<Recorded>(*this, jobs.size() - 1);
  }

  std::string device = "Laser,HPPCL,LPT1:";
  bool noTemporaryFile = false;
  // Makes Submit fail after the data has been written, as a spooler would that turns down a
  // finished job.
  bool refuse = false;
  std::vector<Job> jobs;
  int live = 0;  // jobs whose temporary file still exists

 private:
  // Stands for the temporary file: the constructor counts it in and the destructor out, so live
  // returns to 0 only if the command destroys each job, on its failure paths too. The printer must
  // outlive its jobs.
  class Recorded final : public PrintJob {
   public:
    Recorded(RecordingPrinter& printer, std::size_t index) : printer_(printer), index_(index) {
      ++printer_.live;
    }
    ~Recorded() override { --printer_.live; }
    bool Write(const void* data, std::size_t size) override {
      // Appends, since a file may arrive in several pieces.
      printer_.jobs[index_].data.append(static_cast<const char*>(data), size);
      return true;
    }
    bool Submit() override {
      if (printer_.refuse) return false;
      printer_.jobs[index_].submitted = true;
      return true;
    }

   private:
    RecordingPrinter& printer_;
    std::size_t index_;
  };
};

class PrintTest : public CommandFixture {
 protected:
  // The context keeps the address of the member, so a test may assign a fresh RecordingPrinter to
  // printer_ without setting the service again.
  PrintTest() { context_->services.printer = &printer_; }

  // Marks names in pane 0 and prints; returns the names in list order.
  std::vector<std::string> Print(const std::vector<std::string>& names) {
    Load(0, "C:\\TEXTE");
    MarkNames(0, names);
    std::vector<std::string> order;
    // The walk follows the pane's list, whatever order the caller names the files in. The tests
    // compare jobs with this order.
    for (const std::string& name : Names(0)) {
      if (std::find(names.begin(), names.end(), name) != names.end()) order.push_back(name);
    }
    RunAction(kPrint);
    return order;
  }

  RecordingPrinter printer_;
};

TEST_F(PrintTest, EachMarkedFileIsOneJobInListOrderAndEndsUnmarked) {
  // The length is given because the text begins with a zero byte, which would otherwise end it at
  // once. The literal is split since the E of "Ende" would be read as a further hex digit of \xFF.
  // Zero, line end and the old DOS end-of-file mark \x1A must all reach the printer unchanged.
  const std::string binary("\0\r\n\x1A\xFF" "Ende", 9);
  tree_.File("TEXTE/BRIEF.TXT", "Sehr geehrte Damen und Herren,\r\n")
      .File("TEXTE/bild.bin", binary)
      .File("TEXTE/leer")
      .File("TEXTE/nicht markiert", "x");
  const std::vector<std::string> order = Print({"BRIEF.TXT", "bild.bin", "leer"});
  ASSERT_EQ(printer_.jobs.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const RecordingPrinter::Job& job = printer_.jobs[i];
    EXPECT_EQ(job.title, "Fenrik [" + order[i] + "]");
    EXPECT_EQ(job.printer, "Laser") << "the name before the first comma";
    EXPECT_EQ(job.port, "LPT1:") << "the port after the last comma";
    // Compared with the bytes on the host, so any conversion of text on the way would show.
    EXPECT_EQ(job.data, temp_.ReadFile("TEXTE/" + order[i])) << order[i];
    EXPECT_TRUE(job.submitted);
  }
  EXPECT_TRUE(MarkedNames(0).empty());
  EXPECT_EQ(printer_.live, 0) << "every temporary file is gone";
  EXPECT_TRUE(windows_.messageBoxes().empty());
}

TEST_F(PrintTest, BlanksAroundTheNameInTheDescriptionAreNoPartOfIt) {
  tree_.File("TEXTE/a", "a");
  printer_.device = " Laser , HPPCL, LPT1:";
  Print({"a"});
  ASSERT_EQ(printer_.jobs.size(), 1u);
  EXPECT_EQ(printer_.jobs[0].printer, "Laser");
}

TEST_F(PrintTest, DirectoriesAreNeitherPrintedNorEntered) {
  tree_.File("TEXTE/a", "a").File("TEXTE/ordner/innen", "i");
  Print({"a", "ordner"});
  ASSERT_EQ(printer_.jobs.size(), 1u);
  EXPECT_EQ(printer_.jobs[0].title, "Fenrik [a]");
  // The skipped directory keeps its mark, while the file beside it was printed and lost its own.
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"ordner"});

  // With only a directory marked there is nothing to print, and the user is told so.
  Print({"ordner"});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Keine relevanten Einträge markiert!"});
}

TEST_F(PrintTest, TheTitleShowsTheNameAsTheUserReadsItAndAsASpoolerKeepsIt) {
  // A file name on Linux may have at most 255 bytes, so the rows use just the first 255 of these.
  const std::string longName(300, 'n');
  // 246 bytes fit beside "Fenrik []": the cut falls inside the ä.
  const std::string wideName = std::string(245, 'w') + "\xC3\xA4\xC3\xB6";
  // hostName is the name on disk and dosName the one to mark in the pane. They differ where the
  // host name has a character DOS forbids: the pane holds ':' as U+F03A and '?' as U+F03F, and the
  // title must turn them back.
  struct Row {
    const char* name;
    std::string hostName;
    std::string dosName;  // as the pane holds it
    std::string title;
  };
  // "Fenrik []" takes 9 bytes, which with 246 of the name makes 255. In the last row byte 246 is
  // the first half of the ä, so the whole character goes and the name ends after 245.
  const Row rows[] = {
      {"a host character as itself", "a:b?c", "a\xEF\x80\xBA" "b\xEF\x80\xBF" "c",
       "Fenrik [a:b?c]"},
      {"a newline escaped", "neue\nZeile", "neue\nZeile", "Fenrik [neue\\nZeile]"},
      {"a byte that is no UTF-8 as '?'", "bad\xFF" "name", "bad\xFF" "name", "Fenrik [bad?name]"},
      {"a long name cut to what a spooler keeps", longName.substr(0, 255), longName.substr(0, 255),
       "Fenrik [" + longName.substr(0, 246) + "]"},
      {"and cut where a character ends", wideName, wideName,
       "Fenrik [" + wideName.substr(0, 245) + "]"},
  };
  for (const Row& row : rows) {
    // Removes the file of the row before, so that the pane lists just the one of this row.
    std::filesystem::remove_all(temp_.Path("TEXTE"));
    tree_.File("TEXTE/" + row.hostName, "x");
    printer_.jobs.clear();
    Print({row.dosName});
    ASSERT_EQ(printer_.jobs.size(), 1u) << row.name;
    EXPECT_EQ(printer_.jobs[0].title, row.title) << row.name;
    EXPECT_LE(printer_.jobs[0].title.size(), kMaxJobTitle) << row.name;
  }
}

TEST_F(PrintTest, WhatStopsTheWalkLeavesTheFileMarked) {
  struct Row {
    const char* name;
    std::string device;
    bool noService = false;
    bool noTemporaryFile = false;
    bool refuse = false;
    // "{}" stands for the name of the first file in list order, which is known only once the pane
    // is loaded.
    const char* message;  // "" when the stop is silent
  };
  // A description needs a name, a middle part and a port: "Laser,LPT1:" lacks one of the three,
  // and a name of blanks counts as none. These rows give the same message as having no printing
  // service at all.
  const Row rows[] = {
      {"no default printer", "", false, false, false, "Kein Standarddrucker eingerichtet."},
      {"no printing service", "Laser,HPPCL,LPT1:", true, false, false,
       "Kein Standarddrucker eingerichtet."},
      {"a description without a port", "Laser,LPT1:", false, false, false,
       "Kein Standarddrucker eingerichtet."},
      {"a bare name", "Laser", false, false, false, "Kein Standarddrucker eingerichtet."},
      {"no name", " ,HPPCL,LPT1:", false, false, false, "Kein Standarddrucker eingerichtet."},
      {"no temporary file", "Laser,HPPCL,LPT1:", false, true, false, ""},
      {"the spooler refuses", "Laser,HPPCL,LPT1:", false, false, true,
       "Der Drucker Laser hat den Auftrag für {} nicht angenommen."},
  };
  tree_.File("TEXTE/eins", "1").File("TEXTE/zwei", "2");
  for (const Row& row : rows) {
    // Clears the jobs and flags of the row before.
    printer_ = RecordingPrinter();
    printer_.device = row.device;
    printer_.noTemporaryFile = row.noTemporaryFile;
    printer_.refuse = row.refuse;
    context_->services.printer = row.noService ? nullptr : &printer_;
    // The boxes of all rows pile up in the same list, so each row counts from here.
    const std::size_t boxes = windows_.messageBoxes().size();
    const std::vector<std::string> order = Print({"eins", "zwei"});
    EXPECT_EQ(MarkedNames(0).size(), 2u) << row.name << ": the first stays marked, the walk stops";
    for (const RecordingPrinter::Job& job : printer_.jobs) {
      EXPECT_FALSE(job.submitted) << row.name;
    }
    // One job for the refusing spooler, none where no job could be started. A second would mean
    // that the walk went on to the next file.
    EXPECT_LE(printer_.jobs.size(), 1u) << row.name;
    EXPECT_EQ(printer_.live, 0) << row.name;
    std::string message = row.message;
    if (const std::size_t at = message.find("{}"); at != std::string::npos) {
      message.replace(at, 2, order[0]);
    }
    if (message.empty()) {
      EXPECT_EQ(windows_.messageBoxes().size(), boxes) << row.name;
    } else {
      ASSERT_EQ(windows_.messageBoxes().size(), boxes + 1) << row.name;
      EXPECT_EQ(windows_.messageBoxes().back().text, message) << row.name;
      EXPECT_EQ(windows_.messageBoxes().back().caption, "Fenrik Fehlermeldung") << row.name;
      EXPECT_EQ(windows_.messageBoxes().back().icon, MessageIcon::Stop) << row.name;
    }
  }
}

TEST_F(PrintTest, AFileThatCannotBeReadStopsTheWalkAfterThoseBeforeIt) {
  tree_.File("TEXTE/a", "a").Fifo("TEXTE/b").File("TEXTE/c", "c");
  Load(0, "C:\\TEXTE");
  // List order decides: print the FIFO second.
  std::vector<std::string> order = Names(0);
  // Leaves the two regular files, so order[0] and order[1] are a and c in whichever order the pane
  // lists them.
  std::erase(order, std::string("b"));
  MarkNames(0, {order[0], "b", order[1]});
  std::vector<std::string> marked = MarkedNames(0);
  // The expectation is split wherever the FIFO stands in the list, so the test holds for any sort
  // order.
  const auto fifo = std::find(marked.begin(), marked.end(), std::string("b"));
  ASSERT_NE(fifo, marked.end());
  RunAction(kPrint);
  // Everything before the FIFO in list order was printed and unmarked; it and what follows
  // stay marked, without a word (the file system refused to open it).
  const std::vector<std::string> before(marked.begin(), fifo);
  const std::vector<std::string> after(fifo, marked.end());
  EXPECT_EQ(MarkedNames(0), after);
  std::size_t submitted = 0;
  // Counts submitted jobs only, so a job begun for the FIFO and dropped would not matter.
  for (const RecordingPrinter::Job& job : printer_.jobs) submitted += job.submitted ? 1 : 0;
  EXPECT_EQ(submitted, before.size());
  EXPECT_EQ(printer_.live, 0);
  EXPECT_TRUE(windows_.messageBoxes().empty());
}

// The real chain: libcups, a scheduler and a printer on a loopback socket.
template <PrivateCups::Default kDefault>
class CupsFixture : public CommandFixture {
 protected:
  CupsFixture() { context_->services.printer = &printer_; }

  // The order of these members matters. The scheduler and the spool directory live below
  // spoolRoot_, and the printer takes the path in spool_. Destruction runs backwards, so the
  // scheduler is gone before its directory is removed.
  TempDir spoolRoot_;
  PrivateCups cups_{spoolRoot_.path(), "Fenrik-Test", kDefault};
  std::string spool_ = spoolRoot_.MakeDirectory("tmp");
  CupsPrinter printer_{"", spool_};
};
using CupsPrintTest = CupsFixture<PrivateCups::Default::Queue>;
using CupsWithoutDefaultTest = CupsFixture<PrivateCups::Default::None>;

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; inside a
// helper the test itself would go on.
#define SKIP_WITHOUT_SCHEDULER(cups) \
  if (!(cups).running()) GTEST_SKIP() << "cupsd cannot start here: " << (cups).reason()

TEST_F(CupsPrintTest, ThreeMarkedFilesGiveThreeJobsWithTheirBytes) {
  SKIP_WITHOUT_SCHEDULER(cups_);
  std::string big;
  // 13 shares no factor with 256, so the pattern runs through all byte values before it repeats.
  for (int i = 0; big.size() < 200000; ++i) big += static_cast<char>(i * 13);
  tree_.File("TEXTE/BRIEF.TXT", "Brief\r\n\f").File("TEXTE/gross.bin", big).File("TEXTE/z", "\x1B" "E");
  Load(0, "C:\\TEXTE");
  MarkNames(0, {"BRIEF.TXT", "gross.bin", "z"});
  // TEXTE holds nothing but the three marked files, so the list is also the order of printing.
  const std::vector<std::string> order = Names(0);
  RunAction(kPrint);
  EXPECT_TRUE(windows_.messageBoxes().empty()) << windows_.messageBoxes()[0].text;
  EXPECT_TRUE(MarkedNames(0).empty());
  // The scheduler prints on its own time after the action has returned, so the test has to wait
  // for the output.
  const std::vector<std::string> prints = cups_.WaitForPrints(3);
  ASSERT_EQ(prints.size(), 3u) << cups_.LogTail();
  std::vector<std::string> titles;
  for (std::size_t i = 0; i < 3; ++i) {
    titles.push_back("Fenrik [" + order[i] + "]");
    // EXPECT_EQ would pour 200000 bytes into the message of a failure; this one gives the size
    // only.
    EXPECT_TRUE(prints[i] == temp_.ReadFile("TEXTE/" + order[i]))
        << order[i] << ": " << prints[i].size() << " bytes arrived";
  }
  EXPECT_EQ(cups_.JobTitles(), titles);
  EXPECT_TRUE(std::filesystem::is_empty(spool_)) << "the temporary copies are gone";
}

TEST_F(CupsPrintTest, AnEmptyFileAndNamesASpoolerWouldNotTakeAsTitlesArePrinted) {
  SKIP_WITHOUT_SCHEDULER(cups_);
  const std::string longName(250, 'n');
  tree_.File("TEXTE/leer").File("TEXTE/bad\xFF" "name", "bad").File("TEXTE/" + longName, "long");
  Load(0, "C:\\TEXTE");
  MarkNames(0, {"leer", "bad\xFF" "name", longName});
  RunAction(kPrint);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts()[0];
  EXPECT_TRUE(MarkedNames(0).empty());
  // Waits for two prints, not three: the empty file loses its mark like the others but sends
  // nothing to the scheduler.
  std::vector<std::string> prints = cups_.WaitForPrints(2);
  // Sorted on both sides, since neither content nor titles are checked for their order here.
  std::sort(prints.begin(), prints.end());
  EXPECT_EQ(prints, (std::vector<std::string>{"bad", "long"})) << cups_.LogTail();
  std::vector<std::string> titles = cups_.JobTitles();
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<std::string>{"Fenrik [bad?name]",
                                               "Fenrik [" + longName.substr(0, 246) + "]"}))
      << "an empty file makes no job; the others keep their titles";
  EXPECT_TRUE(std::filesystem::is_empty(spool_));
}

TEST_F(CupsWithoutDefaultTest, NoDefaultPrinterLeavesTheFirstFileMarked) {
  SKIP_WITHOUT_SCHEDULER(cups_);
  tree_.File("a", "a").File("b", "b");
  Load(0, "C:\\");
  MarkNames(0, {"a", "b"});
  RunAction(kPrint);
  EXPECT_EQ(MarkedNames(0).size(), 2u);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Kein Standarddrucker eingerichtet."});
  // The walk ended before any job reached the scheduler.
  EXPECT_TRUE(cups_.JobTitles().empty());
}

// A scheduler that is down: the first file's job is the only one tried, the refusal is told
// once and every file stays marked for another try.
using DownSchedulerTest = CommandFixture;
TEST_F(DownSchedulerTest, AnUnreachableSchedulerIsToldOnceAndStopsTheWalk) {
  UnreachableCups down;
  TempDir spool;
  // Names a default printer in the INI file, so the walk gets past the search for one and fails at
  // the job itself.
  temp_.WriteFile("Fenrik.INI", "[windows]\nDevice=Laser,HPPCL,LPT1:\n");
  CupsPrinter cups(temp_.Path("Fenrik.INI"), spool.path());
  int jobs = 0;
  // Passes everything on to the real printer and counts the jobs asked for. The counter comes in
  // by reference because a local class cannot use the variables of the function around it.
  class Counting final : public PrinterService {
   public:
    Counting(PrinterService& inner, int& jobs) : inner_(inner), jobs_(jobs) {}
    std::string DefaultPrinter() override { return inner_.DefaultPrinter(); }
    std::unique_ptr<PrintJob> StartJob(std::string_view name, std::string_view port,
                                       std::string_view title) override {
      // Counted before the call, so an attempt that fails counts too.
      ++jobs_;
      return inner_.StartJob(name, port, title);
    }

   private:
    PrinterService& inner_;
    int& jobs_;
  } counting(cups, jobs);
  context_->services.printer = &counting;
  tree_.File("TEXTE/eins", "1").File("TEXTE/zwei", "2").File("TEXTE/drei", "3");
  Load(0, "C:\\TEXTE");
  MarkNames(0, {"eins", "zwei", "drei"});
  const std::vector<std::string> order = Names(0);
  RunAction(kPrint);
  // The walk must stop at the first refusal; going on would show one box for each of the three
  // files.
  EXPECT_EQ(jobs, 1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Der Drucker Laser hat den Auftrag für " +
                                                 order[0] + " nicht angenommen."});
  EXPECT_EQ(MarkedNames(0).size(), 3u);
  // The refused job must take its temporary copy with it.
  EXPECT_TRUE(std::filesystem::is_empty(spool.path()));
}

}  // namespace
}  // namespace fenrik
