#include "core/text_clean.h"

namespace kav {

namespace {

enum Variant { Text = 1, Name = 2, Lite = 4 };

struct Replacement {
    char16_t from;
    const char16_t* to; // empty: the character is removed
    int variants; // which cleaners apply it
};

// No replacement produces a character that another one changes, so one pass
// over the text gives the same result as applying the rows one after the other.
constexpr Replacement kReplacements[] = {
    { u'\'', u"\u2018", Text | Name | Lite },
    { u'?', u"\uFF1F", Text | Name | Lite },
    { u'%', u"\uFF05", Text | Name | Lite },
    { u'!', u"\uFF01", Text | Name },
    { u'$', u"\uFFE5", Text | Name },
    { u'&', u"\uFF06", Text | Name },
    { u',', u"\uFF0C", Text | Name },
    { u'(', u"\uFF08", Text },
    { u')', u"\uFF09", Text },
    { u'+', u"\uFF0B", Text },
    { u'-', u"\uFF0D", Text },
    { u'/', u"\uFF0F", Text },
    { u'@', u"\uFF20", Text | Name },
    { u'^', u"", Text | Name },
    { u'~', u"\uFF5E", Text | Name },
    { u'`', u"", Text | Name | Lite },
    { u'"', u"\u201C", Text | Name },
};

const Replacement* findReplacement(QChar c, Variant variant)
{
    for (const Replacement& r : kReplacements)
        if (r.from == c.unicode() && (r.variants & variant))
            return &r;
    return nullptr;
}

QString clean(const QString& text, Variant variant)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            out += c;
        } else if (const Replacement* r = findReplacement(c, variant)) {
            out += QString::fromUtf16(r->to);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString toSafeText(const QString& text)
{
    return clean(text, Text);
}
QString toSafeName(const QString& text)
{
    return clean(text, Name);
}
QString toSafeTextLite(const QString& text)
{
    return clean(text, Lite);
}

} // namespace kav
