// Dialogs, message boxes, the file-open and the font dialog of the scripted window system.
#include <algorithm>
#include <cstdio>

#include "support/scripted_window_system.h"
#include "util/text.h"

namespace fenrik {

namespace {

// Script errors are kept in the dialog's record and shown at once, so a typo in a test's
// script is seen even when the test does not look at the record.
void NoteError(DialogRecord& record, const std::string& error) {
  // apply returns an empty text on success, so its result can be passed in unchecked.
  if (error.empty()) return;
  std::fprintf(stderr, "ScriptedWindowSystem: %s\n", error.c_str());
  record.scriptErrors.push_back(error);
}

// Ignores case for ASCII letters only. The casts keep bytes above 0x7F from turning negative where
// char is signed.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(static_cast<unsigned char>(a[i])) !=
        AsciiUpper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Used when the test queued no answer. Cancel is preferred to Retry, which could keep a caller
// that repeats its attempt going round.
MessageResult DefaultAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::RetryCancel:
    case MessageButtons::RetrySkipCancel:
      return MessageResult::Cancel;
    case MessageButtons::YesNo:
      return MessageResult::No;
    default:
      return MessageResult::Ok;
  }
}

}  // namespace

void ScriptedWindowSystem::queueDialog(std::string_view templateName,
                                       std::vector<DialogAction> actions) {
  scripts_.emplace_back(std::string(templateName), std::move(actions));
}

// Takes the oldest script for the name and removes it, so two scripts queued for one dialog serve
// its first and second opening in turn. Without a script the result is empty, which runScript
// treats as a script that ran out.
std::vector<DialogAction> ScriptedWindowSystem::takeScript(std::string_view name) {
  for (auto it = scripts_.begin(); it != scripts_.end(); ++it) {
    if (SameName(it->first, name)) {
      // The actions must be moved out first, because erase destroys the entry that holds them.
      std::vector<DialogAction> actions = std::move(it->second);
      scripts_.erase(it);
      return actions;
    }
  }
  return {};
}

const DialogRecord* ScriptedWindowSystem::lastDialog(std::string_view name) const {
  // Searched from the end, so the most recent opening is found when a dialog was shown several
  // times.
  for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it) {
    if (SameName(it->name, name)) return &*it;
  }
  return nullptr;
}

// Looks at modeless dialogs only, and returns a copy that does not follow later changes.
std::optional<DialogView> ScriptedWindowSystem::openDialogView(std::string_view name) const {
  for (const auto& [handle, open] : modeless_) {
    if (SameName(open.dialog->name(), name)) return open.dialog->view();
  }
  return std::nullopt;
}

// The template's position counts from the owner's client area.
PixelRect ScriptedWindowSystem::placeDialog(const DialogTemplate& dialog, Handle owner) const {
  // Uses the same units as the items. With metrics of 8 by 16, a template at (20, 10) sized 200 by
  // 100 lands 40 and 20 pixels from the owner's client origin and measures 400 by 200.
  PixelRect origin = clientOrigin(owner);
  const DialogRect& r = dialog.rect;
  int w = systemMetrics_.averageCharWidth;
  int h = systemMetrics_.height;
  return {origin.x + r.x * w / 4, origin.y + r.y * h / 8, r.width * w / 4, r.height * h / 8};
}

void ScriptedWindowSystem::runScript(ScriptedDialog& dialog, DialogProcedure& procedure,
                                     DialogRecord& record) {
  // The whole script is taken before its first step runs, so a nested dialog of the same name
  // opened by a step gets the next queued script, not the rest of this one.
  for (const DialogAction& action : takeScript(dialog.name())) {
    // Steps left over once the dialog has ended are dropped without an error.
    if (dialog.ended()) break;
    NoteError(record, dialog.apply(action, procedure));
    record.afterAction.push_back(dialog.view());
  }
  // Keeps a test from hanging on a dialog its script leaves open. The closing Escape adds no view
  // to afterAction; its effect shows in the record's last view.
  if (!dialog.ended()) {
    record.scriptRanOut = true;
    dialog.apply(DialogAction::Escape(), procedure);
  }
  if (!dialog.ended()) dialog.endDialog(0);  // a procedure that ignores Escape
}

int ScriptedWindowSystem::runModal(const DialogTemplate* dialog, Handle owner,
                                   DialogProcedure& procedure) {
  // A missing template is counted and answered with -1; neither the hook nor the procedure is
  // called.
  if (!dialog) {
    ++missingTemplates_;
    return -1;
  }
  beforeEvents();
  // Runs before the script is looked up, so a script the hook queues for this dialog is still
  // used.
  if (modalHook_) modalHook_(dialog->name);
  Handle handle = nextHandle_++;
  ScriptedDialog open(*dialog, handle, placeDialog(*dialog, owner), systemMetrics_, true);
  DialogRecord& record = dialogs_.emplace_back();
  record.name = dialog->name;
  record.handle = handle;
  record.owner = owner;
  // The map points at a local object, so the entry has to be erased before this function returns.
  openModal_[handle] = &open;
  procedure.onInit(open);
  // Taken after onInit, so it shows the dialog as the procedure prepared it, before the first
  // step.
  record.opened = open.view();
  runScript(open, procedure, record);
  openModal_.erase(handle);
  record.last = open.view();
  record.result = open.result();
  record.closed = true;
  return open.result();
}

// Returns with the dialog still open and takes no queued script; clicks come later through
// clickModelessAtPump. The procedure is kept as a pointer and must outlive the dialog.
Handle ScriptedWindowSystem::openModeless(const DialogTemplate* dialog, Handle owner,
                                          DialogProcedure& procedure) {
  if (!dialog) {
    ++missingTemplates_;
    return kNoHandle;
  }
  Handle handle = nextHandle_++;
  Modeless& open = modeless_[handle];
  open.dialog = std::make_unique<ScriptedDialog>(*dialog, handle, placeDialog(*dialog, owner),
                                                 systemMetrics_, false);
  open.procedure = &procedure;
  // The size before emplace_back is the index of the record added next; closeModeless uses it to
  // find that record again.
  open.record = dialogs_.size();
  DialogRecord& record = dialogs_.emplace_back();
  record.name = dialog->name;
  record.handle = handle;
  record.owner = owner;
  record.modeless = true;
  procedure.onInit(*open.dialog);
  record.opened = open.dialog->view();
  return handle;
}

DialogItems* ScriptedWindowSystem::modelessItems(Handle dialog) {
  auto it = modeless_.find(dialog);
  return it == modeless_.end() ? nullptr : it->second.dialog.get();
}

void ScriptedWindowSystem::closeModeless(Handle dialog) {
  auto it = modeless_.find(dialog);
  // A handle that is unknown or already closed is ignored.
  if (it == modeless_.end()) return;
  DialogRecord& record = dialogs_[it->second.record];
  // The final view has to be copied before erase destroys the dialog.
  record.last = it->second.dialog->view();
  record.closed = true;
  modeless_.erase(it);
}

void ScriptedWindowSystem::clickModelessAtPump(std::string_view templateName, int n, int id) {
  // The click happens later, when the caller's view may be gone, so the name is copied. The dialog
  // is looked up only then and need not be open yet.
  std::string name(templateName);
  atPump(n, [this, name, id] {
    for (auto& [handle, open] : modeless_) {
      if (!SameName(open.dialog->name(), name)) continue;
      DialogRecord& record = dialogs_[open.record];
      NoteError(record, open.dialog->apply(DialogAction::Click(id), *open.procedure));
      record.afterAction.push_back(open.dialog->view());
      return;
    }
    std::fprintf(stderr, "ScriptedWindowSystem: no open dialog %s to click\n", name.c_str());
  }, false);  // not aimed at the main window: a wait for a program lets it through
}

MessageResult ScriptedWindowSystem::messageBox(Handle owner, std::string_view text,
                                               std::string_view caption, MessageButtons buttons,
                                               MessageIcon icon) {
  beforeEvents();
  // Called before an answer is taken, so an answer the hook queues can serve this very box.
  if (boxHook_) boxHook_(text);
  MessageResult answer = DefaultAnswer(buttons);
  // Queued answers are used up in order and are not compared with the buttons, so the test must
  // queue one that the box offers.
  if (!boxAnswers_.empty()) {
    answer = boxAnswers_.front();
    boxAnswers_.pop_front();
  }
  boxes_.push_back(
      {owner, std::string(text), std::string(caption), buttons, icon, answer, !modeless_.empty()});
  return answer;
}

std::optional<std::string> ScriptedWindowSystem::openFileDialog(
    Handle owner, std::string_view title, const std::vector<FileFilter>& filters,
    std::string_view initialName, std::size_t maxChars) {
  // The request is recorded even when no choice is waiting. An empty queue acts like a cancelled
  // dialog, as does a queued nullopt, which also uses up its turn.
  fileDialogs_.push_back({owner, std::string(title), filters, std::string(initialName), maxChars});
  if (fileChoices_.empty()) return std::nullopt;
  std::optional<std::string> choice = fileChoices_.front();
  fileChoices_.pop_front();
  return choice;
}

bool ScriptedWindowSystem::chooseFont(Handle owner, LogFont& font) {
  // Stores the font as the caller passed it, before a choice overwrites it. On cancel the caller's
  // font stays unchanged.
  fontDialogs_.push_back({owner, font});
  if (fontChoices_.empty()) return false;
  std::optional<LogFont> choice = fontChoices_.front();
  fontChoices_.pop_front();
  if (choice) font = *choice;
  return choice.has_value();
}

}  // namespace fenrik
