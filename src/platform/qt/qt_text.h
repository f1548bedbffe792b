// Texts between the core (UTF-8 std::string, limits in code points) and Qt (UTF-16 QString).
#pragma once

#include <QString>
#include <QValidator>
#include <cstddef>
#include <string>
#include <string_view>

class QLineEdit;

namespace fenrik {

// Host names need not be UTF-8 (a name from an older Latin-1 disk), and the core keeps their
// bytes as they are. Each byte that is no part of valid UTF-8 becomes the lone surrogate
// U+DC00 + byte, which no valid text holds and which Qt draws as the replacement mark; ToUtf8
// turns it back into the byte, so a path or a name that went through an edit field comes back
// exactly.
QString ToQString(std::string_view utf8);
std::string ToUtf8(const QString& text);

// The number of code points in text (a surrogate pair counts once, a byte's stand-in once).
std::size_t CodePointCount(const QString& text);

// Where the code point at index chars begins in text, in UTF-16 units (the size of text when it
// has fewer): the core counts a line's characters, QString counts units, and an emoji is two.
qsizetype Utf16Offset(const QString& text, std::size_t chars);

// The first maxChars code points of text as UTF-8; a pair is never split.
std::string CutToChars(const QString& text, std::size_t maxChars);

// "\r\n" (and a lone "\r") become "\n": message texts come with Windows line breaks.
QString NewlinesFromCrLf(std::string_view utf8);

// Keeps the user from typing more than a limit of code points into a line edit, while text the
// program sets stays whole: QLineEdit::setMaxLength would cut it. An over-long text can still be
// shortened, since only input that makes the text longer than the last accepted one is refused.
// (The edit already holds the new text when it asks, so the accepted length is kept here.)
class CharLimitValidator : public QValidator {
 public:
  CharLimitValidator(QLineEdit* edit, std::size_t limit);
  void setLimit(std::size_t limit) { limit_ = limit; }
  State validate(QString& input, int& position) const override;

 private:
  std::size_t limit_;
  std::size_t acceptedLength_;
};

// Gives the edit a CharLimitValidator with that limit, or sets the limit of the one it has.
void LimitTyping(QLineEdit& edit, std::size_t maxChars);

}  // namespace fenrik
