/*
 * Proposes the next document number for a day and picks the supplier to use by default. A number
 * is a prefix, six date digits and a count that starts at 10001; because numbers of one prefix and
 * day share that layout, the largest text is also the latest number. Nothing is reserved here:
 * both functions only read, so a second caller gets the same proposal until a row with that number
 * is stored.
 */
#include "posting/common_lookups.h"

#include "core/db/db.h"

#include <QDate>
#include <QStringList>

namespace kav::posting_lookups {

namespace {

// Largest number of `table`.`column` between P (inclusive) and the next prefix.
QString maxNumber(Db& db, const QString& table, const QString& column, const QString& p)
{
    return db.value(QStringLiteral("select max(%1) from %2 where %1 like ?").arg(column, table),
                    {p + QLatin1Char('%')});
}

}  // namespace

QString newDjhByDate(Db& db, const QString& table, const QString& column, const QString& prefix,
                     const QString& date)
{
    const QDate d = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
    const QString p = prefix + d.toString(QStringLiteral("yyMMdd"));
    QString m = maxNumber(db, table, column, p);
    QStringList extra;
    if (prefix == QLatin1String("XS"))
        extra = {QStringLiteral("qmv_posxssp"), QStringLiteral("qmv_lsxssptemp"), QStringLiteral("qmv_pzzc"),
                 QStringLiteral("qmv_pzzctmp")};
    else if (prefix == QLatin1String("YF") || prefix == QLatin1String("FK") || prefix == QLatin1String("YS")
             || prefix == QLatin1String("SK"))
        extra = {QStringLiteral("qmv_ysyfk_dj")};
    for (const QString& t : extra) {
        const QString other = maxNumber(db, t, QStringLiteral("gl_djh"), p);
        if (other > m)
            m = other;
    }
    if (m.size() > 12) {
        // A two-letter prefix and six date digits fill positions 0 to 7, so the count is the five
        // characters from 8 on: 10007 gives 10008. A smaller or unreadable count is lifted to
        // 10000 first.
        int c = m.mid(8, 5).toInt();
        if (c < 10000)
            c = 10000;
        return p + QString::number(c + 1);
    }
    return p + QStringLiteral("10001");
}

QString defaultGhsSn(Db& db)
{
    const QString sn = db.value(
        QStringLiteral("select ghs_sn from qmv_ghsxx where ghs_default<>0 and ghs_forbid=0 order by id limit 1"));
    if (!sn.isEmpty())
        return sn;
    return db.value(QStringLiteral("select ghs_sn from qmv_ghsxx where ghs_forbid=0 order by id limit 1"));
}

}  // namespace kav::posting_lookups
