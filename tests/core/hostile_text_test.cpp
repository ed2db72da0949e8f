// Every text that can be typed, pasted or imported is stored and read back
// whole on both engines, or refused with the same Chinese message on both
// and nothing stored: a text holding a NUL, which a server takes as a C
// string and would keep cut while the save reported success. Never a text
// stored cut.
#include "account_set.h"
#include "hostile_texts.h"

#include "core/db/db.h"
#include "core/db/text_params.h"
#include "core/exception_text.h"

#include <gtest/gtest.h>

namespace kavtest {

namespace {

// One column of each kind of text the account set keeps.
struct Field {
    const char* table;
    const char* column;
};
const Field kFields[] = {
    { "qmv_goods", "g_sn" }, // a code, varchar (32)
    { "qmv_goods", "g_name" }, // a name, nvarchar (128)
    { "qmv_goods", "g_sptm" }, // a barcode, nvarchar (64)
    { "qmv_log", "log_note" }, // a note, nvarchar (200)
    { "qmv_cgsp", "g_xlh" }, // serial numbers, text
    { "qmv_cgsp", "jh_bz" }, // a line note
};

TEST(HostileTextTest, EveryTextIsStoredWholeOrRefusedNeverCut)
{
    AccountSet set;
    kav::Db& db = set.db();
    for (const Field& f : kFields) {
        const QString table = QString::fromLatin1(f.table), column = QString::fromLatin1(f.column);
        for (const HostileText& h : hostileTexts()) {
            SCOPED_TRACE((table + "." + column + ": " + h.name).toStdString());
            const QString count = QStringLiteral("select count(*) from %1").arg(table);
            const QString before = db.value(count);
            QString refusal;
            try {
                kav::Transaction tx(db);
                db.exec(QStringLiteral("insert into %1 (%2) values (?)").arg(table, column), { h.text });
                tx.commit();
            } catch (const kav::DbError& e) {
                refusal = e.message();
            }
            if (holdsNul(h.text)) {
                EXPECT_EQ(refusal, kav::kTextWithNul);
                EXPECT_EQ(kav::describeException(refusal).text, kav::kTextWithNul);
                EXPECT_EQ(db.value(count), before);
                // Nor is it looked for as a shorter text.
                EXPECT_THROW(db.value(QStringLiteral("select count(*) from %1 where %2=?").arg(table, column),
                                 { h.text }),
                    kav::DbError);
                continue;
            }
            ASSERT_TRUE(refusal.isEmpty()) << refusal.toStdString();
            const QString id = db.value(QStringLiteral("select max(id) from %1").arg(table));
            const kav::Rows r = db.rows(QStringLiteral("select %1 from %2 where id=?").arg(column, table), { id });
            ASSERT_EQ(r.size(), 1);
            EXPECT_EQ(r.text(0, 0), h.text);
            EXPECT_EQ(db.value(QStringLiteral("select count(*) from %1 where id=? and %2=?").arg(table, column),
                          { id, h.text }),
                "1");
            // Changed to another such text and back.
            db.exec(QStringLiteral("update %1 set %2=? where id=?").arg(table, column), { h.text + h.text, id });
            EXPECT_EQ(db.value(QStringLiteral("select %1 from %2 where id=?").arg(column, table), { id }),
                h.text + h.text);
            db.exec(QStringLiteral("delete from %1 where id=?").arg(table), { id });
        }
    }
    // A NUL in an update leaves the row as it was.
    db.exec("insert into qmv_log (log_time,a_name,log_note) values ('2025-01-01','admin','原文')");
    const QString id = db.value("select max(id) from qmv_log");
    EXPECT_THROW(db.exec("update qmv_log set log_note=? where id=?", { QString::fromUtf16(u"新\0文", 3), id }),
        kav::DbError);
    EXPECT_EQ(db.value("select log_note from qmv_log where id=?", { id }), QString::fromUtf8("原文"));
}

} // namespace

} // namespace kavtest
