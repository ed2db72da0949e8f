// A backup made by an earlier build lacks the columns and tables defined
// since: it is restored, and the restored set is brought to the definitions
// at once, so that the same session saves and approves on it.
#include "receipt_fixture.h"

#include "core/db/server_copy.h"
#include "core/schema/schema_ops.h"
#include "masterdata/sets/backup_restore.h"
#include "masterdata/sets/backup_service.h"
#include "test_server.h"

#include <QDir>
#include <QTemporaryDir>

namespace kavtest {

TEST_F(ReceiptTest, ABackupOfAnEarlierBuildIsRestoredAndUpgradedSoReceiptsAreApproved)
{
    struct Case {
        const char* what;
        const char* sql;
        const char* present;
    };
    // The approval writes both into the ledger table.
    const Case cases[] = {
        { "a column defined since", "alter table qmv_goodslist drop column gl_checker",
            "select count(gl_checker) from qmv_goodslist" },
        { "a table defined since", "drop table qmv_goodslist", "select count(*) from qmv_goodslist" },
    };
    QTemporaryDir bk;
    ASSERT_TRUE(bk.isValid());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,gc_sn) values (?,'备份中的商品','X','个','')",
            { QStringLiteral("K%1").arg(++n) });
        const QString made = bk.filePath(QStringLiteral("made%1.DAT").arg(n));
        ASSERT_TRUE(kav::BackupService(s(), &prompt).copyOpenDatabase(made)) << prompt.last().toStdString();
        // The backup as the earlier build made it.
        const QString older = bk.filePath(QStringLiteral("older%1.DAT").arg(n));
        const QString readable = readableBackup(made);
        {
            kav::Db other;
            other.open(readable);
            other.exec(QString::fromUtf8(c.sql));
        }
        if (onServer()) {
            kav::dumpServerDatabase(readable, older);
            dropServerDatabase(readable);
        } else {
            ASSERT_TRUE(QFile::rename(made, older));
        }
        // A goods item the restore takes away again.
        db().exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,gc_sn) values ('Z','备份后的商品','Z','个','')");

        prompt.clear();
        ASSERT_TRUE(kav::BackupRestore(s(), prompt).restore(older)) << prompt.texts().join("|").toStdString();
        EXPECT_EQ(prompt.texts().size(), 1) << prompt.texts().join("|").toStdString();
        EXPECT_EQ(text("select count(*) from qmv_goods where g_sn='Z'"), "0");
        EXPECT_EQ(text("select count(*) from qmv_goods where g_sn=?", { QStringLiteral("K%1").arg(n) }), "1");
        EXPECT_NO_THROW(text(QString::fromUtf8(c.present)));
        EXPECT_NO_THROW(kav::refuseDamagedTables(s().dm()));

        // In the same session a receipt is saved and approved.
        const QString djh = service().newNumber(today);
        addLine(djh, "A", 3, 10);
        const QString saved = save(input(djh, 30));
        ASSERT_FALSE(saved.isEmpty()) << prompt.texts().join("|").toStdString();
        kav::ApproveResult approved = kav::ApproveResult::NotFound;
        EXPECT_NO_THROW(approved = service().approve(prompt, saved)) << prompt.texts().join("|").toStdString();
        EXPECT_EQ(approved, kav::ApproveResult::Posted) << prompt.texts().join("|").toStdString();
        EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=? and g_sn='A'", { saved }), "1");
        EXPECT_EQ(text("select gl_checker from qmv_goodslist where gl_djh=? and g_sn='A'", { saved }), "admin");
    }
}

} // namespace kavtest
