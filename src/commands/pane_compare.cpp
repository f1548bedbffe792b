/*
 * Matches the two panes' listings by name and selects, in each list, the entries that are missing
 * or different on the other side. DecideComparison settles what the listings alone can tell and
 * queues the file pairs whose bytes must be read. CompareCommand runs that queue through
 * ContentComparer, adds marks for pairs that turn out different or unreadable, and changes the
 * selection only after the last pair. Indexes in a decision count the filtered items, not list
 * lines, so they are mapped back before use.
 */
#include "commands/pane_compare.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "dialogs/compare_dialog.h"
#include "panes/shown_names.h"
#include "util/path.h"

namespace fenrik {

CompareDecision DecideComparison(const std::vector<CompareItem>& left,
                                 const std::vector<CompareItem>& right, CompareBy by) {
  CompareDecision decision;
  // With everything marked at the start, a right entry that no left name finds simply keeps its
  // mark.
  decision.markLeft.assign(left.size(), true);
  decision.markRight.assign(right.size(), true);
  std::unordered_map<std::string, std::size_t> rightByName;
  // Names match byte for byte, case included. If a name occurred twice, emplace would keep the
  // first index and the later entry would stay marked.
  for (std::size_t r = 0; r < right.size(); ++r) rightByName.emplace(right[r].name, r);
  for (std::size_t l = 0; l < left.size(); ++l) {
    const auto found = rightByName.find(left[l].name);
    if (found == rightByName.end()) continue;  // missing on the right: marked
    const std::size_t r = found->second;
    const CompareItem& a = left[l];
    const CompareItem& b = right[r];
    bool differs = false;
    bool askContent = false;
    // A directory facing a file of the same name differs. Two directories of the same name count
    // as equal; their size, time and contents are not looked at.
    if (a.isDir != b.isDir) {
      differs = true;
    } else if (!a.isDir) {
      if (a.size != b.size) {
        differs = true;
      } else if (by == CompareBy::Content) {
        askContent = true;
      } else {
        differs = a.time != b.time;
      }
    }
    // A queued pair is left unmarked until its bytes have been read. Two files of 10 bytes
    // compared by content give false on both sides and one queue entry; 10 against 12 bytes give
    // true on both sides and no entry.
    decision.markLeft[l] = differs;
    decision.markRight[r] = differs;
    if (askContent) decision.byContent.emplace_back(l, r);
  }
  return decision;
}

namespace {

constexpr std::size_t kCompareBlock = 128 * 1024;
// How often a long comparison lets the progress window's buttons through.
constexpr std::size_t kBlocksBetweenPumps = 64;

// Keeps lines parallel to the result: item i came from entry lines[i]. With entry 1 of three
// removed, lines becomes 0, 2. It is appended to, so it must come in empty.
std::vector<CompareItem> ListedItems(const PaneState& pane, std::vector<std::size_t>& lines) {
  std::vector<CompareItem> items;
  for (std::size_t line = 0; line < pane.entries.size(); ++line) {
    const DirEntry& entry = pane.entries[line];
    if (entry.removed) continue;
    items.push_back({entry.name, entry.IsDir(), entry.size, entry.time});
    lines.push_back(line);
  }
  return items;
}

enum class ContentVerdict { Same, Differs, Unreadable, Cancelled };

// Holds one pair of block buffers that is reused for every file pair of a run.
class ContentComparer {
 public:
  explicit ContentComparer(CommandContext& context)
      : context_(context), first_(kCompareBlock), second_(kCompareBlock) {}

  ContentVerdict Compare(const std::string& a, const std::string& b, std::string_view shown,
                         int done, int total) {
    FileSystem& files = context_.services.files;
    FileHandle fa = kNoFile;
    FileHandle fb = kNoFile;
    if (files.Open(a, OpenMode::kRead, fa) != dos::kOk) return ContentVerdict::Unreadable;
    if (files.Open(b, OpenMode::kRead, fb) != dos::kOk) {
      files.Close(fa);
      return ContentVerdict::Unreadable;
    }
    const ContentVerdict verdict = CompareOpen(fa, fb, shown, done, total);
    files.Close(fa);
    files.Close(fb);
    return verdict;
  }

 private:
  // Reads until a block of a fills; a short read is not yet the end.
  DosCode ReadFull(FileHandle file, std::vector<unsigned char>& buffer, std::size_t& got) {
    got = 0;
    // Both files must be cut at the same offsets, since CompareOpen takes unequal counts as a
    // difference. A block that stays short therefore means the file has ended.
    while (got < buffer.size()) {
      std::size_t n = 0;
      if (const DosCode code =
              context_.services.files.Read(file, buffer.data() + got, buffer.size() - got, n)) {
        return code;
      }
      if (n == 0) break;
      got += n;
    }
    return dos::kOk;
  }

  ContentVerdict CompareOpen(FileHandle fa, FileHandle fb, std::string_view shown, int done,
                             int total) {
    for (std::size_t block = 0;; ++block) {
      // Asks at block 0, 64, 128 and so on, that is every 8 MiB. Block 0 is included, so even the
      // smallest pair updates the progress and can be cancelled.
      if (block % kBlocksBetweenPumps == 0 &&
          !ShowProgress(context_.panes, "", shown, 0, kUnknownTotal, done, total)) {
        return ContentVerdict::Cancelled;
      }
      std::size_t na = 0;
      std::size_t nb = 0;
      if (ReadFull(fa, first_, na) != dos::kOk || ReadFull(fb, second_, nb) != dos::kOk) {
        return ContentVerdict::Unreadable;
      }
      // Only the first na bytes count; after a short block the rest of each buffer is left over
      // from earlier reads.
      if (na != nb || !std::equal(first_.begin(), first_.begin() + static_cast<long>(na),
                                  second_.begin())) {
        return ContentVerdict::Differs;
      }
      // Both counts are zero here, so both files ended together. Two empty files get here at once;
      // a file of exactly 128 KiB needs a second round.
      if (na == 0) return ContentVerdict::Same;
    }
  }

  CommandContext& context_;
  std::vector<unsigned char> first_;
  std::vector<unsigned char> second_;
};

int CountTrue(const std::vector<bool>& marks) {
  int count = 0;
  for (const bool mark : marks) count += mark ? 1 : 0;
  return count;
}

}  // namespace

void CompareCommand(CommandContext& context) {
  bool& byContent = context.state.compareContent;
  if (!CompareDialog(context.dialogs, byContent)) return;
  std::array<std::vector<std::size_t>, 2> lines;
  const std::vector<CompareItem> left = ListedItems(context.panes.panes[0], lines[0]);
  const std::vector<CompareItem> right = ListedItems(context.panes.panes[1], lines[1]);
  CompareDecision decision = DecideComparison(
      left, right, byContent ? CompareBy::Content : CompareBy::SizeAndDate);

  int unreadable = 0;
  if (!decision.byContent.empty()) {
    const std::string leftDir = GetPathText(context.panes, 0);
    const std::string rightDir = GetPathText(context.panes, 1);
    OpenProgress(context.panes, "Vergleichen");
    ContentComparer comparer(context);
    const int total = static_cast<int>(decision.byContent.size());
    int done = 0;
    for (const auto& [l, r] : decision.byContent) {
      const ContentVerdict verdict =
          comparer.Compare(PathJoin(leftDir, left[l].name), PathJoin(rightDir, right[r].name),
                           ShownName(left[l].name), done, total);
      if (verdict == ContentVerdict::Cancelled) {
        CloseProgress(context.panes);
        return;  // the marks stay as they were
      }
      // An unreadable pair is marked like a differing one, so it is not mistaken for equal.
      if (verdict != ContentVerdict::Same) {
        decision.markLeft[l] = true;
        decision.markRight[r] = true;
        if (verdict == ContentVerdict::Unreadable) ++unreadable;
      }
      ++done;
    }
    CloseProgress(context.panes);
  }

  const std::array<const std::vector<bool>*, 2> marks = {&decision.markLeft, &decision.markRight};
  for (int pane = 0; pane < 2; ++pane) {
    const PaneState& state = context.panes.panes[static_cast<std::size_t>(pane)];
    const std::vector<bool>& wanted = *marks[static_cast<std::size_t>(pane)];
    // Sets and clears, so earlier marks on the compared lines are replaced. Lines of removed
    // entries are not in the mapping and keep their state.
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      context.services.windows.setLineSelected(
          state.list, static_cast<int>(lines[static_cast<std::size_t>(pane)][i]), wanted[i]);
    }
    UpdateStatus(context.panes, pane, 0, 0, Recount::Yes);
  }
  std::string text = "Links markiert: " + std::to_string(CountTrue(decision.markLeft)) +
                     "\r\nRechts markiert: " + std::to_string(CountTrue(decision.markRight));
  if (unreadable > 0) {
    text += "\r\n" + std::to_string(unreadable) +
            (unreadable == 1 ? " Dateipaar ließ sich nicht lesen und ist markiert."
                             : " Dateipaare ließen sich nicht lesen und sind markiert.");
  }
  context.services.windows.messageBox(context.panes.mainWindow, text, "Fenrik-Information",
                                      MessageButtons::Ok, MessageIcon::None);
}

}  // namespace fenrik
