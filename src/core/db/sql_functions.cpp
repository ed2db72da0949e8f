/*
 * Gives one SQLite connection a set of scalar SQL functions, mostly after Access's, that queries
 * then call like built-in ones. registerSqlFunctions walks the table kFunctions and hands SQLite
 * each callback; SQLite later calls it with the raw argument values. The callbacks read those
 * through argText, argNumber or argDate, which decide how a text becomes a number or a date, and
 * leave a number, a text or NULL in the context. None of them raises an SQL error: input that
 * cannot be used ends as NULL, 0 or the text unchanged.
 */
#include "core/db/sql_functions.h"

#include "core/db/db.h"
#include "core/rounding.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>

#include <cmath>

namespace kav {
namespace {

QString argText(sqlite3_value* v)
{
    // The text call must come before sqlite3_value_bytes: it may convert the value to UTF-8, and
    // the byte count is that of the converted text. Passing the count keeps a text whole even when
    // it holds a zero character.
    const unsigned char* t = sqlite3_value_text(v);
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v)) : QString();
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, as `b` dies on return. A null QString
    // comes out as an empty text, not as NULL, so callers that want NULL set it themselves.
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Access's Val(): the leading number of a text, 0 when there is none.
double leadingNumber(const QString& s)
{
    // The exponent counts only when digits follow it: "12.5kg" gives 12.5, "-3e2x" gives -300 and
    // "1e" gives 1.
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return 0.0;
    return m.captured(0).trimmed().toDouble();
}

// Stricter than argNumber: the whole trimmed text must convert, so "12abc" is not numeric although
// argNumber reads 12 from it. The type is asked before argText, whose conversion could disturb it.
bool looksNumeric(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return true;
    case SQLITE_NULL:
        return false;
    default: {
        bool ok = false;
        const QString t = argText(v).trimmed();
        if (t.isEmpty())
            return false;
        t.toDouble(&ok);
        return ok;
    }
    }
}

// Texts go through leadingNumber and so never fail; NULL reads as 0 here, which is why callbacks
// that must keep NULL test for it first.
double argNumber(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_TEXT)
        return leadingNumber(argText(v));
    return sqlite3_value_double(v);
}

// roundto(x[,d]), roundcomputed(x[,d]) and round(x[,d]): NULL stays NULL,
// the decimals default to 0; only the rounding rule differs.
// roundcomputed rounds a computed product or quotient (an average, a price
// from an amount) as it stands: roundto() would first take it as an
// 8-decimal amount, and a quotient lying just below a half would then round
// up. round() rounds halves away from zero.
template <double (*Rule)(double, int)>
void fnRounding(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const int d = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    sqlite3_result_double(ctx, Rule(argNumber(argv[0]), d));
}

// The value a numeric(28,8) column keeps: SQL arithmetic on stored amounts
// writes through it, as the program's own numbers do through the binding.
void fnNumeric8(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, numeric8(argNumber(argv[0])));
}

// Counts UTF-16 units of the value's text: the number 123 has length 3, and a character outside
// the basic plane counts as 2.
void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, int(argText(argv[0]).size()));
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // QString::left returns the whole text for a negative count, so the count is raised to 0 and
    // gives an empty text instead.
    resultText(ctx, argText(argv[0]).left(qMax(0, sqlite3_value_int(argv[1]))));
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).right(qMax(0, sqlite3_value_int(argv[1]))));
}

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QString s = argText(argv[0]);
    // SQL positions start at 1 and QString's at 0: mid('abcdef', 2, 3) becomes s.mid(1, 3), "bcd".
    // A start below 1 is taken as 1. The length is held at 0 or more because QString::mid reads -1
    // as "up to the end".
    const int start = qMax(1, sqlite3_value_int(argv[1]));
    if (argc > 2)
        resultText(ctx, s.mid(start - 1, qMax(0, sqlite3_value_int(argv[2]))));
    else
        resultText(ctx, s.mid(start - 1));
}

void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // NULL answers 0 rather than NULL, so the result can stand in a condition directly.
    sqlite3_result_int(ctx, looksNumeric(argv[0]) ? 1 : 0);
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Unlike fnCdbl, which keeps NULL, this turns it into 0.
    sqlite3_result_double(ctx, isNull(argv[0]) ? 0.0 : argNumber(argv[0]));
}

// The value or its replacement is passed on with its own SQL type; without a replacement, NULL
// becomes the integer 0.
void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (!isNull(argv[0]))
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_int(ctx, 0);
}

void fnCstr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // Only floats go through numberText; integers and texts keep the text SQLite gives them.
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
        resultText(ctx, numberText(sqlite3_value_double(argv[0])));
    else
        resultText(ctx, argText(argv[0]));
}

void fnCdbl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, argNumber(argv[0]));
}

void fnClng(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // Access rounds to even when converting to an integer type.
    sqlite3_result_int64(ctx, sqlite3_int64(std::nearbyint(argNumber(argv[0]))));
}

void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // Rounds towards minus infinity, so -2.5 gives -3, where fnFix gives -2.
    sqlite3_result_int64(ctx, sqlite3_int64(std::floor(argNumber(argv[0]))));
}

void fnFix(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, sqlite3_int64(std::trunc(argNumber(argv[0]))));
}

void fnUcase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toUpper());
}

void fnLcase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toLower());
}

// Only the first ten characters count, so a time after the date is ignored. Month and day need two
// digits each: "2024/03/05 14:30" is read, "2024/3/5" is not. NULL arrives as an empty text and
// gives an invalid date, so callers test isValid() instead of isNull().
QDate argDate(sqlite3_value* v)
{
    const QString s = argText(v).trimmed();
    QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(s.left(10), QStringLiteral("yyyy/MM/dd"));
    return d;
}

// `Which` picks the part when the template is instantiated: 0 the year, 1 the month, 2 the day.
template <int Which>
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QDate d = argDate(argv[0]);
    if (!d.isValid())
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, Which == 0 ? d.year() : Which == 1 ? d.month() : d.day());
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    // Local time, in the layout that argDate and fnFormat read back.
    resultText(ctx, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// Access InStr(start, text, find): 1-based position at or after start, 0 when absent.
void fnInstr3(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    const int start = qMax(1, sqlite3_value_int(argv[0]));
    // indexOf counts from 0 and answers -1 when nothing is found, so adding 1 yields both the
    // position and the 0 for absence. For start 3, 'abcabc' and 'A', the search begins at index 2,
    // finds index 3 and returns 4.
    const int pos = argText(argv[1]).indexOf(argText(argv[2]), start - 1, Qt::CaseInsensitive);
    sqlite3_result_int(ctx, pos + 1);
}

// Access Format() for the patterns the program's SQL uses: date patterns
// (yyyy, mm, dd, hh, nn, ss) and fixed decimals such as "0.00" or "0".
void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (argc < 2)
        return resultText(ctx, argText(argv[0]));
    const QString pat = argText(argv[1]);
    // The number pattern is tried first; what it does not match is taken as a date pattern. Group
    // 2 holds the zeros after the point, so "0.00" asks for 2 decimals and "0" for none.
    static const QRegularExpression numPat(QStringLiteral("^[#0,]*0(\\.(0+))?$"));
    const auto m = numPat.match(pat);
    if (m.hasMatch()) {
        const int decimals = int(m.captured(2).size());
        QString s = QString::number(roundHalfAway(argNumber(argv[0]), decimals), 'f', decimals);
        return resultText(ctx, s);
    }
    const QString v = argText(argv[0]).trimmed();
    // Tries the longest layout first: with seconds, then with minutes, then the date alone at
    // midnight. The other order would lose the time of day. A value that is no date comes back as
    // its trimmed text.
    QDateTime dt = QDateTime::fromString(v.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(v.left(16), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!dt.isValid()) {
        const QDate d = argDate(argv[0]);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    if (!dt.isValid())
        return resultText(ctx, v);
    // Access writes minutes as "nn" and months as "mm"; Qt wants MM and mm.
    QString q = pat;
    // Months must be replaced before minutes: done the other way round, the "mm" made from "nn"
    // would turn into months. "yyyy-mm-dd hh:nn" thus ends as "yyyy-MM-dd HH:mm".
    q.replace(QStringLiteral("mm"), QStringLiteral("MM"), Qt::CaseInsensitive);
    q.replace(QStringLiteral("nn"), QStringLiteral("mm"), Qt::CaseInsensitive);
    q.replace(QStringLiteral("hh"), QStringLiteral("HH"), Qt::CaseInsensitive);
    q.replace(QStringLiteral("YYYY"), QStringLiteral("yyyy"));
    q.replace(QStringLiteral("DD"), QStringLiteral("dd"));
    resultText(ctx, dt.toString(q));
}

// Access DateDiff(interval, d1, d2): whole calendar units from d1 to d2 for the
// intervals "d" (days), "m" (months), "yyyy" (years) and "ww" (weeks).
void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString unit = argText(argv[0]).trimmed().toLower();
    const QDate a = argDate(argv[1]);
    const QDate b = argDate(argv[2]);
    if (!a.isValid() || !b.isValid())
        return sqlite3_result_null(ctx);
    qint64 r = 0;
    // Months and years compare calendar fields, not elapsed time: from 2024-01-31 to 2024-02-01 is
    // 1 month. The result is negative when the second date is the earlier one.
    if (unit == QLatin1String("m"))
        r = (b.year() - a.year()) * 12 + (b.month() - a.month());
    else if (unit == QLatin1String("yyyy") || unit == QLatin1String("y"))
        r = b.year() - a.year();
    else if (unit == QLatin1String("ww") || unit == QLatin1String("w"))
        r = a.daysTo(b) / 7;
    else
        r = a.daysTo(b);
    sqlite3_result_int64(ctx, r);
}

// Access DateAdd(interval, n, date) for "d", "m" and "yyyy", giving yyyy-MM-dd.
void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString unit = argText(argv[0]).trimmed().toLower();
    const int n = sqlite3_value_int(argv[1]);
    const QDate d = argDate(argv[2]);
    if (!d.isValid())
        return sqlite3_result_null(ctx);
    // Qt moves a day the target month lacks to that month's last day: 2024-01-31 plus 1 month is
    // 2024-02-29. Units other than months and years add days.
    QDate r = unit == QLatin1String("m") ? d.addMonths(n)
        : (unit == QLatin1String("yyyy") || unit == QLatin1String("y")) ? d.addYears(n)
                                                                           : d.addDays(n);
    resultText(ctx, r.toString(QStringLiteral("yyyy-MM-dd")));
}

// One registration: SQLite tells functions apart by name and argument count, so a function with an
// optional argument needs an entry for each count.
struct Fn {
    const char* name;
    int argc;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
};

// The entries for round take the place of SQLite's own in this connection, while instr with 3
// arguments stands beside the built-in one with 2. A callback reads argv up to its entry's argc
// without checking, so the count must cover what it reads.
const Fn kFunctions[] = {
    { "roundto", 2, fnRounding<roundTo>, true },
    { "roundto", 1, fnRounding<roundTo>, true },
    { "roundcomputed", 2, fnRounding<roundComputed>, true },
    { "round", 2, fnRounding<roundHalfAway>, true },
    { "round", 1, fnRounding<roundHalfAway>, true },
    { "numeric8", 1, fnNumeric8, true },
    { "len", 1, fnLen, true },
    { "left", 2, fnLeft, true },
    { "right", 2, fnRight, true },
    { "mid", 2, fnMid, true },
    { "mid", 3, fnMid, true },
    { "isnumeric", 1, fnIsNumeric, true },
    { "val", 1, fnVal, true },
    { "nz", 1, fnNz, true },
    { "nz", 2, fnNz, true },
    { "cstr", 1, fnCstr, true },
    { "cdbl", 1, fnCdbl, true },
    { "ccur", 1, fnCdbl, true },
    { "clng", 1, fnClng, true },
    { "cint", 1, fnClng, true },
    { "int", 1, fnInt, true },
    { "fix", 1, fnFix, true },
    { "ucase", 1, fnUcase, true },
    { "lcase", 1, fnLcase, true },
    { "year", 1, fnDatePart<0>, true },
    { "month", 1, fnDatePart<1>, true },
    { "day", 1, fnDatePart<2>, true },
    { "now", 0, fnNow, false },
    { "instr", 3, fnInstr3, true },
    { "format", 2, fnFormat, true },
    { "datediff", 3, fnDateDiff, true },
    { "dateadd", 3, fnDateAdd, true },
};

}  // namespace

// Functions belong to a connection, so each one needs this call before its first statement that
// uses them.
void registerSqlFunctions(sqlite3* db)
{
    for (const Fn& f : kFunctions) {
        int flags = SQLITE_UTF8;
        // The flag lets SQLite reuse a result for equal arguments; now() goes without it, as its
        // answer changes with the clock.
        if (f.deterministic)
            flags |= SQLITE_DETERMINISTIC;
        sqlite3_create_function_v2(db, f.name, f.argc, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
    }
}

}  // namespace kav
