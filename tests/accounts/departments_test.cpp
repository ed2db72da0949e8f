/*
 * Drives the department calls against the fixture's database and reads the tables back with plain
 * SQL, while the recorded prompt shows which message or question a call raised. The code returned
 * by add is the handle for the later calls: rename carries the new name into matching ledger rows,
 * and remove turns down a built-in or used department before it asks for confirmation.
 */
#include "accounts_fixture.h"

#include "accounts/departments.h"

namespace kavtest {

using DepartmentsTest = AccountsTest;

TEST_F(DepartmentsTest, AddRenameAndSearch)
{
    kav::Departments d(session(), prompt);
    EXPECT_EQ(d.add("  "), "");
    EXPECT_EQ(prompt.last(), "部门名称必须填写！");

    EXPECT_EQ(d.add(" 销售部 "), "100002");
    EXPECT_EQ(d.add("销售部"), "100003"); // names need not be unique
    EXPECT_EQ(value("select de_name from qmv_dept where de_sn='100002'"), "销售部");

    // The key has blanks around it and still finds the one department with that code; the empty
    // key below finds all three, 100001 and the two just added.
    const kav::SqlQuery q = d.searchQuery(" 100003 ");
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 1);
    const kav::SqlQuery all = d.searchQuery("");
    EXPECT_EQ(db().rows(all.sql, all.params).size(), 3);

    const kav::ComboList list = d.editorList();
    // Three departments plus the closing entry for adding one make four; that entry carries -1 in
    // place of a department code.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.front().text, "默认部门");
    EXPECT_EQ(list.back().text, "添加新部门...");
    EXPECT_EQ(list.back().code, "-1");
}

TEST_F(DepartmentsTest, RenameFollowsOnlyDepartmentLedgerRows)
{
    kav::Departments d(session(), prompt);
    const QString code = d.add("生产部");
    // A requisition row of the department and a purchase row of a supplier
    // that happens to share the code and the name.
    db().exec("insert into qmv_goodslist (gl_flag,gl_djh,ghs_sn,ghs_name) values ('ly','LY1',?,'生产部')", { code });
    db().exec("insert into qmv_goodslist (gl_flag,gl_djh,ghs_sn,ghs_name) values ('cj','CJ1',?,'生产部')", { code });
    db().exec("insert into qmv_goodslist (gl_flag,gl_djh,ghs_sn,ghs_name) values ('lt','LT1',?,'旧名')", { code });

    ASSERT_TRUE(d.rename(code, "制造部"));
    EXPECT_EQ(value("select de_name from qmv_dept where de_sn=?", { code }), "制造部");
    // Only LY1 changes: CJ1 has the same code and name but the flag cj, and LT1 holds a name other
    // than the department's old one.
    EXPECT_EQ(value("select ghs_name from qmv_goodslist where gl_djh='LY1'"), "制造部");
    EXPECT_EQ(value("select ghs_name from qmv_goodslist where gl_djh='CJ1'"), "生产部");
    EXPECT_EQ(value("select ghs_name from qmv_goodslist where gl_djh='LT1'"), "旧名");

    // The default department may be renamed.
    EXPECT_TRUE(d.rename("100001", "总部"));
}

TEST_F(DepartmentsTest, DeleteRefusesBuiltinAndDepartmentsInUse)
{
    kav::Departments d(session(), prompt);
    EXPECT_FALSE(d.remove("100001"));
    EXPECT_EQ(prompt.last(), "该部门是系统内置部门，不能删除！");

    struct Use {
        const char* what;
        const char* sql;
    };
    const Use uses[] = {
        { "expense entry", "insert into qmv_yyfy (gl_djh,de_sn) values ('FY1',?)" },
        { "pending requisition", "insert into qmv_bmlyd (gl_djh,de_sn) values ('LY1',?)" },
        { "production receipt", "insert into qmv_scrkd (gl_djh,de_sn) values ('SC1',?)" },
        { "ledger row", "insert into qmv_goodslist (gl_flag,gl_djh,ghs_sn) values ('st','ST1',?)" },
    };
    for (const Use& u : uses) {
        SCOPED_TRACE(u.what);
        // A fresh department in each pass keeps the rows of earlier passes from causing the
        // refusal, so only the table under test can.
        const QString code = d.add("部门");
        db().exec(QString::fromUtf8(u.sql), { code });
        prompt.clear();
        EXPECT_FALSE(d.remove(code));
        // The refusal is the sole text, so the use check comes before the confirmation question.
        EXPECT_EQ(prompt.texts(), QStringList { "该部门已经在使用，不能删除！" });
        EXPECT_EQ(value("select count(*) from qmv_dept where de_sn=?", { code }), "1");
    }

    const QString unused = d.add("临时部");
    prompt.clear();
    prompt.no();
    EXPECT_FALSE(d.remove(unused));
    EXPECT_EQ(prompt.texts(), QStringList { "您确定要删除该部门信息吗！" });
    prompt.yes();
    EXPECT_TRUE(d.remove(unused));
    EXPECT_EQ(value("select count(*) from qmv_dept where de_sn=?", { unused }), "0");
}

} // namespace kavtest
