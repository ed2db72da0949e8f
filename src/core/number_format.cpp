#include "core/number_format.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kav {

// ---------------------------------------------------------------------------
// Format routines

namespace {

bool inRange(int decimals)
{
    return decimals >= 0 && decimals <= 8;
}

// "." followed by n zeros, nothing for n = 0.
QString zeros(int n)
{
    return n > 0 ? QStringLiteral(".") + QString(n, u'0') : QString();
}

QString amountPattern(const NumberFormatSettings& s, int n)
{
    // An empty currency symbol becomes an optional digit, which shows nothing.
    const QString symbol = s.currencySymbol.isEmpty() ? QStringLiteral("#") : s.currencySymbol;
    const QString part = symbol + QStringLiteral(",0") + zeros(n);
    return part + u';' + u'-' + part;
}

QString sumPattern(int n)
{
    return QStringLiteral("#,0") + zeros(n) + QStringLiteral(";-#,0") + zeros(n);
}

// Quantity pattern of the edit box; `zeroDecimals` replaces it for 0 decimals.
QString qtyPattern(int n, const QString& zeroDecimals)
{
    if (n == 0)
        return zeroDecimals;
    return QStringLiteral("#0") + zeros(n) + QStringLiteral(";-#") + zeros(n);
}

// Total decimals are kept as text and only "0".."8" count; -1 otherwise.
int totalDecimals(const QString& text)
{
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'8')
        return text[0].unicode() - u'0';
    return -1;
}

enum class Target { EditBox, Column, BandColumn, Summary };

// What a routine sets on its kind of control. An edit box takes its decimal
// places and length even when the decimals are out of range; everything else
// is left alone then.
template <typename Pattern> DisplayFormat describe(Target target, int decimals, Pattern pattern)
{
    DisplayFormat f;
    if (target == Target::EditBox) {
        f.decimalPlaces = decimals;
        f.maxLength = decimals + 13;
    }
    if (!inRange(decimals))
        return f;
    f.displayFormat = pattern(decimals);
    f.currencyEditor = target == Target::Column || target == Target::BandColumn;
    // A grid cell accepts as many decimals as its column shows. An amount
    // column given the quantity decimals instead cut what was typed into it
    // (12.34 became 12 with whole quantities).
    if (target == Target::Column)
        f.decimalPlaces = decimals;
    return f;
}

auto amounts(const NumberFormatSettings& s)
{
    return [&s](int n) { return amountPattern(s, n); };
}

auto quantities(const char* zeroDecimals)
{
    return [zeroDecimals](int n) { return qtyPattern(n, QString::fromUtf8(zeroDecimals)); };
}

} // namespace

DisplayFormat setJeEditFormat(const NumberFormatSettings& s)
{
    return describe(Target::EditBox, s.amountDecimals, amounts(s));
}

DisplayFormat setJeColFormat(const NumberFormatSettings& s)
{
    return describe(Target::Column, s.amountDecimals, amounts(s));
}

DisplayFormat setJeBandColFormat(const NumberFormatSettings& s)
{
    return describe(Target::BandColumn, s.amountDecimals, amounts(s));
}

DisplayFormat setHjjeSumFormat(const NumberFormatSettings& s)
{
    return describe(Target::Summary, totalDecimals(s.totalDecimals), sumPattern);
}

DisplayFormat setJeBandSumFormat(const NumberFormatSettings& s)
{
    return describe(Target::Summary, s.amountDecimals, sumPattern);
}

DisplayFormat setSlEditFormat(const NumberFormatSettings& s)
{
    return describe(Target::EditBox, s.qtyDecimals, quantities("#;-#"));
}

DisplayFormat setSlColFormat(const NumberFormatSettings& s)
{
    return describe(Target::Column, s.qtyDecimals, quantities("#0;-#0"));
}

DisplayFormat setSlSumFormat(const NumberFormatSettings& s)
{
    return describe(Target::Summary, s.qtyDecimals, quantities("#0;-#0"));
}

DisplayFormat setSlBandColFormat(const NumberFormatSettings& s)
{
    return describe(Target::BandColumn, s.qtyDecimals, quantities("#;-#"));
}

DisplayFormat setSlBandSumFormat(const NumberFormatSettings& s)
{
    return describe(Target::Summary, s.qtyDecimals, quantities("#;-#"));
}

// ---------------------------------------------------------------------------
// The formatter

namespace {

// A magnitude as decimal digits, rounded to a number of decimals.
struct Digits {
    QString integer; // no leading zeros; empty for a value below 1
    QString fraction; // exactly the requested number of decimals
    bool isZero() const
    {
        return integer.isEmpty() && std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c == u'0'; });
    }
};

// 15 significant digits first (what the value means as an amount), then half
// away from zero at `decimals` on those digits, so binary representation
// error never decides a rounding.
Digits toDigits(double magnitude, int decimals)
{
    const QString e = QString::number(magnitude, 'e', 14); // d.dddddddddddddde±XX
    const qsizetype ePos = e.indexOf(u'e');
    QString s = e.left(1) + e.mid(2, ePos - 2);
    int point = e.mid(ePos + 1).toInt() + 1; // digits before the decimal point
    if (point < 1) {
        s.prepend(QString(1 - point, u'0'));
        point = 1;
    }
    const qsizetype needed = point + decimals + 1;
    if (s.size() < needed)
        s.append(QString(needed - s.size(), u'0'));

    const bool roundUp = s[point + decimals] >= u'5';
    s.truncate(point + decimals);
    if (roundUp) {
        qsizetype i = s.size() - 1;
        for (; i >= 0 && s[i] == u'9'; --i)
            s[i] = u'0';
        if (i >= 0) {
            s[i] = QChar(s[i].unicode() + 1);
        } else {
            s.prepend(u'1');
            ++point;
        }
    }
    Digits d;
    d.integer = s.left(point);
    while (!d.integer.isEmpty() && d.integer[0] == u'0')
        d.integer.remove(0, 1);
    d.fraction = s.mid(point);
    return d;
}

// One section of a pattern, read once.
struct Section {
    struct Item {
        enum Kind { Literal, IntDigit, Point, FracDigit } kind;
        QString text; // Literal only
    };
    std::vector<Item> items;
    int intPlaceholders = 0;
    int minIntDigits = 0; // placeholders from the first '0' before the point on
    int decimals = 0;
    int minDecimals = 0; // placeholders up to the last '0' after the point
    bool grouping = false;
};

Section parseSection(const QString& text)
{
    Section sec;
    bool afterPoint = false;
    int firstZero = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = text.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? text.size() : end;
            sec.items.push_back({ Section::Item::Literal, text.mid(i + 1, stop - i - 1) });
            i = stop;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++sec.decimals;
                if (c == u'0')
                    sec.minDecimals = sec.decimals;
                sec.items.push_back({ Section::Item::FracDigit, {} });
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = sec.intPlaceholders;
                ++sec.intPlaceholders;
                sec.items.push_back({ Section::Item::IntDigit, {} });
            }
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            sec.items.push_back({ Section::Item::Point, {} });
        } else if (c == u',') {
            sec.grouping = true;
        } else {
            sec.items.push_back({ Section::Item::Literal, QString(c) });
        }
    }
    sec.minIntDigits = firstZero < 0 ? 0 : sec.intPlaceholders - firstZero;
    return sec;
}

// Splits at ';' outside quotes.
QStringList splitSections(const QString& pattern)
{
    QStringList parts;
    QString cur;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            parts << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    parts << cur;
    return parts;
}

QString render(const Section& sec, const Digits& d, bool minus)
{
    QString intDigits = d.integer;
    if (intDigits.size() < sec.minIntDigits)
        intDigits.prepend(QString(sec.minIntDigits - intDigits.size(), u'0'));
    QString frac = d.fraction;
    while (frac.size() > sec.minDecimals && frac.endsWith(u'0'))
        frac.chop(1);

    const qsizetype len = intDigits.size();
    QString out;
    if (minus)
        out += u'-';
    // The digit `fromRight` places left of the point, then its group separator.
    auto putDigit = [&](qsizetype fromRight) {
        out += intDigits[len - 1 - fromRight];
        if (sec.grouping && fromRight > 0 && fromRight % 3 == 0)
            out += u',';
    };
    // Integer digits beyond the placeholders go where the first placeholder
    // stands, or at the point when there is no placeholder before it.
    auto putExtraDigits = [&](qsizetype placeholders) {
        for (qsizetype j = len - 1; j >= placeholders; --j)
            putDigit(j);
    };

    int intIndex = 0;
    int fracIndex = 0;
    for (const Section::Item& item : sec.items) {
        switch (item.kind) {
        case Section::Item::Literal:
            out += item.text;
            break;
        case Section::Item::IntDigit: {
            if (intIndex == 0)
                putExtraDigits(sec.intPlaceholders);
            const qsizetype fromRight = sec.intPlaceholders - 1 - intIndex;
            if (fromRight < len)
                putDigit(fromRight);
            ++intIndex;
            break;
        }
        case Section::Item::Point:
            if (sec.intPlaceholders == 0)
                putExtraDigits(0);
            if (!frac.isEmpty())
                out += u'.';
            break;
        case Section::Item::FracDigit:
            if (fracIndex < frac.size())
                out += frac[fracIndex];
            ++fracIndex;
            break;
        }
    }
    return out;
}

} // namespace

QString formatNumber(double value, const QString& pattern)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (pattern.isEmpty())
        return QString::number(value, 'g', 15);

    const QStringList sections = splitSections(pattern);
    auto hasOwn = [&](int index) { return index < sections.size() && !sections[index].isEmpty(); };
    auto sectionText = [&](int index) { return hasOwn(index) ? sections[index] : sections[0]; };
    const double magnitude = std::fabs(value);
    const bool negative = value < 0;

    int index = value == 0 ? 2 : (negative ? 1 : 0);
    Section sec = parseSection(sectionText(index));
    Digits d = toDigits(magnitude, sec.decimals);
    if (index != 2 && d.isZero()) {
        index = 2;
        sec = parseSection(sectionText(index));
        d = toDigits(0, sec.decimals);
    }
    // A negative value shown through the first section carries the sign itself.
    const bool minus = index == 1 && !hasOwn(1);
    return render(sec, d, minus);
}

QString formatNumber(double value, const DisplayFormat& format)
{
    return formatNumber(value, format.displayFormat.value_or(QString()));
}

} // namespace kav
