#include "core/pinyin.h"

#include <QFile>
#include <QtGlobal>

// The table lives in a resource of the core library; a static library needs
// its resources registered by name before use.
static void initPinyinResource()
{
    Q_INIT_RESOURCE(core_pinyin);
}

namespace kav {

namespace {

constexpr char16_t kFirst = 0x4E00;
constexpr char16_t kLast = 0x9FA5;
constexpr int kCells = 3; // letters per character
constexpr qsizetype kTableSize = qsizetype(kLast - kFirst + 1) * kCells;

// Reads the generated table: comment lines start with '#'; each data line is
// the hex code of its first character, a blank and three cells per character,
// '_' standing for a blank cell. Returns the cells of the whole range in code
// order, or an empty array when the resource is damaged.
QByteArray loadTable()
{
    initPinyinResource();
    QFile file(QStringLiteral(":/core/pinyin/initials.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("pinyin table missing");
        return {};
    }
    QByteArray cells;
    cells.reserve(kTableSize);
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype blank = line.indexOf(' ');
        bool ok = false;
        const uint start = line.left(blank).toUInt(&ok, 16);
        if (blank < 0 || !ok || start != kFirst + uint(cells.size() / kCells)) {
            qWarning("pinyin table damaged");
            return {};
        }
        cells += line.mid(blank + 1);
    }
    if (cells.size() != kTableSize) {
        qWarning("pinyin table damaged");
        return {};
    }
    cells.replace('_', ' ');
    return cells;
}

const QByteArray& table()
{
    static const QByteArray cells = loadTable();
    return cells;
}

} // namespace

QString pinyinInitials(QChar c)
{
    const char16_t u = c.unicode();
    const QByteArray& cells = table();
    if (u < kFirst || u > kLast || cells.isEmpty())
        return {};
    return QString::fromUtf8(cells.constData() + qsizetype(u - kFirst) * kCells, kCells).trimmed();
}

QString getJm(const QString& name)
{
    const QByteArray& cells = table();
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= kFirst && u <= kLast && !cells.isEmpty()) {
            const char letter = cells[qsizetype(u - kFirst) * kCells];
            out += letter == ' ' ? c : QChar(char16_t(uchar(letter)));
        } else {
            out += c;
        }
    }
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return out;
}

} // namespace kav
