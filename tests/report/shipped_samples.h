#pragma once

// The shipped report templates filled with sample data: every field a
// template reads gets rows (numbers where it prints numbers, dates where it
// formats dates, texts elsewhere), every variable a text.
#include "core/db/db.h"
#include "report/report.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace kavtest {

inline QString shippedDir()
{
    return QDir(QStringLiteral(KAV_SOURCE_DIR)).filePath(QStringLiteral("resources/program/report"));
}

inline QStringList shippedFiles()
{
    return QDir(shippedDir()).entryList({ QStringLiteral("*.fr3") }, QDir::Files, QDir::Name);
}

// What a template reads: the fields of each data set (true when printed as a
// number) and the variables.
struct Needs {
    QMap<QString, QMap<QString, bool>> fields;
    QSet<QString> variables;
};

inline Needs needsOf(const kav::ReportTemplate& t)
{
    static const QRegularExpression field(QStringLiteral(R"re((\w+)\."(\w+)")re"));
    static const QRegularExpression variable(QStringLiteral(R"(\[(\w+)\])"));
    static const QSet<QString> functions { QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Now") };
    Needs n;
    for (const kav::Band& b : t.bands) {
        if (!b.dataSet.isEmpty())
            n.fields[b.dataSet];
        for (const kav::ReportObject& o : b.objects) {
            const bool numeric
                = o.format.startsWith(QLatin1String("fixed")) || o.format.startsWith(QLatin1String("number"));
            for (auto m = field.globalMatch(o.text); m.hasNext();) {
                const auto hit = m.next();
                bool& isNumber = n.fields[hit.captured(1)][hit.captured(2)];
                isNumber = isNumber || numeric || o.text.contains(QLatin1String("SUM("));
            }
            for (auto m = variable.globalMatch(o.text); m.hasNext();) {
                const QString name = m.next().captured(1);
                if (!functions.contains(name))
                    n.variables.insert(name);
            }
        }
    }
    return n;
}

// count rows with every field the template reads: row i prints 1.25 * i
// where a number is printed, a date in May 2024, else "样例<i>".
inline kav::Rows sampleRows(
    kav::Db& db, const QString& ds, const QMap<QString, bool>& fields, const kav::ReportTemplate& t, int count = 12)
{
    const QString table = QStringLiteral("sample_") + ds;
    db.exec(QStringLiteral("drop table if exists ") + table);
    QStringList cols = fields.keys();
    if (cols.isEmpty())
        cols << QStringLiteral("x");
    db.exec(QStringLiteral("create table %1 (%2)").arg(table, cols.join(QLatin1Char(','))));
    const QString marks = QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(','));
    const QByteArray xml = t.toXml();
    for (int i = 1; i <= count; ++i) {
        kav::Params p;
        for (const QString& c : cols) {
            const bool date = xml.contains((QStringLiteral("%1.&quot;%2&quot;").arg(ds, c)).toUtf8())
                && (c.endsWith(QLatin1String("rq")) || c == QLatin1String("gl_kdrq"));
            if (fields.value(c))
                p.push_back(1.25 * i);
            else if (date)
                p.push_back(QStringLiteral("2024-05-%1 10:00").arg((i - 1) % 28 + 1, 2, 10, QLatin1Char('0')));
            else if (c == QLatin1String("g_sptm"))
                p.push_back(QStringLiteral("69012345678%1").arg(i % 10));
            else
                p.push_back(QStringLiteral("样例%1").arg(i));
        }
        db.exec(QStringLiteral("insert into %1 values (%2)").arg(table, marks), p);
    }
    return db.rows(QStringLiteral("select * from ") + table);
}

// Loads a shipped template and fills it with sample data; true when it has
// data rows.
inline bool bindSamples(kav::Report& rep, kav::Db& db, const QString& file, int count = 12)
{
    rep.loadFromFile(QDir(shippedDir()).filePath(file));
    const Needs n = needsOf(rep.reportTemplate());
    for (const QString& v : n.variables)
        rep.setVariable(v, QStringLiteral("变量") + v);
    bool rows = false;
    for (auto it = n.fields.begin(); it != n.fields.end(); ++it) {
        rep.setDataSet(it.key(), sampleRows(db, it.key(), it.value(), rep.reportTemplate(), count));
        rows = rows || !it.value().isEmpty();
    }
    return rows;
}

} // namespace kavtest
