/*
 * Checks the report template catalogue against an account set: which rows each group lists, how
 * the default rows are put back and which file names are accepted. The catalogue works on the
 * session whose database the tests query directly, so changes made here by SQL are what it sees. A
 * scripted prompt supplies the answers and keeps the messages.
 */
#include "account_set.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/sets/report_catalogue.h"

#include "qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

class ReportTemplatesTest : public ::testing::Test {
protected:
    int count(int index)
    {
        const kav::SqlQuery q = kav::ReportCatalogue::listQuery(index);
        return db().rows(q.sql, q.params).size();
    }

    kav::Db& db() { return prog.db(); }
    kavtest::AccountSet prog;
    kav::ScriptedPrompt prompt;
    kav::ReportCatalogue catalogue { prog.session(), prompt };
};

TEST_F(ReportTemplatesTest, GroupsFilterTheCatalogue)
{
    EXPECT_EQ(kav::ReportCatalogue::groups().size(), 7);
    EXPECT_EQ(kav::ReportCatalogue::groups().at(6), "系统设置");
    // Group 0 lists the whole catalogue and the other six add up to it: 28+32+17+22+18+6 = 123.
    const int expected[] = { 123, 28, 32, 17, 22, 18, 6 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(count(i), expected[i]) << kav::ReportCatalogue::groups().at(i).toStdString();
    const kav::SqlQuery q = kav::ReportCatalogue::listQuery(6);
    EXPECT_EQ(db().rows(q.sql, q.params).text(5, "b_file"), "goodsprice.fr3");
}

TEST_F(ReportTemplatesTest, RebuildPutsTheDefaultRowsBackOnlyWhenAnsweredYes)
{
    // Six rows go and one is renamed: the count falls to 117, and the rebuild has to bring back
    // both the rows and the old name.
    db().exec("delete from qmv_bbgl where b_lx=6");
    db().exec("update qmv_bbgl set b_name='改过' where b_sn='100001'");
    prompt.no();
    EXPECT_FALSE(catalogue.rebuild());
    EXPECT_EQ(prompt.last(), "您确定要读取默认报表吗？");
    EXPECT_EQ(count(0), 117);
    prompt.yes();
    EXPECT_TRUE(catalogue.rebuild());
    EXPECT_EQ(count(0), 123);
    EXPECT_EQ(db().value("select b_name from qmv_bbgl where b_sn='100001'"), "采购进货单");
}

TEST_F(ReportTemplatesTest, NamesStayInsideTheReportFolder)
{
    EXPECT_EQ(catalogue.templatePath(" user.fr3 "), QDir(prog.dir()).filePath("report/user.fr3"));
    // Cleared for each name, so that the warning of an earlier one cannot pass for a new one.
    for (const char* bad : { "../user.fr3", "a/b.fr3", "..", "c:x.fr3", "..\\x.fr3", "" }) {
        prompt.clear();
        EXPECT_TRUE(catalogue.templatePath(bad).isEmpty()) << bad;
        EXPECT_TRUE(prompt.last().startsWith("报表文件名称无效：")) << bad;
    }
    EXPECT_FALSE(QFile::exists(prog.path("user.fr3")));
}

} // namespace
