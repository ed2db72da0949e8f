/*
 * Checks warehouse maintenance through Ckgl: which saves and deletes are refused, which tables a
 * new name has to reach, and what the quick search lists. An empty code passed to save adds a
 * warehouse, a given one changes that warehouse. The outcome is read back from the tables as well
 * as from the answer and the last prompt.
 */
#include "goods_fixture.h"

#include "masterdata/goods/ckgl.h"

namespace kavtest {

// Has a second operator, so that a list can hold more than one. Its fields() hides the goods one
// of the base class, which addGoods still uses.
class WarehouseTest : public GoodsTest {
protected:
    void SetUp() override
    {
        GoodsTest::SetUp();
        db().exec("insert into qmv_admin (a_sn,a_name,r_sn,a_jyt) values ('100002','张三','100002',0)");
    }
    kav::Ckgl::Fields fields(const QString& name, bool isDefault, QStringList ops = { "admin" })
    {
        kav::Ckgl::Fields f;
        f.name = name;
        f.isDefault = isDefault;
        f.operatorNames = ops;
        return f;
    }
};

TEST_F(WarehouseTest, ExactlyOneDefaultWarehouse)
{
    kav::Ckgl ck(session(), prompt);
    // Asks to be the default too: clearing the old default before the operator check would leave
    // no default warehouse.
    EXPECT_FALSE(ck.save({}, fields("二号库", true, {})));
    EXPECT_EQ(prompt.last(), "必须选择操作员！");
    EXPECT_EQ(value("select ck_name from qmv_ckxx where ck_default<>0"), "主仓库");

    ASSERT_TRUE(ck.save({}, fields("二号库", true, { "admin", "张三" })));
    EXPECT_EQ(value("select group_concat(ck_name) from qmv_ckxx where ck_default<>0"), "二号库");
    const kav::Rows r = db().rows("select * from qmv_ckxx where ck_name='二号库'");
    EXPECT_EQ(r.text(0, "ck_sn"), "100002");
    EXPECT_EQ(r.text(0, "ck_aname"), "admin,张三,");
    // Codes stand in the same order as the names above, each followed by a comma, the last one
    // too.
    EXPECT_EQ(r.text(0, "ck_asn"), "100001,100002,");
    // The short code is the pinyin initials: Er Hao Ku.
    EXPECT_EQ(r.text(0, "ck_jm"), "EHK");

    ASSERT_TRUE(ck.save("100001", fields("主仓库", true)));
    EXPECT_EQ(value("select group_concat(ck_sn) from qmv_ckxx where ck_default<>0"), "100001");

    // Operator lists that would not fit their 200 characters are refused
    // rather than cut inside a name.
    QStringList many;
    // Ten names of 9 characters and fifteen of 10, each with a comma, make 100 + 165 = 265
    // characters.
    for (int i = 0; i < 25; ++i)
        many << QStringLiteral("operator%1").arg(i);
    prompt.clear();
    EXPECT_FALSE(ck.save("100002", fields("二号库", false, many)));
    EXPECT_EQ(prompt.last(), "选择的操作员太多，请减少操作员！");
    EXPECT_EQ(value("select ck_aname from qmv_ckxx where ck_sn='100002'"), "admin,张三,");

    kav::Ckgl::Fields loaded;
    ASSERT_TRUE(ck.load("100002", loaded));
    // The comma at the end of the stored list must not give an empty third name.
    EXPECT_EQ(loaded.operatorNames, (QStringList { "admin", "张三" }));
}

TEST_F(WarehouseTest, DeleteRefusesWarehousesInUse)
{
    kav::Ckgl ck(session(), prompt);
    ASSERT_TRUE(ck.save({}, fields("空库", false)));
    const QString code = value("select ck_sn from qmv_ckxx where ck_name='空库'");
    struct Case {
        const char* setup;
        const char* cleanup;
    } cases[] = {
        { "insert into qmv_goodslist (gl_flag,g_sn,ck_sn) values ('qc','X',?)", "delete from qmv_goodslist" },
        { "insert into qmv_jhd (gl_djh,ck_sn) values ('CJ24010110001',?)", "delete from qmv_jhd" }, // pending
        { "insert into qmv_kcdbd (gl_djh,ck_in) values ('DB24010110001',?)", "delete from qmv_kcdbd" },
        { "insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl) values ('X',?,1,1)", "delete from qmv_kcsp where g_sn='X'" },
    };
    for (const Case& c : cases) {
        // The ? takes the warehouse's code. The row is deleted again after the checks, so that
        // each case is refused for its own row and the delete further down can succeed.
        db().exec(c.setup, { code });
        prompt.clear();
        EXPECT_FALSE(ck.remove(code)) << c.setup;
        EXPECT_EQ(prompt.last(), "该仓库中有商品，或已发生过业务，不能删除！");
        db().exec(c.cleanup);
    }
    EXPECT_FALSE(ck.remove("100001"));
    EXPECT_EQ(prompt.last(), "该仓库为系统内置仓库，不能删除！");
    // An empty stock row (the pseudo goods has one in every warehouse) does
    // not refuse the delete and is left as it is.
    db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl) values ('00000000',?,0,0)", { code });
    prompt.yes();
    EXPECT_TRUE(ck.remove(code));
    EXPECT_EQ(value("select count(*) from qmv_ckxx where ck_sn=?", { code }), "0");
    EXPECT_EQ(value("select count(*) from qmv_kcsp where ck_sn=?", { code }), "1");
}

TEST_F(WarehouseTest, RenameReachesTheLedgerAndTheCashJournal)
{
    addGoods("W1", "货", 1, 1);
    // This row has the warehouse's name but no code, so the rename has to find it by the old name.
    db().exec("insert into qmv_xjyh (gl_djh,ck_name) values ('XJ1','主仓库')");
    kav::Ckgl ck(session(), prompt);
    ASSERT_TRUE(ck.save("100001", fields("总仓,A", true)));
    // The ledgers take the new name cleaned as a name.
    EXPECT_EQ(value("select ck_name from qmv_goodslist where g_sn='W1'"), "总仓，A");
    EXPECT_EQ(value("select ck_name from qmv_xjyh where gl_djh='XJ1'"), "总仓，A");
}

TEST_F(WarehouseTest, QuickSearchTreatsWildcardsAsText)
{
    kav::Ckgl ck(session(), prompt);
    ASSERT_TRUE(ck.save({}, fields("北区库", false)));
    auto names = [&](const QString& t) {
        const kav::SqlQuery q = ck.listQuery(t);
        // The parameters go along because the query is nested here with its placeholders.
        return db().value("select group_concat(ck_name) from (" + q.sql + ")", q.params);
    };
    EXPECT_EQ(names(""), "主仓库,北区库");
    EXPECT_EQ(names("bqk"), "北区库");
    // In LIKE a bare _ stands for any one character and would list both warehouses.
    EXPECT_EQ(names("_"), "");
}

} // namespace kavtest
