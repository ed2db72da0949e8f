// The account-set list changes or deletes a registry row another PC changed,
// or deleted and made again under the same code and file, after the window
// read it: refused with the reason, nothing written, no file deleted.
#include "interrupting_prompt.h"
#include "system_tools_fixture.h"
#include "test_data.h"

#include "core/registry_read.h"
#include "masterdata/sets/account_sets.h"

#include <QFileInfo>

namespace kavtest {

namespace {

class AccountSetsMeanwhileTest : public SystemToolsTest {
protected:
    QString idOf(const QString& sn)
    {
        for (const kav::AccountSetRow& r : kav::AccountSets(session(), prompt).list())
            if (r.zt_sn == sn)
                return r.id;
        return {};
    }
    QString registry()
    {
        kav::RegistryRead reg(session().dm());
        return kavtest::rowsText(reg.db(), "select zt_sn,zt_name,zt_dbname from qmv_xtzt order by zt_sn");
    }
};

} // namespace

TEST_F(AccountSetsMeanwhileTest, ARegistryRowChangedOrReplacedMeanwhileIsNotWritten)
{
    kav::AccountSets::Fields f;
    f.name = QStringLiteral("乙");
    ASSERT_EQ(kav::AccountSets(session(), prompt).saveNew(f), "100002");
    auto other = otherCopy(set.dir(), session());
    kav::RegistryRead otherRead(other->dm());
    kav::Db& otherRegistry = otherRead.db();

    struct Case {
        const char* name;
        const char* elsewhere;
        bool remove;
        QString told;
    };
    const Case cases[] = {
        { "modify, renamed elsewhere", "update qmv_xtzt set zt_name='丙' where zt_sn='100002'", false,
            kav::kRowChanged },
        { "modify, deleted and made again",
            "delete from qmv_xtzt where zt_sn='100002';"
            "insert into qmv_xtzt (zt_sn,zt_name,zt_default,zt_forbid,zt_dbname) "
            "values ('100002','丁',0,0,'qmv_100002.mdb')",
            false, kav::kRowGone },
        { "delete, deleted and made again under its code and file",
            "delete from qmv_xtzt where zt_sn='100002';"
            "insert into qmv_xtzt (zt_sn,zt_name,zt_default,"
            "zt_forbid,zt_dbname) values "
            "('100002','戊',0,0,'qmv_100002.mdb')",
            true, kav::kRowGone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterruptingPrompt p;
        kav::AccountSets sets(session(), p);
        const kav::ShownRow shown = sets.shownSet(idOf("100002"));
        const auto elsewhere = [&] {
            for (const QString& sql : QString::fromUtf8(c.elsewhere).split(';', Qt::SkipEmptyParts))
                otherRegistry.exec(sql);
        };
        bool done = false;
        QString before;
        if (c.remove) {
            p.meanwhile = [&] {
                elsewhere();
                before = registry();
            };
            done = sets.remove(shown);
        } else {
            elsewhere();
            before = registry();
            kav::AccountSets::Fields g;
            g.name = QStringLiteral("改名");
            done = sets.saveModi(shown, g);
        }
        EXPECT_FALSE(done);
        EXPECT_EQ(p.last(), c.told);
        EXPECT_EQ(registry(), before);
        EXPECT_TRUE(QFileInfo::exists(dataFile("qmv_100002.mdb")));
    }
}

} // namespace kavtest
