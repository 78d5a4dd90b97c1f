/*
 * Converts text between the core's UTF-8 and Qt's UTF-16 strings, and caps what an edit field
 * accepts. Outgoing text is first made valid UTF-8 by asUtf8. The cap rests on characterCount,
 * which the validator runs on each proposed content.
 */
#include "platform/qt/qt_text.h"

#include <QLineEdit>
#include <QValidator>

#include "platform/cp1252.h"

namespace zrk {

QString toQString(std::string_view text) {
    const std::string utf8 = asUtf8(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

std::string markedLineFromQString(const QString& text) {
    return utf8ToCp1252(fromQString(text));
}

size_t characterCount(const QString& text) {
    size_t count = 0;
    // A low surrogate is skipped only right after a high one, so "a" plus one pair is 3 units but
    // 2 characters.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text[i].isLowSurrogate() || i == 0 || !text[i - 1].isHighSurrogate()) ++count;
    return count;
}

namespace {

class CharacterLimit : public QValidator {
public:
    CharacterLimit(size_t limit, QObject* parent) : QValidator(parent), limit_(limit) {}
    State validate(QString& input, int&) const override {
        return characterCount(input) <= limit_ ? Acceptable : Invalid;
    }

private:
    size_t limit_;
};

} // namespace

void limitCharacters(QLineEdit& edit, size_t limit) {
    // Room for the limit in characters of two units each; the validator counts characters.
    edit.setMaxLength(static_cast<int>(2 * limit));
    // setValidator takes no ownership; the edit, as parent, deletes the validator.
    edit.setValidator(new CharacterLimit(limit, &edit));
}

} // namespace zrk
