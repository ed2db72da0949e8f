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
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString sourceTemplate(const QString& name)
    {
        return QDir(QStringLiteral(KAV_SOURCE_DIR)).filePath(QStringLiteral("resources/program/report/") + name);
    }
    void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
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
    const int expected[] = { 123, 28, 32, 17, 22, 18, 6 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(count(i), expected[i]) << kav::ReportCatalogue::groups().at(i).toStdString();
    const kav::SqlQuery q = kav::ReportCatalogue::listQuery(6);
    EXPECT_EQ(db().rows(q.sql, q.params).text(5, "b_file"), "goodsprice.fr3");
}

TEST_F(ReportTemplatesTest, RebuildPutsTheDefaultRowsBackOnlyWhenAnsweredYes)
{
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

TEST_F(ReportTemplatesTest, EveryCatalogueRowAndEveryShippedFileHasItsCopyInTheProgram)
{
    const kav::Rows rows = db().rows("select b_file from qmv_bbgl");
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_FALSE(kav::ReportCatalogue::shippedTemplate(rows.text(i, 0)).isEmpty()) << rows.text(i, 0).toStdString();
    const QDir shipped(QDir(QStringLiteral(KAV_SOURCE_DIR)).filePath(QStringLiteral("resources/program/report")));
    for (const QString& name : shipped.entryList({ QStringLiteral("*.fr3") }, QDir::Files)) {
        const QString copy = kav::ReportCatalogue::shippedTemplate(name);
        ASSERT_FALSE(copy.isEmpty()) << name.toStdString() << " is missing from resources/core-shipped-reports.qrc";
        EXPECT_EQ(read(copy), read(shipped.filePath(name))) << name.toStdString();
    }
}

TEST_F(ReportTemplatesTest, NamesStayInsideTheReportFolder)
{
    EXPECT_EQ(catalogue.templatePath(" user.fr3 "), QDir(prog.dir()).filePath("report/user.fr3"));
    for (const char* bad : { "../user.fr3", "a/b.fr3", "..", "c:x.fr3", "..\\x.fr3", "" }) {
        prompt.clear();
        EXPECT_TRUE(catalogue.templatePath(bad).isEmpty()) << bad;
        EXPECT_TRUE(prompt.last().startsWith("报表文件名称无效：")) << bad;
        EXPECT_FALSE(catalogue.resetTemplate(bad)) << bad;
        EXPECT_TRUE(kav::ReportCatalogue::shippedTemplate(bad).isEmpty()) << bad;
    }
    EXPECT_FALSE(QFile::exists(prog.path("user.fr3")));
}

TEST_F(ReportTemplatesTest, ResetCopiesTheShippedTemplateBack)
{
    const QString path = prog.path("report/user.fr3");
    write(path, "<kavreport version=\"1\">changed in the designer</kavreport>");
    prompt.no();
    EXPECT_FALSE(catalogue.resetTemplate("user.fr3"));
    EXPECT_EQ(read(path), "<kavreport version=\"1\">changed in the designer</kavreport>");

    prompt.yes();
    EXPECT_TRUE(catalogue.resetTemplate("user.fr3"));
    EXPECT_EQ(prompt.last(), "您确定要将报表“user.fr3”恢复为默认格式吗？");
    EXPECT_EQ(read(path), read(sourceTemplate("user.fr3")));

    // A template missing from report/ is written anew; an unknown one is told.
    EXPECT_TRUE(catalogue.resetTemplate("txm.fr3"));
    EXPECT_EQ(read(prog.path("report/txm.fr3")), read(sourceTemplate("txm.fr3")));
    prompt.clear();
    EXPECT_FALSE(catalogue.resetTemplate("nosuch.fr3"));
    EXPECT_EQ(prompt.last(), "系统中没有该报表的默认格式！");
    EXPECT_FALSE(QFile::exists(prog.path("report/nosuch.fr3")));
}

} // namespace
