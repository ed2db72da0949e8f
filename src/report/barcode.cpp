/*
 * Encodes text as Code 128 or EAN-13 and paints the result as filled rectangles. Each encoder
 * turns its input into a row of modules, the narrowest bar or space, and sets valid_ only at the
 * end, so an early return leaves an invalid barcode that still holds its text. paint knows nothing
 * of the encoding: it scales the modules and quiet zones to the rectangle and relies on the fixed
 * EAN-13 layout only for guard bars and digit positions.
 */
#include "report/barcode.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kav {

namespace {

// Widths of bar, space, bar, space, bar, space (the stop symbol has a seventh
// bar) for the Code 128 symbol values 0 to 106.
const char* const kCode128[107] = {
    "212222",
    "222122",
    "222221",
    "121223",
    "121322",
    "131222",
    "122213",
    "122312",
    "132212",
    "221213",
    "221312",
    "231212",
    "112232",
    "122132",
    "122231",
    "113222",
    "123122",
    "123221",
    "223211",
    "221132",
    "221231",
    "213212",
    "223112",
    "312131",
    "311222",
    "321122",
    "321221",
    "312212",
    "322112",
    "322211",
    "212123",
    "212321",
    "232121",
    "111323",
    "131123",
    "131321",
    "112313",
    "132113",
    "132311",
    "211313",
    "231113",
    "231311",
    "112133",
    "112331",
    "132131",
    "113123",
    "113321",
    "133121",
    "313121",
    "211331",
    "231131",
    "213113",
    "213311",
    "213131",
    "311123",
    "311321",
    "331121",
    "312113",
    "312311",
    "332111",
    "314111",
    "221411",
    "431111",
    "111224",
    "111422",
    "121124",
    "121421",
    "141122",
    "141221",
    "112214",
    "112412",
    "122114",
    "122411",
    "142112",
    "142211",
    "241211",
    "221114",
    "413111",
    "241112",
    "134111",
    "111242",
    "121142",
    "121241",
    "114212",
    "124112",
    "124211",
    "411212",
    "421112",
    "421211",
    "212141",
    "214121",
    "412121",
    "111143",
    "111341",
    "131141",
    "114113",
    "114311",
    "411113",
    "411311",
    "113141",
    "114131",
    "311141",
    "411131",
    "211412",
    "211214",
    "211232",
    "2331112",
};

// These values are also indexes into kCode128. Their meaning depends on the set in force: in set
// B, 99 switches to set C, while in set C it stands for the digit pair 99 and 100 switches back to
// B.
constexpr int kCodeC = 99;
constexpr int kCodeB = 100;
constexpr int kStartB = 104;
constexpr int kStartC = 105;
constexpr int kStop = 106;

// EAN-13 left-hand digits with odd parity (set A); set C is their inverse and
// set B the inverse read backwards.
const char* const kEanA[10]
    = { "0001101", "0011001", "0010011", "0111101", "0100011", "0110001", "0101111", "0111011", "0110111", "0001011" };
// Which of the six left digits use set B, chosen by the first digit.
const char* const kEanParity[10]
    = { "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB", "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA" };

constexpr int kCode128Quiet = 10;
// Counted in modules. The left zone also has to hold the first digit, which paint writes there.
constexpr int kEanQuietLeft = 11;
constexpr int kEanQuietRight = 7;

// isDigit also accepts the digits of other scripts; the bound of 128 leaves 0 to 9, so callers may
// subtract '0'.
int digitRun(const QString& s, int from)
{
    int n = 0;
    while (from + n < s.size() && s[from + n].isDigit() && s[from + n].unicode() < 128)
        ++n;
    return n;
}

// Starts with a bar and alternates: "212222" becomes 11011001100, 11 modules. Six widths end in a
// space, so the next symbol can start with a bar again; the stop symbol's seventh width closes the
// code with a bar.
void appendPattern(std::vector<bool>& modules, const char* widths)
{
    bool bar = true;
    for (const char* w = widths; *w; ++w) {
        for (int i = 0; i < *w - '0'; ++i)
            modules.push_back(bar);
        bar = !bar;
    }
}

void appendBits(std::vector<bool>& modules, const QString& bits)
{
    for (QChar c : bits)
        modules.push_back(c == QLatin1Char('1'));
}

QString inverted(const char* bits)
{
    QString out;
    for (const char* b = bits; *b; ++b)
        out += *b == '1' ? QLatin1Char('0') : QLatin1Char('1');
    return out;
}

} // namespace

// The start value and the first data symbol both have weight 1. For "AB" in set B the symbols are
// 104, 33 and 34: 104 + 33 * 1 + 34 * 2 = 205, and 205 % 103 = 102.
int Barcode::code128Checksum(const std::vector<int>& startAndData)
{
    if (startAndData.empty())
        return 0;
    long sum = startAndData[0];
    for (size_t i = 1; i < startAndData.size(); ++i)
        sum += long(startAndData[i]) * long(i);
    return int(sum % 103);
}

Barcode Barcode::code128(const QString& text)
{
    Barcode b;
    b.text_ = text;
    if (text.isEmpty())
        return b;
    // Set B stores a character as its code minus 32, so this range keeps every value inside the
    // pattern table.
    for (QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 126)
            return b;
    }
    std::vector<int> v;
    const int n = int(text.size());
    // Set C packs two digits into one symbol, which pays off from four
    // digits at the start or end and from six in the middle.
    const int lead = digitRun(text, 0);
    // A text of just two digits also starts in set C, where it takes one symbol instead of two;
    // "123" stays in set B.
    bool setC = (lead >= 4) || (lead == n && n == 2);
    v.push_back(setC ? kStartC : kStartB);
    int i = 0;
    while (i < n) {
        const int run = digitRun(text, i);
        if (setC) {
            if (run >= 2) {
                v.push_back((text[i].unicode() - '0') * 10 + (text[i + 1].unicode() - '0'));
                i += 2;
                continue;
            }
            // Fewer than two digits are left, so this pass goes on to write one character in set
            // B; run is then too short for worthC to switch straight back.
            v.push_back(kCodeB);
            setC = false;
        }
        // "AB12345" ends in a run of five: after A and B, the 1 is written in set B as 17, then
        // come 99 for the switch and the pairs 23 and 45.
        const bool worthC = (run >= 4 && i + run == n) || run >= 6;
        if (worthC) {
            if (run % 2) { // an odd digit goes first in set B
                v.push_back(text[i].unicode() - 32);
                ++i;
            }
            v.push_back(kCodeC);
            setC = true;
            continue;
        }
        v.push_back(text[i].unicode() - 32);
        ++i;
    }
    // The checksum must be taken while v holds just the start and data symbols, before the stop
    // symbol is added.
    v.push_back(code128Checksum(v));
    v.push_back(kStop);
    for (int s : v)
        appendPattern(b.modules_, kCode128[s]);
    b.symbols_ = std::move(v);
    b.valid_ = true;
    return b;
}

int Barcode::ean13CheckDigit(const QString& twelveDigits)
{
    if (twelveDigits.size() != 12 || digitRun(twelveDigits, 0) != 12)
        return -1;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (twelveDigits[i].unicode() - '0') * (i % 2 ? 3 : 1);
    // For 690123456789 the sum is 26 + 34 * 3 = 128, so the digit is 2. The outer % 10 turns a
    // result of 10 into 0.
    return (10 - sum % 10) % 10;
}

Barcode Barcode::ean13(const QString& text)
{
    Barcode b;
    b.ean_ = true;
    const QString code = text.trimmed();
    b.text_ = code;
    if ((code.size() != 12 && code.size() != 13) || digitRun(code, 0) != code.size())
        return b;
    const int check = ean13CheckDigit(code.left(12));
    // A wrong thirteenth digit is refused, not corrected: 6901234567890 stays invalid because its
    // check digit is 2.
    if (code.size() == 13 && code[12].unicode() - '0' != check)
        return b;
    const QString full = code.left(12) + QChar('0' + check);
    b.text_ = full;
    // The first digit gets no bars of its own; it only picks the sets of the next six. A 6 gives
    // ABBBAA, so the second digit uses set A and the third set B.
    const char* parity = kEanParity[full[0].unicode() - '0'];
    appendBits(b.modules_, QStringLiteral("101"));
    for (int i = 1; i <= 6; ++i) {
        const int d = full[i].unicode() - '0';
        if (parity[i - 1] == 'A') {
            appendBits(b.modules_, QString::fromUtf8(kEanA[d]));
        } else {
            // Digit 0 is 0001101 in set A, 1110010 inverted and 0100111 once reversed.
            QString bits = inverted(kEanA[d]);
            std::reverse(bits.begin(), bits.end());
            appendBits(b.modules_, bits);
        }
    }
    appendBits(b.modules_, QStringLiteral("01010"));
    for (int i = 7; i <= 12; ++i)
        appendBits(b.modules_, inverted(kEanA[full[i].unicode() - '0']));
    appendBits(b.modules_, QStringLiteral("101"));
    b.valid_ = true;
    return b;
}

void Barcode::paint(QPainter& p, const QRectF& rect, bool showText, const QFont& font) const
{
    p.save();
    p.setFont(font);
    const QFontMetricsF fm(font, p.device());
    // The text takes at most half the height, so the bars keep at least the other half.
    const double textH = showText ? std::min(fm.height(), rect.height() / 2) : 0.0;
    if (!valid_) {
        p.setPen(Qt::black);
        p.drawText(rect, Qt::AlignCenter, text_);
        p.restore();
        return;
    }
    const int quietL = ean_ ? kEanQuietLeft : kCode128Quiet;
    const int quietR = ean_ ? kEanQuietRight : kCode128Quiet;
    // An EAN-13 symbol has 3 + 42 + 5 + 42 + 3 = 95 modules, 113 with its quiet zones, so a
    // rectangle 226 units wide gives modules of 2 units.
    const double mw = rect.width() / double(int(modules_.size()) + quietL + quietR);
    const double barsH = rect.height() - textH;
    // EAN guard bars reach half-way into the digits.
    auto isGuard = [&](int m) { return m < 3 || (m >= 45 && m < 50) || m >= 92; };
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    int m = 0;
    const int total = int(modules_.size());
    while (m < total) {
        if (!modules_[size_t(m)]) {
            ++m;
            continue;
        }
        int end = m;
        // Neighbouring bar modules are drawn as one rectangle, so no hairline gaps can appear
        // inside a wide bar at fractional module widths.
        while (end < total && modules_[size_t(end)] && (!ean_ || isGuard(end) == isGuard(m)))
            ++end;
        const double h = (ean_ && isGuard(m)) ? barsH + textH / 2 : barsH;
        p.drawRect(QRectF(rect.left() + (quietL + m) * mw, rect.top(), (end - m) * mw, h));
        m = end;
    }
    if (showText && textH > 0) {
        p.setPen(Qt::black);
        const double ty = rect.top() + barsH;
        if (ean_) {
            const double x0 = rect.left() + quietL * mw;
            p.drawText(QRectF(rect.left(), ty, quietL * mw, textH), Qt::AlignCenter, text_.left(1));
            p.drawText(QRectF(x0 + 3 * mw, ty, 42 * mw, textH), Qt::AlignCenter, text_.mid(1, 6));
            // The right six digits start at module 50, after the left guard (3), the left digits
            // (42) and the middle guard (5).
            p.drawText(QRectF(x0 + 50 * mw, ty, 42 * mw, textH), Qt::AlignCenter, text_.mid(7, 6));
        } else {
            p.drawText(QRectF(rect.left(), ty, rect.width(), textH), Qt::AlignCenter, text_);
        }
    }
    p.restore();
}

} // namespace kav
