// The other program of the drag-and-drop sessions: a small window that either takes drops
// ("Ablageziel": writes the text/uri-list it received, byte for byte, to OUT-FILE and the
// local paths it names, percent-decoded and each ended by a NUL, to OUT-FILE.paths; taken as
// a copy; OUT-FILE.hover appears once it has told a drag over it that it takes the drop)
// or starts drags ("Ablagequelle": a press and a move in it drag the text/uri-list read from a
// file at that moment, so a session can change what the next drag offers; URI-LIST-FILE.taken
// appears while the window under the mouse says it takes the drop, so the session releases
// only then, however slow the machine).
// Usage: e2e_dnd_peer target OUT-FILE | e2e_dnd_peer source URI-LIST-FILE
#include <QApplication>
#include <QByteArray>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QSaveFile>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

const QString kUriList = QStringLiteral("text/uri-list");

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The paths of the list's file: URIs, decoded byte for byte, each ended by a NUL; a line that
// is no such URI becomes "?" so the session sees it.
QByteArray DecodedPaths(const QByteArray& list) {
  QByteArray paths;
  for (QByteArray line : list.split('\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    QByteArray rest;
    if (line.startsWith("file:///")) {
      rest = line.mid(7);
    } else if (line.startsWith("file://localhost/")) {
      rest = line.mid(16);
    } else {
      paths += "?";
      paths += '\0';
      continue;
    }
    for (qsizetype i = 0; i < rest.size(); ++i) {
      if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 &&
          HexValue(rest[i + 2]) >= 0) {
        paths += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
        i += 2;
      } else {
        paths += rest[i];
      }
    }
    paths += '\0';
  }
  return paths;
}

class Target : public QWidget {
 public:
  explicit Target(QString out) : out_(std::move(out)) {
    setWindowTitle(QStringLiteral("Ablageziel"));
    setAcceptDrops(true);
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override { Take(event); }
  void dragMoveEvent(QDragMoveEvent* event) override {
    Take(event);
    if (event->isAccepted()) {
      QFile hover(out_ + QStringLiteral(".hover"));
      if (hover.open(QIODevice::WriteOnly)) hover.close();
    }
  }
  void dropEvent(QDropEvent* event) override {
    if (!event->mimeData()->hasFormat(kUriList)) return;
    // Each whole or not at all, the raw list last: the session polls for it.
    const QByteArray list = event->mimeData()->data(kUriList);
    QSaveFile paths(out_ + QStringLiteral(".paths"));
    if (paths.open(QIODevice::WriteOnly)) {
      paths.write(DecodedPaths(list));
      paths.commit();
    }
    QSaveFile file(out_);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(list);
      file.commit();
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
  }

 private:
  static void Take(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(kUriList)) return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
  }
  QString out_;
};

class Source : public QWidget {
 public:
  explicit Source(QString list) : list_(std::move(list)) {
    setWindowTitle(QStringLiteral("Ablagequelle"));
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override { pressed_ = event->position().toPoint(); }
  void mouseMoveEvent(QMouseEvent* event) override {
    if ((event->buttons() & Qt::LeftButton) == 0 ||
        (event->position().toPoint() - pressed_).manhattanLength() <
            QApplication::startDragDistance()) {
      return;
    }
    QFile file(list_);
    if (!file.open(QIODevice::ReadOnly)) return;
    auto* data = new QMimeData;
    data->setData(kUriList, file.readAll());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QString taken = list_ + QStringLiteral(".taken");
    QFile::remove(taken);
    QObject::connect(drag, &QDrag::actionChanged, drag, [taken](Qt::DropAction action) {
      if (action == Qt::IgnoreAction) {
        QFile::remove(taken);
      } else {
        QFile file(taken);
        if (file.open(QIODevice::WriteOnly)) file.close();
      }
    });
    const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    std::printf("drag ended: %s\n", done == Qt::CopyAction   ? "copy"
                                    : done == Qt::MoveAction ? "move"
                                                             : "none");
    std::fflush(stdout);
  }

 private:
  QString list_;
  QPoint pressed_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 3 || (std::strcmp(argv[1], "target") != 0 && std::strcmp(argv[1], "source") != 0)) {
    std::fprintf(stderr, "usage: %s target OUT-FILE | source URI-LIST-FILE\n", argv[0]);
    return 1;
  }
  const QString path = QString::fromLocal8Bit(argv[2]);
  QWidget* window = nullptr;
  if (std::strcmp(argv[1], "target") == 0) {
    window = new Target(path);
  } else {
    window = new Source(path);
  }
  window->resize(240, 200);
  window->show();
  const int status = QApplication::exec();
  delete window;
  return status;
}
