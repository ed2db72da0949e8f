#pragma once

#include "core/db/db.h"
#include "report/report.h"
#include "temp_program.h"

#include <gtest/gtest.h>

#include <QString>

namespace kavtest {

// A temporary account set with a line table to bind reports to.
class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        prog.openEmptyAccountSet();
        db().exec("create table lines (id INTEGER PRIMARY KEY AUTOINCREMENT, g_sn varchar(20) COLLATE NOCASE, "
                  "g_name varchar(60) COLLATE NOCASE, gc_name varchar(20) COLLATE NOCASE, sl REAL, dj REAL, je REAL)");
    }
    kav::Db& db() { return prog.db(); }

    // n lines: goods i, quantity i, price 1.5, amount 1.5 * i; class "A" for
    // the first half and "B" for the rest.
    kav::Rows lines(int n)
    {
        kav::Transaction tx(db());
        for (int i = 1; i <= n; ++i) {
            db().exec("insert into lines (g_sn, g_name, gc_name, sl, dj, je) values (?, ?, ?, ?, ?, ?)",
                { QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("商品%1").arg(i),
                    i <= n / 2 ? QStringLiteral("A") : QStringLiteral("B"), double(i), 1.5, 1.5 * i });
        }
        tx.commit();
        return db().rows("select * from lines order by id");
    }

    // A template from the body of its root element.
    static kav::ReportTemplate tpl(const QString& body, const QString& page = QString())
    {
        const QString pageXml = page.isEmpty()
            ? QStringLiteral("<page width=\"210\" height=\"297\" left=\"10\" top=\"10\" right=\"10\" bottom=\"10\"/>")
            : page;
        return kav::ReportTemplate::fromXml(
            (QStringLiteral("<kavreport version=\"1\">") + pageXml + body + QStringLiteral("</kavreport>")).toUtf8());
    }

    TempProgram prog;
};

} // namespace kavtest
