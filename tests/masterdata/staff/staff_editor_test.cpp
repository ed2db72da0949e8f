/*
 * Adds, loads and modifies staff members through kav::StaffEditor and checks the rows it leaves in
 * qmv_user. Names are trimmed and must be unique, and the short code and the commission caption
 * are worked out by the editor. A rename also has to reach the ledgers and customer lists that
 * hold the member's name as text, and it must do so completely or not at all. The last test covers
 * the warehouse choices, which depend on the session's settings and login, and the built-in
 * member's fixed warehouse.
 */
#include "account_set.h"
#include "core/prompt.h"
#include "core/session.h"
#include "db_faults.h"
#include "masterdata/staff/staff_editor.h"

#include "qt_print.h"

#include <gtest/gtest.h>

namespace {

class StaffEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s().login = { QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"), {}, {} };
    }
    QString row(const QString& code, const char* cols)
    {
        // cols may be a whole SQL expression, so one call can compare several columns. Joining
        // with || gives null as soon as one part is null, so an unset column makes the comparison
        // fail.
        return db().value(QStringLiteral("select %1 from qmv_user where u_sn=?").arg(QLatin1String(cols)), { code });
    }
    qint64 idOf(const QString& code)
    {
        return db().value("select id from qmv_user where u_sn=?", { code }).toLongLong();
    }
    // Changes the settings held in the session and not the database; an editor built earlier sees
    // the new value on its next call.
    void setting(const char* column, const QString& value) { s().settings.values.insert(QLatin1String(column), value); }

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    kavtest::AccountSet prog;
    kav::ScriptedPrompt prompt;
    // Declared last because it is built from prog and prompt, and members are built in order of
    // declaration.
    kav::StaffEditor editor { prog.session(), prompt };
};

TEST_F(StaffEditorTest, AddStoresTheMemberWithCodeShortCodeAndCaption)
{
    kav::StaffFields f;
    f.name = QStringLiteral(" 张三 ");
    f.duty = QStringLiteral("销售");
    f.method = 1;
    f.rate = 5;
    f.threshold = 20;
    f.stock = false;
    const QString code = editor.add(f);
    // The built-in member holds 100001, so the first member added gets 100002.
    EXPECT_EQ(code, QStringLiteral("100002"));
    // The blanks around the name are gone, ZS comes from the initials of 张三, and method 1 gives
    // the caption 按毛利提成. No warehouse was chosen, which is stored as -1 with the name 所有仓库.
    EXPECT_EQ(row(code, "u_name||'/'||u_jm||'/'||u_tcfs||'/'||u_tctxt||'/'||ck_sn||'/'||ck_name"),
        QStringLiteral("张三/ZS/1/按毛利提成/-1/所有仓库"));
    EXPECT_EQ(row(code, "u_tc"), QStringLiteral("5"));
    EXPECT_EQ(row(code, "u_zdlr"), QStringLiteral("20"));
    // Yes/no columns joined as texts (a server joins no two numbers with ||).
    EXPECT_EQ(row(code,
                  "cast(u_cg as text)||cast(u_xs as text)||cast(u_kc as text)||cast(u_jy as text)||"
                  "cast(u_cgpl as text)||cast(u_xspl as text)"),
        QStringLiteral("110000"));
}

TEST_F(StaffEditorTest, NamesMustBeGivenAndUnique)
{
    kav::StaffFields f;
    f.name = QStringLiteral("  ");
    EXPECT_TRUE(editor.add(f).isEmpty());
    EXPECT_EQ(prompt.last(), QStringLiteral("员工姓名必须填写！"));
    f.name = QStringLiteral("默认员工");
    EXPECT_TRUE(editor.add(f).isEmpty());
    EXPECT_EQ(prompt.last(), QStringLiteral("员工姓名不能重复！"));
    // Keeping one's own name on modify is allowed; taking another's is not.
    f.name = QStringLiteral("李四");
    const QString code = editor.add(f);
    ASSERT_FALSE(code.isEmpty());
    // The uniqueness check must leave out the member's own row, or no member could be saved
    // without a new name.
    EXPECT_TRUE(editor.modify(idOf(code), f));
    f.name = QStringLiteral("默认员工");
    EXPECT_FALSE(editor.modify(idOf(code), f));
    // The built-in member and 李四; the two refused adds left no row.
    EXPECT_EQ(db().value("select count(*) from qmv_user"), QStringLiteral("2"));
}

TEST_F(StaffEditorTest, SalesAmountMethodStoresNoThreshold)
{
    kav::StaffFields f;
    f.name = QStringLiteral("王五");
    f.method = 0;
    // Method 0 has no use for a threshold, so 300 is stored as 0. The modify below tries the same
    // with 12, since both ways of saving have to drop it.
    f.threshold = 300;
    const QString code = editor.add(f);
    EXPECT_EQ(row(code, "u_zdlr"), QStringLiteral("0"));
    EXPECT_EQ(row(code, "u_tctxt"), QStringLiteral("按销售额提成"));
    kav::StaffFields loaded;
    ASSERT_TRUE(editor.load(idOf(code), loaded));
    loaded.threshold = 12;
    EXPECT_TRUE(editor.modify(idOf(code), loaded));
    EXPECT_EQ(row(code, "u_zdlr"), QStringLiteral("0"));
}

TEST_F(StaffEditorTest, RenameIsCarriedIntoLedgersAndSalesmanLists)
{
    kav::StaffFields f;
    f.name = QStringLiteral("张三");
    const QString code = editor.add(f);
    // The second name begins with the first one. Were the rename done by replacing text inside the
    // lists, 张三丰 would turn into 张小三丰.
    f.name = QStringLiteral("张三丰");
    editor.add(f);
    db().exec("insert into qmv_goodslist (gl_djh,u_name) values ('XS1','张三'),('XS2','张三丰')");
    db().exec("insert into qmv_xjyh (gl_djh,u_name) values ('XS1','张三')");
    db().exec("insert into qmv_zcmx (zc_note,u_name) values ('x','张三')");
    // Salesman lists are names that each end with a comma. The longer name stands first, so a
    // search for 张三 meets it before the real entry.
    db().exec("update qmv_khxx set kh_uname='张三丰,张三,默认员工,'");

    kav::StaffFields g;
    ASSERT_TRUE(editor.load(idOf(code), g));
    g.name = QStringLiteral("张小三");
    ASSERT_TRUE(editor.modify(idOf(code), g));
    // The row of XS2 belongs to the other member and keeps its name.
    EXPECT_EQ(db().value("select group_concat(u_name,'|') from (select u_name from qmv_goodslist order by id)"),
        QStringLiteral("张小三|张三丰"));
    EXPECT_EQ(db().value("select u_name from qmv_xjyh where gl_djh='XS1'"), QStringLiteral("张小三"));
    EXPECT_EQ(db().value("select u_name from qmv_zcmx where zc_note='x'"), QStringLiteral("张小三"));
    EXPECT_EQ(db().value("select kh_uname from qmv_khxx"), QStringLiteral("张三丰,张小三,默认员工,"));
    // The short code follows the new name: ZS has become ZXS.
    EXPECT_EQ(row(code, "u_jm"), QStringLiteral("ZXS"));
}

// A rename whose carry-over fails part way changes nothing: no ledger rows
// under the new name while the staff row and the salesman lists keep the old.
TEST_F(StaffEditorTest, ARenameThatFailsPartWayChangesNothing)
{
    kav::StaffFields f;
    f.name = QStringLiteral("张三");
    const QString code = editor.add(f);
    db().exec("insert into qmv_goodslist (gl_djh,u_name) values ('XS1','张三')");
    db().exec("insert into qmv_zcmx (zc_note,u_name) values ('x','张三')");
    // Taken after the setup rows and before the fault, so a difference can come only from what the
    // failed modify leaves behind.
    const kavtest::Snapshot before = kavtest::snapshotOf(db());
    // Fails the rename at the moment it updates qmv_zcmx. Whatever it wrote before that has to be
    // rolled back for the two snapshots to match.
    kavtest::injectFault(db(), "before update on qmv_zcmx");
    f.name = QStringLiteral("张小三");
    // A database failure leaves modify as an exception; the result false is for refusals such as a
    // duplicate name.
    EXPECT_THROW(editor.modify(idOf(code), f), kav::DbError);
    kavtest::removeFault(db());
    EXPECT_EQ(kavtest::snapshotDifference(before, kavtest::snapshotOf(db())), "");
}

TEST_F(StaffEditorTest, WarehouseScopesAndTheBuiltInMember)
{
    db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号仓','100009,')");
    // Puts the choices into one text as name:code in list order, so a single comparison checks
    // both content and order.
    auto texts = [](const kav::ComboList& l) {
        QStringList out;
        for (const auto& i : l)
            out << i.text + QLatin1Char(':') + i.code;
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(texts(editor.warehouses()), QStringLiteral("所有仓库:-1,主仓库:100001,二号仓:100002"));
    // With this setting on and a login outside the administrator role, just the warehouse whose
    // ck_asn lists operator 100009 is offered. The entry for all warehouses moves from first to
    // last place.
    setting("cs_cgyh", QStringLiteral("1"));
    s().login = { QStringLiteral("100009"), QStringLiteral("clerk"), QStringLiteral("100002"), {}, {} };
    EXPECT_EQ(texts(editor.warehouses()), QStringLiteral("二号仓:100002,所有仓库:-1"));

    kav::StaffFields f;
    ASSERT_TRUE(editor.load(idOf(QStringLiteral("100001")), f));
    // For the built-in member the warehouse is kept without a refusal: modify returns true and
    // saves the duty, while ck_sn stays -1.
    f.ckSn = QStringLiteral("100002");
    f.ckName = QStringLiteral("二号仓");
    f.duty = QStringLiteral("店长");
    EXPECT_TRUE(editor.modify(idOf(QStringLiteral("100001")), f));
    EXPECT_EQ(row(QStringLiteral("100001"), "u_duty||'/'||ck_sn||'/'||ck_name"), QStringLiteral("店长/-1/所有仓库"));
}

} // namespace
