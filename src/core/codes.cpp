/*
 * Works out the next free code or document number by reading the largest one stored and adding
 * one, and answers whether a value or number is already present. Table and column names pass
 * through identifier() before they are spliced into SQL text, while values travel as bound
 * parameters. Master codes go through maxCodeSql and nextCode; document numbers go through
 * largestWithPrefix, once per table that shares the series. Goods-class and goods codes derive
 * their prefix first and then search below it. Only saveNewGcValue and saveGcName write, and the
 * former needs the class row to exist already.
 */
#include "core/codes.h"

#include "core/like_pattern.h"
#include "core/pinyin.h"
#include "core/registry_read.h"
#include "core/session.h"

#include <stdexcept>

namespace kav {

using namespace codes_detail;

namespace codes_detail {

// SQL placeholders cannot stand for table or column names, so this check is what keeps arbitrary
// text out of the statements built here. The result refers to the argument itself and is valid
// only as long as that argument lives.
const QString& identifier(const QString& name)
{
    if (!isSafeIdentifier(name))
        throw DbError(QStringLiteral("invalid identifier: %1").arg(name));
    return name;
}

// Surrounding blanks are tolerated, so " 100005 " gives 100005. Empty text, letters and values
// beyond 64 bits throw.
qint64 toInteger(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return v;
}

QString likePrefix(const QString& prefix)
{
    return likeLiteral(prefix) + QLatin1Char('%');
}

} // namespace codes_detail

namespace {

// An empty maximum means no code is stored yet; "100009" gives "100010".
QString nextCode(const QString& largest)
{
    return largest.isEmpty() ? QStringLiteral("100001") : QString::number(toInteger(largest) + 1);
}

QString maxCodeSql(const QString& table, const QString& column)
{
    return QStringLiteral("select max(%1) as sn from %2").arg(identifier(column), identifier(table));
}

// The largest value of `column` starting with `p`, read as a range on the
// text (p <= x < p with its last character raised) so that an index on the
// column serves it instead of a scan.
QString largestWithPrefix(Db& db, const QString& table, const QString& column, const QString& p)
{
    // `p` must not be empty, because its last character is raised. "XS240315" gives the upper
    // bound "XS240316"; a final 9 becomes ":", the character right after it, so the range still
    // covers every number starting with `p`.
    QString upper = p;
    upper[upper.size() - 1] = QChar(upper.at(upper.size() - 1).unicode() + 1);
    return db.value(QStringLiteral("select %1 from %2 where %1>=? and %1<? order by %1 desc limit 1")
                        .arg(identifier(column), identifier(table)),
        { p, upper });
}

QDate documentDate(const QString& date)
{
    const QString d = date.left(10);
    // The strict form needs two-digit months and days. For "2024-3-5 10:20" the first ten
    // characters do not parse, so the text before the first blank is tried with one-digit parts
    // allowed.
    QDate out = QDate::fromString(d, QStringLiteral("yyyy-MM-dd"));
    if (!out.isValid())
        out = QDate::fromString(date.section(QLatin1Char(' '), 0, 0), QStringLiteral("yyyy-M-d"));
    if (!out.isValid())
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid date").arg(date).toStdString());
    return out;
}

// Tests the value read, not the row: a row whose selected column is empty text counts as absent.
bool hasValue(Db& db, const QString& sql, const Params& params)
{
    return !db.value(sql, params).isEmpty();
}

} // namespace

QString getNewSn(Session& session, const QString& table, const QString& column)
{
    return nextCode(session.db().value(maxCodeSql(table, column)));
}

QString getNewSnZt(Session& session, const QString& table, const QString& column)
{
    // Must stay in scope until the value is read, since it keeps the registry open for the query.
    RegistryRead registry(session.dm());
    return nextCode(registry.db().value(maxCodeSql(table, column)));
}

QString getNewDjh(Session& session, const QString& table, const QString& column, const QString& prefix)
{
    return getNewDjhByDate(session, table, column, prefix, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

QString getNewDjhByDate(
    Session& session, const QString& table, const QString& column, const QString& prefix, const QString& date)
{
    Db& db = session.db();
    const QString p = prefix + documentDate(date).toString(QStringLiteral("yyMMdd"));
    QString m = largestWithPrefix(db, table, column, p);

    // Numbers of the same series that live in other tables.
    QStringList more;
    if (prefix == QLatin1String("XS"))
        more << QStringLiteral("qmv_posxssp") << QStringLiteral("qmv_lsxssptemp") << QStringLiteral("qmv_pzzc")
             << QStringLiteral("qmv_pzzctmp");
    else if (prefix == QLatin1String("YF") || prefix == QLatin1String("FK") || prefix == QLatin1String("YS")
        || prefix == QLatin1String("SK"))
        more << QStringLiteral("qmv_ysyfk_dj");
    // All candidates start with the same `p`, so with counters of equal length the text comparison
    // picks the highest one. An empty `m` loses to any number found.
    for (const QString& t : more) {
        const QString v = largestWithPrefix(db, t, QStringLiteral("gl_djh"), p);
        if (v > m)
            m = v;
    }

    // The positions fit a two-letter prefix: 2 letters and 6 date digits put the counter at index
    // 8. "XS24031510007" has 13 characters, its counter reads 10007, and the result is
    // "XS24031510008". Shorter numbers carry no full counter, so the series starts at 10001.
    if (m.size() > 12) {
        qint64 c = toInteger(m.mid(8, 5));
        // Counters below the starting range are lifted, so 00042 also leads to 10001.
        if (c < 10000)
            c = 10000;
        return p + QString::number(c + 1);
    }
    return p + QStringLiteral("10001");
}

bool isDjhUsedByOther(Session& session, const QString& table, const QString& column, const QString& number)
{
    Db& db = session.db();
    const QString q = QStringLiteral("select %1 as sn from %2 where %1=?").arg(identifier(column), identifier(table));
    const QString me = session.login.a_name;
    bool used = false;
    // Asks in two steps because a row whose a_name is null matches neither = nor <>. Such a row
    // counts as taken when the operator has no row under the number; otherwise only rows naming
    // another operator do.
    if (hasValue(db, q, { number })) {
        if (!hasValue(db, q + QStringLiteral(" and a_name=?"), { number, me }))
            used = true; // the number exists and none of its rows is this operator's
        else
            used = hasValue(db, q + QStringLiteral(" and a_name<>?"), { number, me });
    }
    // Here the operator is not compared: even the operator's own line in these two tables makes
    // the number taken.
    if (!used && number.startsWith(QLatin1String("XS"))) {
        used = hasValue(db, QStringLiteral("select gl_djh as sn from qmv_lsxssptemp where gl_djh=?"), { number })
            || hasValue(db, QStringLiteral("select gl_djh as sn from qmv_posxssp where gl_djh=?"), { number });
    }
    return used;
}

QString getNewGcSn(Session& session, int gcKey)
{
    Db& db = session.db();
    const QString parent = db.value(QStringLiteral("select gc_pid from qmv_goodsclass where gc_key=?"), { gcKey });
    // A parent key of 1 marks the top level, where only 4-digit codes compete for the maximum.
    if (parent == QLatin1String("1")) {
        const QString m = db.value(QStringLiteral("select max(gc_sn) as gcsn from qmv_goodsclass where len(gc_sn)=4"));
        return m.isEmpty() ? QStringLiteral("1000") : QString::number(toInteger(m) + 1);
    }
    const QString s = db.value(QStringLiteral("select gc_sn from qmv_goodsclass where gc_key=?"), { parent });
    // The exact length keeps deeper descendants out of the maximum. Below "1000", the sibling
    // "1000104" counts but "1000104100" does not.
    const QString m = db.value(QStringLiteral("select max(gc_sn) as gcsn from qmv_goodsclass "
                                              "where gc_sn like ? escape '\\' and len(gc_sn)=?"),
        { likePrefix(s), int(s.size()) + 3 });
    if (m.isEmpty())
        return s + QStringLiteral("100");
    // Only the last three digits are counted up, so the length of the parent's code does not
    // matter: "1000104" gives "1000105".
    return m.left(m.size() - 3) + QString::number(toInteger(m.right(3)) + 1);
}

QString getNewSpSn(Session& session, const QString& classNumber)
{
    Db& db = session.db();
    auto padded = [](QString x, int width) {
        while (x.size() < width)
            x += QLatin1Char('0');
        return x;
    };
    // isnumeric() answers a number on both engines, so the conditions compare
    // it (a server takes no number as a truth value).
    auto firstCode = [&padded](const QString& x) { return padded(x, 7) + QLatin1Char('1'); };
    auto largestOf8 = [&db](const QString& prefix) {
        return db.value(QStringLiteral("select max(g_sn) from qmv_goods "
                                       "where len(g_sn)=8 and isnumeric(g_sn)<>0 and g_sn like ? escape '\\'"),
            { likePrefix(prefix) });
    };

    const QString p = padded(classNumber, 3);
    // The most recently added numeric code under the prefix decides how long the new code will be.
    const QString newest = db.value(QStringLiteral("select g_sn from qmv_goods where isnumeric(g_sn)<>0 "
                                                   "and g_sn like ? escape '\\' order by id desc limit 1"),
        { likePrefix(p) });
    if (newest.isEmpty()) {
        const QString m = largestOf8(p);
        return m.isEmpty() ? firstCode(p) : QString::number(toInteger(m) + 1);
    }

    // Longer codes, such as 13-digit ones, do not set the length; the search then looks at 8-digit
    // codes. If there are none, the maximum is not a number and the first code of the prefix is
    // used.
    const int len = qMin(int(newest.size()), 8);
    const QString m = db.value(QStringLiteral("select max(g_sn) from qmv_goods "
                                              "where g_sn like ? escape '\\' and isnumeric(g_sn)<>0 and len(g_sn)=?"),
        { likePrefix(p), len });
    bool ok = false;
    const qint64 mv = m.trimmed().toLongLong(&ok);
    if (!ok || mv == 0)
        return firstCode(p);
    const QString r = QString::number(mv + 1);
    // "12000057" gives "12000058", which keeps the prefix. "12099999" gives "12100000", which has
    // left "120", so the search goes on under "121".
    if (r.startsWith(p))
        return r;
    // The running number ran into the next prefix: continue there.
    const QString p2 = r.left(p.size());
    const QString m2 = largestOf8(p2);
    return m2.isEmpty() ? firstCode(p2) : QString::number(toInteger(m2) + 1);
}

void saveNewGcValue(Session& session, int gcKey)
{
    Db& db = session.db();
    const QString name = db.value(QStringLiteral("select gc_name from qmv_goodsclass where gc_key=?"), { gcKey });
    // Reads the row's parent from the table, so gc_pid must be stored before this call.
    const QString sn = getNewGcSn(session, gcKey);
    db.exec(QStringLiteral("update qmv_goodsclass set gc_sn=?,gc_jm=?,gc_cid=? where gc_key=?"),
        { sn, getJm(name), gcKey, gcKey });
}

// The name and the short code derived from it change in one statement, so they cannot drift apart.
void saveGcName(Session& session, int gcKey, const QString& name)
{
    session.db().exec(
        QStringLiteral("update qmv_goodsclass set gc_name=?,gc_jm=? where gc_key=?"), { name, getJm(name), gcKey });
}

QString getFirstId(Session& session, const QString& table, const QString& column, const QString& value)
{
    return session.db().value(
        QStringLiteral("select id from %1 where %2=? order by id limit 1").arg(identifier(table), identifier(column)),
        { value });
}

// Selects id rather than the column, so a match on an empty `value` is still seen as existing.
bool isValueExists(Session& session, const QString& table, const QString& column, const QString& value)
{
    return hasValue(session.db(),
        QStringLiteral("select id from %1 where %2=? order by id desc limit 1")
            .arg(identifier(table), identifier(column)),
        { value });
}

// Only the two names are checked; `condition` enters the statement as written, and its
// placeholders take `params` in order.
bool isRecExists(
    Session& session, const QString& table, const QString& column, const QString& condition, const Params& params)
{
    return hasValue(session.db(),
        QStringLiteral("select %1 from %2 %3 limit 1").arg(identifier(column), identifier(table), condition), params);
}

} // namespace kav
