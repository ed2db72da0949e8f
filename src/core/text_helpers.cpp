#include "core/text_helpers.h"

namespace kav {

bool isTrueValue(const QString& text)
{
    return !(text.isEmpty() || text == u"0" || text == u"False");
}

QString yesNoText(const QString& stored)
{
    return isTrueValue(stored) ? QStringLiteral("√") : QString();
}

bool isPriceColVisible(const QString& flag, const QString& kind, const PriceRights& rights)
{
    const bool on = !(flag == u"0" || flag == u"False");
    if (kind == u"all")
        return on && rights.canSeeCbj && rights.canSeeXsj;
    if (kind == u"cj")
        return on && rights.canSeeCbj;
    if (kind == u"xs")
        return on && rights.canSeeXsj;
    return on;
}

int getPosN(const QString& sub, const QString& text, int n)
{
    if (sub.isEmpty())
        return 0;
    int pos = 0; // 1-based position of the last occurrence found
    for (int found = 0; found < n; ++found) {
        const qsizetype at = text.indexOf(sub, pos, Qt::CaseSensitive); // search after the last match's first character
        if (at < 0)
            break;
        pos = int(at) + 1;
    }
    return pos;
}

namespace {

// Control characters and the blank separate unquoted items.
bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 0x20;
}

} // namespace

int getListCount(const QString& text)
{
    constexpr QChar kDelimiter = u',';
    constexpr QChar kQuote = u'"';
    const qsizetype size = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < size && isBlank(text[i]))
            ++i;
    };

    int count = 0;
    skipBlanks();
    while (i < size) {
        if (text[i] == kQuote) {
            // A quoted item runs to the next single quote character; a doubled
            // one stands for the character itself.
            ++i;
            while (i < size) {
                if (text[i] == kQuote) {
                    if (i + 1 < size && text[i + 1] == kQuote) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else {
            while (i < size && !isBlank(text[i]) && text[i] != kDelimiter)
                ++i;
        }
        ++count;
        skipBlanks();
        if (i < size && text[i] == kDelimiter) {
            if (i + 1 == size)
                ++count; // a trailing delimiter ends with an empty item
            ++i;
            skipBlanks();
        }
    }
    return count;
}

QString asciiLower(QString text)
{
    for (QChar& ch : text)
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            ch = QChar(ch.unicode() + 32);
    return text;
}

} // namespace kav
