// One generic dialog: a QDialog built from a template, driven by a DialogProcedure.
//
// Dialog units become pixels with the dialog font's base units: x is a quarter of the average
// character width, y an eighth of the height, rounded as MulDiv did. The average width is
// measured over the alphabet, the way dialog base units were always computed: a font's own
// average width (QFontMetrics::averageCharWidth) often counts many narrow glyphs and would make
// the dialogs too narrow for their texts. The average keeps its fraction (a 7.4 pixel average
// is not cut to 7): texts grow with the exact average, and a whole-pixel unit would take up to
// a seventh of every width away from them.
//
// Items are plain children at absolute positions in template order, which is also the keyboard
// order. Radio buttons of a group (a group start up to the next group start) exclude each other
// on the user's click; setting one by program leaves the others alone.
#pragma once

#include <QDialog>
#include <QRect>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/window_system.h"

class QComboBox;

class QLabel;

namespace fenrik {

// A font's base units: the width of "A".."Z" "a".."z" together (the average character width
// is alphabetWidth / 52) and the font's height.
struct DialogBaseUnits {
  int alphabetWidth = 0;
  int height = 0;
};
DialogBaseUnits BaseUnitsOf(const QFont& font);
QRect DialogUnitsToPixels(const DialogRect& units, const DialogBaseUnits& base);

// The least width of a dialog whose frame shows title whole: the title in a bold application
// font and room for the frame's icon and buttons.
int TitleWidth(const QString& title);

class TemplateDialog : public QDialog, public DialogItems {
 public:
  // position: the screen point of the dialog's top-left corner (frame included).
  TemplateDialog(const DialogTemplate& dialog, QWidget* owner, QPoint position, Handle handle,
                 DialogProcedure& procedure, bool modal);

  // Gives the first tab stop the focus, calls onInit; then the caller shows the dialog.
  void initialise();
  // The procedure is not called any more (a modeless dialog being closed).
  void detachProcedure() { procedure_ = nullptr; }
  // The result given to endDialog, once the procedure has ended the dialog.
  std::optional<int> endResult() const { return endResult_; }
  // Asked by resizeItem whether to paint at once; when it answers false the item is repainted
  // with the window's next paint, which the answerer promises to come soon.
  void setPaintNow(std::function<bool()> paintNow) { paintNow_ = std::move(paintNow); }

  // DialogItems
  Handle dialogHandle() const override { return handle_; }
  std::string itemText(int id, std::size_t maxChars) const override;
  void setItemText(int id, std::string_view text) override;
  void limitItemText(int id, std::size_t maxChars) override;
  void checkItem(int id, bool checked) override;
  bool isItemChecked(int id) const override;
  void resetDropDown(int id) override;
  void addDropDownEntry(int id, std::string_view text, std::int32_t data) override;
  void selectDropDownByData(int id, std::int32_t data) override;
  std::int32_t selectedDropDownData(int id) const override;
  void focusAndSelectAll(int id) override;
  void showItem(int id, bool visible) override;
  void resizeItem(int id, int width, int height) override;
  PixelRect itemRect(int id) const override;
  void moveDialog(int x, int y) override;
  void endDialog(int result) override;

  QWidget* itemWidget(int id) const;

 protected:
  void reject() override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct Item {
    int id = 0;
    DialogItemKind kind = DialogItemKind::StaticLeft;
    std::uint32_t style = kStyleNone;
    QWidget* widget = nullptr;
    int group = 0;  // index of the item that starts its keyboard / radio group
    int topOverhang = 0;  // pixels the widget reaches above its template rectangle
  };

  void buildItem(const DialogItemTemplate& item, const DialogBaseUnits& base, int group);
  const Item* find(int id) const;
  QComboBox* dropDown(int id) const;
  void radioClicked(const Item& item);
  void command(int id);
  // A static text of a modeless dialog that is shown (a walk's progress, changed at every
  // entry) is kept and given to its label at the next pass of the event loop, whichever loop
  // runs it: a label's change costs more than an entry, and only the last one shows.
  void keepText(int id, std::string_view text);
  void applyKeptTexts();
  void showStaticText(QLabel& label, std::string_view text);

  std::vector<Item> items_;
  int shift_ = 0;  // pixels the items move right when the dialog is widened for its title
  Handle handle_;
  DialogProcedure* procedure_;
  bool modal_;
  std::optional<int> endResult_;
  std::function<bool()> paintNow_;
  struct KeptText {
    int id = 0;
    std::string text;
  };
  std::vector<KeptText> kept_;
  bool applyPosted_ = false;  // the event that applies kept_ is on its way
};

}  // namespace fenrik
