#include "platform/qt/qt_text.h"

#include <QLineEdit>

namespace fenrik {

namespace {

constexpr char16_t kByteStandInBase = 0xDC00;  // + a byte from 0x80 to 0xFF

bool IsContinuation(std::string_view text, std::size_t position) {
  return position < text.size() && (static_cast<unsigned char>(text[position]) & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at position (no overlong form, no surrogate, nothing
// above U+10FFFF: what Qt decodes without a replacement), or 0.
std::size_t ValidSequence(std::string_view text, std::size_t position) {
  const auto lead = static_cast<unsigned char>(text[position]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The narrowed second byte rejects forms that fit the general pattern: E0 9F BF would spell
    // U+07FF in three bytes, and ED A0 80 the surrogate U+D800.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (position + 1 >= text.size()) return 0;
  const auto second = static_cast<unsigned char>(text[position + 1]);
  if (second < low || second > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsContinuation(text, position + k)) return 0;
  }
  return length;
}

QString FromValidUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

bool IsByteStandIn(const QString& text, qsizetype position) {
  const char16_t c = text[position].unicode();
  return c >= kByteStandInBase + 0x80 && c <= kByteStandInBase + 0xFF &&
         (position == 0 || !text[position - 1].isHighSurrogate());
}

}  // namespace

QString ToQString(std::string_view utf8) {
  QString out;
  std::size_t run = 0;  // start of the valid bytes not yet converted
  for (std::size_t position = 0; position < utf8.size();) {
    if (const std::size_t length = ValidSequence(utf8, position); length != 0) {
      position += length;
      continue;
    }
    // The valid bytes before the bad one go out first. For the bytes 61 FF 62 that is "a", then
    // U+DCFF, and run becomes 2, where "b" starts.
    out += FromValidUtf8(utf8.substr(run, position - run));
    out += QChar(static_cast<char16_t>(kByteStandInBase + static_cast<unsigned char>(utf8[position])));
    run = ++position;
  }
  if (run == 0) return FromValidUtf8(utf8);  // nearly every text
  out += FromValidUtf8(utf8.substr(run));
  return out;
}

std::string ToUtf8(const QString& text) {
  std::string out;
  qsizetype run = 0;
  for (qsizetype position = 0; position < text.size(); ++position) {
    if (!IsByteStandIn(text, position)) continue;
    out += QStringView(text).mid(run, position - run).toUtf8().toStdString();
    out += static_cast<char>(text[position].unicode() - kByteStandInBase);
    run = position + 1;
  }
  if (run == 0) return text.toUtf8().toStdString();
  out += QStringView(text).mid(run).toUtf8().toStdString();
  return out;
}

std::size_t CodePointCount(const QString& text) {
  std::size_t count = 0;
  for (qsizetype position = 0; position < text.size(); ++position) {
    if (!text[position].isLowSurrogate() || IsByteStandIn(text, position)) ++count;
  }
  return count;
}

qsizetype Utf16Offset(const QString& text, std::size_t chars) {
  qsizetype position = 0;
  for (; position < text.size() && chars > 0; --chars) {
    ++position;
    // Steps over the low half of a pair, so the result never falls inside one: in "a", an emoji,
    // "b", index 2 gives offset 3.
    while (position < text.size() && text[position].isLowSurrogate() &&
           !IsByteStandIn(text, position)) {
      ++position;
    }
  }
  return position;
}

std::string CutToChars(const QString& text, std::size_t maxChars) {
  std::size_t chars = 0;
  qsizetype end = 0;
  while (end < text.size() && chars < maxChars) {
    // The bound keeps a high surrogate at the very end from counting a unit that is not there.
    end += text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    ++chars;
  }
  return ToUtf8(text.left(end));
}

QString NewlinesFromCrLf(std::string_view utf8) {
  QString text = ToQString(utf8);
  // Pairs go first; otherwise each "\r\n" would end up as two line breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

CharLimitValidator::CharLimitValidator(QLineEdit* edit, std::size_t limit)
    : QValidator(edit), limit_(limit), acceptedLength_(CodePointCount(edit->text())) {
  // textChanged also fires for text set by the program, so an over-long text set that way becomes
  // the new accepted length.
  connect(edit, &QLineEdit::textChanged, this,
          [this](const QString& text) { acceptedLength_ = CodePointCount(text); });
}

QValidator::State CharLimitValidator::validate(QString& input, int& /*position*/) const {
  const std::size_t length = CodePointCount(input);
  // With limit 5 and an accepted length of 8, an input of 7 passes and one of 9 is refused.
  if (length > limit_ && length > acceptedLength_) return Invalid;
  return Acceptable;
}

void LimitTyping(QLineEdit& edit, std::size_t maxChars) {
  // A validator of another type gives null here and is replaced; the edit is the parent of the new
  // one and deletes it.
  auto* limit = dynamic_cast<CharLimitValidator*>(const_cast<QValidator*>(edit.validator()));
  if (limit != nullptr) {
    limit->setLimit(maxChars);
  } else {
    edit.setValidator(new CharLimitValidator(&edit, maxChars));
  }
}

}  // namespace fenrik
