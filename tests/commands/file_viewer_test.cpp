// The viewer's document on files in memory (pages, keys, decoding, hex, search, a file of
// many gigabytes that is never read whole) and the command on a real temporary drive.
#include "commands/file_viewer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_fixture.h"

namespace fenrik {
namespace {

// A file in memory; with a period, a file of any size whose byte i is pattern[i % period],
// made up as it is read. Counts the bytes read.
class MemoryFile final : public ViewedFile {
 public:
  explicit MemoryFile(std::string bytes) : bytes_(std::move(bytes)), size_(bytes_.size()) {}
  MemoryFile(std::string pattern, std::uint64_t size) : bytes_(std::move(pattern)), size_(size),
                                                         periodic_(true) {}
  std::uint64_t Size() const override { return size_; }
  std::uint16_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size,
                       std::size_t& got) override {
    got = offset >= size_ ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(size, size_ - offset));
    char* out = static_cast<char*>(buffer);
    for (std::size_t i = 0; i < got; ++i) {
      out[i] = periodic_ ? bytes_[(offset + i) % bytes_.size()] : bytes_[offset + i];
    }
    *read_ += got;
    return 0;
  }
  std::shared_ptr<std::uint64_t> read() const { return read_; }

 private:
  std::string bytes_;
  std::uint64_t size_;
  bool periodic_ = false;
  std::shared_ptr<std::uint64_t> read_ = std::make_shared<std::uint64_t>(0);
};

ViewerDocument Document(std::string bytes) {
  return ViewerDocument(std::make_unique<MemoryFile>(std::move(bytes)), "f");
}

std::vector<std::string> Texts(ViewerDocument& document, int rows, int columns) {
  std::vector<std::string> texts;
  for (const ViewerLine& line : document.Page(rows, columns).lines) texts.push_back(line.text);
  return texts;
}

std::string Numbered(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Zeile " + std::to_string(i) + "\n";
  return text;
}

using Lines = std::vector<std::string>;

TEST(ViewerDocument, KeysMoveByLinesAndPagesAndStopAtTheEnds) {
  struct Step {
    std::vector<ViewerKey> keys;
    const char* firstLine;
  };
  using K = ViewerKey;
  const std::vector<Step> steps = {
      {{}, "Zeile 1"},
      {{K::PageDown}, "Zeile 5"},
      {{K::LineDown, K::LineDown}, "Zeile 7"},
      {{K::LineUp}, "Zeile 6"},
      {{K::PageUp}, "Zeile 2"},
      {{K::PageUp}, "Zeile 1"},
      {{K::End}, "Zeile 9"},  // the last page is full: rows 9 to 12
      {{K::PageDown, K::LineDown}, "Zeile 9"},
      {{K::Home}, "Zeile 1"},
  };
  ViewerDocument document = Document(Numbered(12));
  for (const Step& step : steps) {
    for (const ViewerKey key : step.keys) document.Key(key, 4, 40);
    EXPECT_EQ(Texts(document, 4, 40).front(), step.firstLine);
  }
  document.Key(K::End, 4, 40);
  EXPECT_EQ(Texts(document, 4, 40), (Lines{"Zeile 9", "Zeile 10", "Zeile 11", "Zeile 12"}));
}

TEST(ViewerDocument, LongLinesWrapOrShiftSideways) {
  ViewerDocument document = Document("abcdefghijKLMNOPQRSTuvwxy\r\nz\tq\x01\n");
  EXPECT_EQ(Texts(document, 9, 10), (Lines{"abcdefghij", "KLMNOPQRST", "uvwxy", "z       q·"}));
  document.Key(ViewerKey::LineDown, 2, 10);
  document.Key(ViewerKey::PageUp, 2, 10);
  EXPECT_EQ(Texts(document, 1, 10), Lines{"abcdefghij"}) << "back over wrapped rows";
  document.Key(ViewerKey::ToggleWrap, 9, 10);
  EXPECT_EQ(Texts(document, 9, 10), (Lines{"abcdefghij", "z       q·"}));
  document.Key(ViewerKey::Right, 9, 10);
  EXPECT_EQ(Texts(document, 9, 10), (Lines{"ijKLMNOPQR", "q·"}));
  document.Key(ViewerKey::End, 1, 10);
  EXPECT_EQ(Texts(document, 1, 20).front(), "q·");
}

// Wide characters (CJK, emoji) take two columns: a row wraps by the cells it fills, and one
// cut by the window's edge shows as a blank rather than spilling over it.
TEST(ViewerDocument, WideCharactersTakeTwoColumns) {
  ViewerDocument document = Document("日本語のテキスト\nab漢字\n");
  EXPECT_EQ(Texts(document, 9, 10), (Lines{"日本語のテ", "キスト", "ab漢字"}));
  EXPECT_EQ(Texts(document, 9, 5), (Lines{"日本", "語の", "テキ", "スト", "ab漢", "字"}));
  document.Key(ViewerKey::ToggleWrap, 9, 5);
  EXPECT_EQ(Texts(document, 9, 5), (Lines{"日本 ", "ab漢 "}));
  document.Key(ViewerKey::Right, 9, 5);  // from the ninth column on
  EXPECT_EQ(Texts(document, 9, 5), (Lines{"テキ ", ""}));
  ViewerDocument shifted = Document("a日本語のテキスト\n");
  shifted.Key(ViewerKey::ToggleWrap, 9, 6);
  shifted.Key(ViewerKey::Right, 9, 6);
  EXPECT_EQ(Texts(shifted, 9, 6), Lines{" テキ "}) << "cut on both edges";
  std::string message;
  document.Key(ViewerKey::ToggleWrap, 9, 10);
  ASSERT_EQ(document.Find("漢", 9, 10, {}, message), FindResult::Found);
  const ViewerLine line = document.Page(9, 10).lines.back();
  EXPECT_EQ(line.text, "ab漢字");
  EXPECT_EQ(line.markStart, 2);
  EXPECT_EQ(line.markLength, 1);
}

TEST(ViewerDocument, ALineLongerThanTheLimitIsBrokenThere) {
  ViewerDocument document = Document(std::string(kMaxLineBytes + 10, 'a') + "\nb\n");
  document.Key(ViewerKey::ToggleWrap, 3, 20);
  const Lines lines = Texts(document, 3, 20);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], std::string(10, 'a'));
  EXPECT_EQ(lines[2], "b");
}

TEST(ViewerDocument, DecodesUtf8OrWindows1252AndSwitches) {
  struct Row {
    const char* name;
    std::string bytes;
    ViewerEncoding chosen;
    const char* shown;
    const char* other;  // after the switch
  };
  const std::vector<Row> rows = {
      {"valid UTF-8", "Grüße", ViewerEncoding::Utf8, "Grüße", "GrÃ¼ÃŸe"},
      {"Latin bytes", "Gr\xFC\xDF" "e \x80", ViewerEncoding::Windows1252, "Grüße €",
       "Gr\uFFFD\uFFFDe \uFFFD"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ViewerDocument document = Document(row.bytes);
    EXPECT_EQ(document.encoding(), row.chosen);
    EXPECT_FALSE(document.hex());
    EXPECT_EQ(Texts(document, 1, 40).front(), row.shown);
    document.Key(ViewerKey::ToggleEncoding, 1, 40);
    EXPECT_EQ(Texts(document, 1, 40).front(), row.other);
  }
}

TEST(ViewerDocument, BinaryOpensAsHexAndTextSwitchesToIt) {
  ViewerDocument binary = Document(std::string("AB\0C", 4) + std::string(16, 'z'));
  EXPECT_TRUE(binary.hex());
  EXPECT_EQ(Texts(binary, 3, 100),
            (Lines{"00000000  41 42 00 43 7A 7A 7A 7A  7A 7A 7A 7A 7A 7A 7A 7A  AB.Czzzzzzzzzzzz",
                   "00000010  7A 7A 7A 7A " + std::string(38, ' ') + "zzzz"}));
  ViewerDocument text = Document(Numbered(3));
  text.Key(ViewerKey::LineDown, 1, 40);  // "Zeile 2" starts at byte 8
  text.Key(ViewerKey::ToggleHex, 1, 40);
  EXPECT_EQ(text.top(), 0u) << "hex rows start at multiples of 16";
  EXPECT_EQ(text.Page(1, 100).title, "Fenrik Anzeige: f (Hex, ab Byte 0)");
}

TEST(ViewerDocument, FindsTextWithoutCaseAndHexBytesAndGoesOn) {
  ViewerDocument document = Document(Numbered(30) + "Ende ENDE ende\n");
  std::string message;
  ASSERT_EQ(document.Find("ende", 4, 40, {}, message), FindResult::Found);
  ViewerPage page = document.Page(4, 40);
  EXPECT_EQ(page.lines.front().text, "Ende ENDE ende");
  EXPECT_EQ(page.lines.front().markStart, 0);
  EXPECT_EQ(page.lines.front().markLength, 4);
  ASSERT_EQ(document.Find("ende", 4, 40, {}, message), FindResult::Found);
  EXPECT_EQ(document.Page(4, 40).lines.front().markStart, 5) << "the next hit";
  ASSERT_EQ(document.Find("#65 6E 64 65", 4, 40, {}, message), FindResult::Found);
  EXPECT_EQ(document.Page(4, 40).lines.front().markStart, 10) << "bytes exactly: lower case";
  EXPECT_EQ(document.Find("ende", 4, 40, {}, message), FindResult::NotFound);
  EXPECT_EQ(message, "„ende“ bis zum Ende der Datei nicht gefunden.");
  document.Key(ViewerKey::Home, 4, 40);  // a moved view is searched from its top
  ASSERT_EQ(document.Find("#5A65696C652031 30", 4, 40, {}, message), FindResult::Found);
  EXPECT_EQ(document.Page(1, 40).lines.front().text, "Zeile 10");
}

TEST(ViewerDocument, BadQueriesSayWhy) {
  const std::vector<std::pair<const char*, const char*>> bad = {
      {"", "Bitte einen Suchtext eingeben."},
      {"#", "Bitte einen Suchtext eingeben."},
      {"#4", "Hex-Bytes bitte als Paare"},
      {"#4 1", "Hex-Bytes bitte als Paare"},
      {"#zz", "Hex-Bytes bitte als Paare"},
  };
  ViewerDocument document = Document("abc");
  for (const auto& [query, reason] : bad) {
    SCOPED_TRACE(query);
    std::string message;
    EXPECT_EQ(document.Find(query, 4, 40, {}, message), FindResult::BadQuery);
    EXPECT_EQ(message.rfind(reason, 0), 0u) << message;
  }
}

TEST(ViewerDocument, AFileOfGigabytesIsNeverReadWhole) {
  constexpr std::uint64_t kSize = 5ull << 30;
  auto file = std::make_unique<MemoryFile>(std::string(99, 'x') + "\n", kSize);
  const std::shared_ptr<std::uint64_t> read = file->read();
  ViewerDocument document(std::move(file), "gross");
  EXPECT_EQ(document.Page(40, 120).lines.size(), 40u);
  document.Key(ViewerKey::End, 40, 120);
  // 5 GiB is no multiple of the 100-byte lines: the last one holds 20 bytes.
  EXPECT_EQ(kSize % 100, 20u);
  EXPECT_EQ(document.top(), kSize - 20 - 39 * 100);
  document.Key(ViewerKey::PageUp, 40, 120);
  document.Key(ViewerKey::ToggleHex, 40, 120);
  document.Key(ViewerKey::End, 40, 120);
  EXPECT_EQ(document.Page(40, 120).lines.back().text.substr(0, 9), "13FFFFFF0");
  EXPECT_LT(*read, 8u << 20) << "only the pages shown were read";
  // A search that the user stops ends at once.
  int calls = 0;
  std::string message;
  document.Key(ViewerKey::Home, 40, 120);
  EXPECT_EQ(document.Find("nirgends", 40, 120, [&](std::uint64_t, std::uint64_t) { return ++calls < 3; },
                          message),
            FindResult::Cancelled);
  EXPECT_EQ(calls, 3);
}

// A file that another program writes on or cuts short while it is shown: the view keeps to
// the size it was opened with, nothing hangs and no key leaves the view past the end.
TEST(ViewerDocument, AFileThatGrowsOrShrinksWhileShownStaysInItsBounds) {
  // Reads give what the file holds now; the size is the one at opening.
  class ChangedFile final : public ViewedFile {
   public:
    ChangedFile(std::string now, std::uint64_t opened) : now_(std::move(now)), opened_(opened) {}
    std::uint64_t Size() const override { return opened_; }
    std::uint16_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size,
                         std::size_t& got) override {
      got = offset >= now_.size() ? 0 : std::min<std::size_t>(size, now_.size() - offset);
      if (got > 0) std::memcpy(buffer, now_.data() + offset, got);
      return 0;
    }

   private:
    std::string now_;
    std::uint64_t opened_;
  };
  const std::string opened = Numbered(12);
  struct Case {
    const char* what;
    std::string now;
  };
  const Case cases[] = {
      {"grown", opened + "neu dazu\n"},
      {"cut to half", opened.substr(0, opened.size() / 2)},
      {"emptied", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerDocument document(std::make_unique<ChangedFile>(c.now, opened.size()), "f");
    std::string message;
    EXPECT_EQ(document.Find("neu", 4, 20, {}, message), FindResult::NotFound);
    using K = ViewerKey;
    for (const K key : {K::End, K::PageUp, K::LineDown, K::PageDown, K::ToggleHex, K::End,
                        K::ToggleHex, K::LineUp}) {
      document.Key(key, 4, 20);
      EXPECT_LT(document.top(), opened.size());
      EXPECT_LE(document.Page(4, 20).lines.size(), 4u);
    }
  }
}

// A file of one line of many megabytes (a minified script, a log without line ends): a step
// back must not lay the whole back-scanned stretch anew for every row, which made every key
// take a second. The work of a key is bounded by a few stretches, whatever the line's length,
// and the rows stay those of the line.
TEST(ViewerDocument, KeysInALineOfManyMegabytesLayOnlyAFewStretches) {
  constexpr std::uint64_t kSize = 8u << 20;
  constexpr int kRows = 50;
  for (const int columns : {1, 80}) {
    for (const bool wrap : {true, false}) {
      SCOPED_TRACE("columns " + std::to_string(columns) + (wrap ? ", wrapped" : ""));
      ViewerDocument document(std::make_unique<MemoryFile>("0123456789", kSize), "eine Zeile");
      if (!wrap) document.Key(ViewerKey::ToggleWrap, kRows, columns);
      const std::uint64_t rowBytes = wrap ? static_cast<std::uint64_t>(columns) : kMaxLineBytes;
      // Two stretches of the back scan and a grid step, and the page itself.
      const std::uint64_t bound = 2 * (16 * kMaxLineBytes + kMaxLineBytes) / rowBytes + 4 * kRows;
      using K = ViewerKey;
      for (const K key : {K::End, K::PageUp, K::PageUp, K::LineUp, K::LineDown, K::LineDown,
                          K::PageDown, K::End}) {
        const std::uint64_t before = document.rowsLaid();
        document.Key(key, kRows, columns);
        document.Page(kRows, columns);
        EXPECT_LE(document.rowsLaid() - before, bound) << "key " << static_cast<int>(key);
      }
      // At the end the page is full and its last row ends with the file's last byte; a page
      // up and down comes back to the same rows.
      const std::vector<ViewerLine> lines = document.Page(kRows, columns).lines;
      ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRows));
      if (wrap) {
        EXPECT_EQ(lines.back().text.back(), static_cast<char>('0' + (kSize - 1) % 10));
      }
      const std::uint64_t end = document.top();
      document.Key(K::PageUp, kRows, columns);
      document.Key(K::LineDown, kRows, columns);
      document.Key(K::PageDown, kRows, columns);
      EXPECT_EQ(document.top(), end);
      document.Key(K::PageUp, kRows, columns);
      const std::uint64_t up = document.top();
      document.Key(K::LineDown, kRows, columns);
      document.Key(K::LineUp, kRows, columns);
      EXPECT_EQ(document.top(), up) << "a line down and up again";
    }
  }
}

class ViewFileTest : public CommandFixture {};

TEST_F(ViewFileTest, OpensTheCursorFileAndExplainsWhatItCannotShow) {
  tree_.Dir("Ordner").File("brief.txt", "Hallo\nWelt\n");
  ASSERT_EQ(mkfifo(tree_.Path("rohr").c_str(), 0600), 0);
  Load(0, "C:\\");
  const Handle list = panes_->panes[0].list;
  const std::vector<std::string> names = Names(0);
  const auto line = [&](const char* name) {
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
  };
  windows_.setCurrentLine(list, line("brief.txt"));
  RunAction(58);
  ASSERT_EQ(windows_.viewers().size(), 1u);
  EXPECT_EQ(windows_.viewers()[0].owner, panes_->mainWindow);
  ViewerContent& content = *windows_.viewers()[0].content;
  const ViewerPage page = content.Page(10, 80);
  EXPECT_EQ(page.lines.size(), 2u);
  EXPECT_EQ(page.lines[1].text, "Welt");
  EXPECT_EQ(page.title, "Fenrik Anzeige: brief.txt (Text UTF-8, ab Byte 0)");
  EXPECT_NE(page.status.find("Byte 0 von 11 (100 %)"), std::string::npos) << page.status;

  windows_.setCurrentLine(list, line("Ordner"));
  RunAction(58);
  windows_.setCurrentLine(list, line("rohr"));
  RunAction(58);
  EXPECT_EQ(windows_.viewers().size(), 1u);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Ein Verzeichnis lässt sich nicht anzeigen.",
                               "Fehler bei der Bearbeitung von\r\n\r\nrohr\r\n\r\nZugriff verweigert"}));
}

TEST_F(ViewFileTest, ASparseFileOfGigabytesOpensWithItsSize) {
  {
    std::ofstream out(tree_.Path("leer.img"));
  }
  std::filesystem::resize_file(tree_.Path("leer.img"), 5ull << 30);
  std::unique_ptr<ViewedFile> file;
  ASSERT_EQ(host_->OpenForViewing("C:\\leer.img", file), dos::kOk);
  EXPECT_EQ(file->Size(), 5ull << 30);
  char bytes[4] = {1, 1, 1, 1};
  std::size_t got = 0;
  EXPECT_EQ(file->ReadAt((5ull << 30) - 2, bytes, sizeof bytes, got), 0);
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(host_->OpenForViewing("C:\\fehlt", file), dos::kFileNotFound);
  EXPECT_EQ(file, nullptr);
}

}  // namespace
}  // namespace fenrik
