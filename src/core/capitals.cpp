#include "core/capitals.h"
#include "core/number_format.h"

#include <algorithm>

namespace kav {

namespace {

constexpr char16_t kDigits[] = u"零壹贰叁肆伍陆柒捌玖";

// Unit of the digit at position p, counted from the right of the fen string
// (p = 1 is fen, 3 the yuan digit).
// clang-format off
const char16_t* const kUnits[] = {
    u"",  // unused: positions start at 1
    u"分", u"角", u"", u"拾", u"佰", u"仟", u"万", u"拾", u"佰", u"仟",
    u"亿", u"拾", u"佰", u"仟", u"万亿", u"拾", u"佰", u"仟", u"亿亿", u"拾",
    u"佰", u"仟", u"万亿亿", u"拾", u"佰", u"仟", u"亿亿亿", u"拾", u"佰", u"仟",
};
// clang-format on
constexpr int kMaxPosition = 30; // 28 integer digits and two decimals

// 万, 亿, 万亿, ... stand at 7, 11, 15, ...
bool isGroupPosition(int p)
{
    return p > 4 && (p + 1) % 4 == 0;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isPlainNumber(const QString& t)
{
    int points = 0;
    bool digit = false;
    for (QChar c : t) {
        if (c == u'.')
            ++points;
        else if (isDigit(c))
            digit = true;
        else
            return false;
    }
    return digit && points <= 1;
}

// The amount as a whole number of fen, written as digits (may start with zeros).
QString fenDigits(const QString& t)
{
    const qsizetype point = t.indexOf(u'.');
    const QString whole = point < 0 ? t : t.left(point);
    const bool belowOne = std::all_of(whole.begin(), whole.end(), [](QChar c) { return c == u'0'; });

    // A short text below 1 (0, .5, 0.5, .05, .29) holds at most two decimals:
    // its fen are exact and lose their leading zeros, so .05 is just 伍分.
    if (t.size() < 4 && belowOne) {
        const QString dec = point < 0 ? QString() : t.mid(point + 1);
        const int fen = (dec.size() > 0 ? dec[0].digitValue() * 10 : 0) + (dec.size() > 1 ? dec[1].digitValue() : 0);
        return QString::number(fen);
    }

    qsizetype lead = 0;
    while (lead < t.size() && t[lead] == u'0')
        ++lead;
    const QString rest = t.mid(lead);
    const qsizetype p = rest.indexOf(u'.');
    if (p < 0)
        return rest + QStringLiteral("00");
    const QString integer = rest.left(p);
    QString decimals = rest.mid(p + 1).left(2); // further decimals are dropped
    decimals.append(QString(2 - decimals.size(), u'0'));
    if (p == 0) {
        // Nothing before the point: keep the fen digits with their zeros, so
        // 0.05 reads 零伍分. A single decimal is padded to whole fen: taken as
        // it stands, 00.5 would read 伍分, a tenth of the amount. A point that
        // ends the text has no fen at all.
        return rest.size() == 1 ? QString() : decimals;
    }
    return integer + decimals;
}

} // namespace

QString getJeDx(const QString& amount)
{
    QString t = amount;
    QString prefix;
    if (t.startsWith(u'-')) {
        prefix = QStringLiteral("负");
        t.remove(0, 1);
    }
    if (!isPlainNumber(t))
        return {};

    const QString f = fenDigits(t);
    if (f.size() > kMaxPosition)
        return {};

    QString out;
    bool needGroupUnit = true;
    bool pendingZero = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const int p = int(f.size() - i);
        const int d = f[i].digitValue();
        if (d != 0) {
            if (pendingZero)
                out += kDigits[0];
            out += kDigits[d];
            out += QString::fromUtf16(kUnits[p]);
            pendingZero = false;
            needGroupUnit = !isGroupPosition(p);
        } else {
            pendingZero = true;
            if (isGroupPosition(p) && needGroupUnit) {
                out += QString::fromUtf16(kUnits[p]);
                pendingZero = false;
                needGroupUnit = false;
            }
        }
        if (p == 3) {
            out += u'元';
            pendingZero = false;
        }
    }
    if (f.endsWith(QStringLiteral("00")))
        out += u'整';

    if (out.isEmpty() || out == QStringLiteral("整"))
        return QStringLiteral("零元整");
    return prefix + out;
}

QString getJeDxOfAmount(double amount)
{
    return getJeDx(formatNumber(amount, QStringLiteral("#.00")));
}

} // namespace kav
