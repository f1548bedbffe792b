#include "platform/qt/qt_text.h"

#include <QLineEdit>

namespace fenrik {

QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

std::size_t CodePointCount(const QString& text) {
  std::size_t count = 0;
  for (const QChar c : text) {
    if (!c.isLowSurrogate()) ++count;
  }
  return count;
}

std::string CutToChars(const QString& text, std::size_t maxChars) {
  std::size_t chars = 0;
  qsizetype end = 0;
  while (end < text.size() && chars < maxChars) {
    end += text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    ++chars;
  }
  return ToUtf8(text.left(end));
}

QString NewlinesFromCrLf(std::string_view utf8) {
  QString text = ToQString(utf8);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

CharLimitValidator::CharLimitValidator(QLineEdit* edit, std::size_t limit)
    : QValidator(edit), limit_(limit), acceptedLength_(CodePointCount(edit->text())) {
  connect(edit, &QLineEdit::textChanged, this,
          [this](const QString& text) { acceptedLength_ = CodePointCount(text); });
}

QValidator::State CharLimitValidator::validate(QString& input, int& /*position*/) const {
  const std::size_t length = CodePointCount(input);
  if (length > limit_ && length > acceptedLength_) return Invalid;
  return Acceptable;
}

void LimitTyping(QLineEdit& edit, std::size_t maxChars) {
  auto* limit = dynamic_cast<CharLimitValidator*>(const_cast<QValidator*>(edit.validator()));
  if (limit != nullptr) {
    limit->setLimit(maxChars);
  } else {
    edit.setValidator(new CharLimitValidator(&edit, maxChars));
  }
}

}  // namespace fenrik
