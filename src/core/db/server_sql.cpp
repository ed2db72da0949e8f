/*
 * Rewrites a statement from the embedded engine's dialect into text the server accepts. A table
 * definition first has its column types replaced by regular expressions; then serverSql scans the
 * text once from left to right, each branch consuming one token and moving the index past it.
 * Because quoted text and line comments are consumed whole, a question mark or keyword inside them
 * is not taken for a parameter or a word. The scan carries three things along: the last word seen,
 * a stack of open parentheses and the highest parameter number.
 */
#include "core/db/server_sql.h"

#include <QRegularExpression>

#include <vector>

namespace kav {

namespace {

// A digit may continue a word but not start one, so a number is copied character by character
// instead of being looked up as a keyword.
bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Column types of a table definition as the server keeps them.
QString serverTypes(QString ddl)
{
    const auto ci = QRegularExpression::CaseInsensitiveOption;
    static const QRegularExpression counter(
        QStringLiteral("\\binteger\\s+constraint\\s+\\w+\\s+primary\\s+key\\s+autoincrement\\b"), ci);
    // Matches only when "not null" follows; the captured part is put back, giving "yesno not
    // null".
    static const QRegularExpression bit(QStringLiteral("\\bbit(\\s+not\\s+null)"), ci);
    static const QRegularExpression text(
        QStringLiteral("\\b(n?varchar|n?char|text|memo)(\\s*\\(\\s*\\d+\\s*\\))?(\\s+collate\\s+nocase)?"), ci);
    static const QRegularExpression real(QStringLiteral("\\breal\\b"), ci);
    static const QRegularExpression integer(QStringLiteral("\\b(int|integer|long|smallint)\\b"), ci);
    static const QRegularExpression nocase(QStringLiteral("\\s+collate\\s+nocase\\b"), ci);
    ddl.replace(counter, QStringLiteral("bigserial primary key"));
    ddl.replace(bit, QStringLiteral("yesno\\1"));
    ddl.replace(text, QStringLiteral("citext"));
    ddl.replace(real, QStringLiteral("float8"));
    ddl.replace(integer, QStringLiteral("bigint"));
    ddl.replace(nocase, QString());
    return ddl;
}

// The pattern is anchored at the start, so a query that merely mentions a table keeps its words
// out of the type replacements.
bool isTableDefinition(const QString& sql)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(create\\s+(temp\\s+|temporary\\s+)?table|alter\\s+table)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

} // namespace

namespace {

// The next word of `sql` from `at`, spaces skipped ("" at a non-word).
QStringView nextWord(const QString& sql, int at)
{
    const int len = int(sql.size());
    while (at < len && sql[at].isSpace())
        ++at;
    int end = at;
    while (end < len && isWordChar(sql[end]))
        ++end;
    return QStringView(sql).mid(at, end - at);
}

// Whether a derived table closed just before `at` has no alias: the server
// wants one, SQLite does not.
bool lacksAlias(const QString& sql, int at)
{
    const int len = int(sql.size());
    while (at < len && sql[at].isSpace())
        ++at;
    if (at >= len || sql[at] == QLatin1Char(')') || sql[at] == QLatin1Char(',') || sql[at] == QLatin1Char(';'))
        return true;
    static const char* const clauses[] = { "where", "order", "group", "union", "limit", "having", "except", "intersect",
        "left", "right", "inner", "join", "cross", "offset", "on" };
    const QStringView w = nextWord(sql, at);
    for (const char* k : clauses)
        if (w.compare(QString::fromUtf8(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString serverSql(const QString& input, int* params)
{
    const QString sql = isTableDefinition(input) ? serverTypes(input) : input;
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    const int len = int(sql.size());
    int i = 0;
    // Open parentheses; true for a derived table (a select right after
    // "from" or "join"), which gets an alias where it has none.
    std::vector<bool> parens;
    // A view into the constant local text, so it stays valid through the scan. Spaces do not clear
    // it, which lets "from (" be recognised across them.
    QStringView lastWord;
    int derived = 0;
    while (i < len) {
        const QChar c = sql[i];
        if (c == QLatin1Char('(')) {
            const bool afterFrom = lastWord.compare(QLatin1String("from"), Qt::CaseInsensitive) == 0
                || lastWord.compare(QLatin1String("join"), Qt::CaseInsensitive) == 0;
            const QStringView inner = nextWord(sql, i + 1);
            // One entry is pushed for every parenthesis, derived table or not, so that each
            // closing one pops its own. For "from (select * from (select 1))" the inner table
            // closes first and gets kav_derived1, the outer one kav_derived2.
            parens.push_back(afterFrom
                && (inner.compare(QLatin1String("select"), Qt::CaseInsensitive) == 0
                    || inner.compare(QLatin1String("with"), Qt::CaseInsensitive) == 0));
            lastWord = QStringView();
            out += c;
            ++i;
        } else if (c == QLatin1Char(')')) {
            const bool table = !parens.empty() && parens.back();
            if (!parens.empty())
                parens.pop_back();
            out += c;
            ++i;
            if (table && lacksAlias(sql, i))
                out += QStringLiteral(" as kav_derived%1").arg(++derived);
            lastWord = QStringView();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A literal or a quoted name, doubled quotes included.
            int j = i + 1;
            // In 'it''s' the doubled quote is stepped over as a pair and the scan goes on to the
            // last quote. Without a closing quote the rest of the text is copied and the outer
            // loop ends.
            while (j < len) {
                if (sql[j] == c) {
                    if (j + 1 < len && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += QStringView(sql).mid(i, qMin(j + 1, len) - i);
            i = j + 1;
        } else if (c == QLatin1Char('[')) {
            const int j = sql.indexOf(QLatin1Char(']'), i + 1);
            if (j < 0) {
                out += QStringView(sql).mid(i);
                break;
            }
            QString name = sql.mid(i + 1, j - i - 1);
            // Only ASCII letters are lowered: [OrderNo] becomes "orderno", while other letters
            // keep their case.
            for (QChar& ch : name)
                if (ch.unicode() < 128)
                    ch = ch.toLower();
            out += QLatin1Char('"') + name + QLatin1Char('"');
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < len && sql[i + 1] == QLatin1Char('-')) {
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = len;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('?')) {
            // "?" takes the next parameter, "?N" the N-th (SQLite's numbered
            // form, for a value used twice).
            int j = i + 1;
            while (j < len && sql[j].isDigit())
                ++j;
            if (j > i + 1) {
                const int k = QStringView(sql).mid(i + 1, j - i - 1).toInt();
                out += QLatin1Char('$') + QString::number(k);
                // The count is the highest number used, not the number of marks. In "a = ?2 and b
                // = ?" the first gives $2 and the plain mark then continues with $3, so three
                // parameters are reported.
                n = qMax(n, k);
            } else {
                out += QLatin1Char('$') + QString::number(++n);
            }
            i = j;
        } else if (isWordStart(c) && (i == 0 || !isWordChar(sql[i - 1]))) {
            int j = i + 1;
            while (j < len && isWordChar(sql[j]))
                ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            lastWord = word;
            if (word.compare(QLatin1String("like"), Qt::CaseInsensitive) == 0) {
                out += QLatin1String("ilike");
            } else if (word.compare(QLatin1String("ifnull"), Qt::CaseInsensitive) == 0) {
                out += QLatin1String("coalesce");
            } else if (word.compare(QLatin1String("real"), Qt::CaseInsensitive) == 0) {
                // The server's real is a single-precision number.
                out += QLatin1String("float8");
            } else if (word.compare(QLatin1String("collate"), Qt::CaseInsensitive) == 0) {
                // "collate nocase": the text columns compare without case already.
                // "collate binary" has no such collation on the server (the
                // word is reserved there, a syntax error): the comparison
                // stays the column's own, without case. A text that must
                // match exactly is matched in the program (holdsExactly).
                int k = j;
                while (k < len && sql[k].isSpace())
                    ++k;
                // The character after the name must not continue the word, so a longer name that
                // merely begins with "nocase" does not match.
                const auto collation = [&](QLatin1String name) {
                    return QStringView(sql).mid(k, name.size()).compare(name, Qt::CaseInsensitive) == 0
                        && (k + name.size() >= len || !isWordChar(sql[k + name.size()]));
                };
                if (collation(QLatin1String("nocase"))) {
                    // Skips the six letters of the name, so neither it nor "collate" reaches the
                    // output. For another collation j stays after "collate", and its name is
                    // copied by the next turns of the loop.
                    j = k + 6;
                } else if (collation(QLatin1String("binary"))) {
                    j = k + 6;
                } else {
                    out += word;
                }
            } else {
                out += word;
            }
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    if (params)
        *params = n;
    return out;
}

} // namespace kav
