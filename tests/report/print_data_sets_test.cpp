// Prints bind their rows under the data-set names their templates read: a
// row set bound under another name prints nothing. The table of template ->
// data sets next to the print binding is checked against every shipped
// template, every print goes through it, and two rows print as two rows.

#include "posting/print/print_data_sets.h"
#include "source_scan.h"
#include "temp_program.h"

#include "report/report.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <set>

namespace {

QString shippedDir()
{
    return QDir(QStringLiteral(KAV_SOURCE_DIR)).filePath(QStringLiteral("resources/program/report"));
}

QStringList shippedFiles()
{
    return QDir(shippedDir()).entryList({ QStringLiteral("*.fr3") }, QDir::Files, QDir::Name);
}

// The data sets a template reads, each with the fields it reads of it: the
// sets its master bands run over and every set its texts and group
// conditions name (lower case).
QMap<QString, QSet<QString>> dataSetsRead(const kav::ReportTemplate& t)
{
    static const QRegularExpression field(QStringLiteral(R"re((\w+)\."(\w+)")re"));
    QMap<QString, QSet<QString>> out;
    for (const kav::Band& b : t.bands) {
        if (!b.dataSet.isEmpty())
            out[b.dataSet.toLower()];
        QStringList texts { b.condition };
        for (const kav::ReportObject& o : b.objects)
            texts << o.text;
        for (const QString& text : texts)
            for (auto m = field.globalMatch(text); m.hasNext();) {
                const auto hit = m.next();
                out[hit.captured(1).toLower()].insert(hit.captured(2));
            }
    }
    return out;
}

QSet<QString> tableNames(const QString& file)
{
    QSet<QString> names;
    if (const kav::TemplateDataSets* t = kav::templateDataSets(file))
        for (const char* n : t->dataSets)
            names.insert(QString::fromUtf8(n).toLower());
    return names;
}

TEST(PrintDataSets, EveryShippedTemplateIsBoundUnderTheNamesItReads)
{
    const QStringList files = shippedFiles();
    ASSERT_GT(files.size(), 100);
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        ASSERT_NE(kav::templateDataSets(f), nullptr) << "no binding for the template";
        const auto read = dataSetsRead(kav::ReportTemplate::load(QDir(shippedDir()).filePath(f)));
        const QList<QString> keys = read.keys();
        EXPECT_EQ(tableNames(f), QSet<QString>(keys.begin(), keys.end()));
    }
    // No binding for a template that is not shipped.
    for (const kav::TemplateDataSets& t : kav::shippedTemplateDataSets())
        EXPECT_TRUE(files.contains(QString::fromUtf8(t.file))) << t.file;
}

TEST(PrintDataSets, EveryTemplateTheSourcesNameHasItsBinding)
{
    static const QRegularExpression name(QStringLiteral(R"(^\w+\.fr3$)"));
    size_t named = 0;
    for (const auto& [file, text] : kavtest::programSources({ "src" })) {
        const auto tokens = kavtest::tokenizeSource(text);
        for (size_t i = 0; i < tokens.size(); ++i) {
            const kavtest::SourceToken& t = tokens[i];
            if (t.kind != kavtest::SourceToken::Kind::String || !name.match(QString::fromStdString(t.text)).hasMatch())
                continue;
            // The end of a composed name (base + "dsh.fr3") is no template of its own.
            size_t before = i;
            if (before >= 2 && tokens[before - 1].text == "(" && tokens[before - 2].text == "QStringLiteral")
                before -= 2;
            if (before >= 1 && tokens[before - 1].text == "+")
                continue;
            ++named;
            EXPECT_NE(kav::templateDataSets(QString::fromStdString(t.text)), nullptr)
                << file << ":" << t.line << ": " << t.text;
        }
    }
    EXPECT_GT(named, 100u);
}

// Every print binds through bindPrintRows (or, for a template of several row
// sets, by the names the table gives it): no other code names a data set.
TEST(PrintDataSets, NoPrintBindsItsRowsBesideTheTable)
{
    const std::set<std::string> allowed { "src/posting/print/print_data_sets.cpp", "src/masterdata/forms/list_print.cpp" };
    std::vector<kavtest::SourceFinding> found;
    for (const auto& [file, text] : kavtest::programSources({ "src" })) {
        if (file.rfind("src/report/", 0) == 0 || allowed.count(file))
            continue;
        for (const kavtest::SourceToken& t : kavtest::tokenizeSource(text))
            if (t.kind == kavtest::SourceToken::Kind::Identifier && t.text == "setDataSet")
                found.push_back({ file, t.line, "binds rows by a name of its own: use bindPrintRows" });
    }
    EXPECT_TRUE(found.empty()) << kavtest::describe(found);
}

TEST(PrintDataSets, TheCallersNameCountsOnlyForATemplateOfTheOperatorsOwn)
{
    kav::ReportTemplate own;
    kav::Band b;
    b.type = kav::BandType::MasterData;
    b.dataSet = QStringLiteral("mylist");
    own.bands.push_back(b);
    EXPECT_EQ(kav::printDataSets(QStringLiteral("mine.fr3"), own, QStringLiteral("kccx")),
        (QStringList { QStringLiteral("frxDBDataset1"), QStringLiteral("mylist"), QStringLiteral("kccx") }));
    EXPECT_EQ(kav::printDataSets(QStringLiteral("report/YSKDJ.fr3"), own, QStringLiteral("wrong")),
        QStringList { QStringLiteral("yskdj") });
}

TEST(PrintDataSets, APrintOfTwoRowsShowsTwoRowsInEveryTemplate)
{
    kavtest::TempProgram prog;
    prog.openEmptyAccountSet();
    kav::Db& db = prog.db();
    int checked = 0;
    for (const QString& f : shippedFiles()) {
        SCOPED_TRACE(f.toStdString());
        kav::Report rep;
        rep.loadFromFile(QDir(shippedDir()).filePath(f));
        const auto read = dataSetsRead(rep.reportTemplate());
        QStringList masters;
        for (const kav::Band& b : rep.reportTemplate().bands)
            if (b.type == kav::BandType::MasterData && !b.dataSet.isEmpty())
                masters << b.dataSet;
        if (masters.isEmpty())
            continue; // a voucher: variables only
        // Two rows with every field any data set of the template reads.
        QSet<QString> fields { QStringLiteral("x") };
        for (const QSet<QString>& s : read)
            fields.unite(s);
        QStringList cols = QStringList(fields.begin(), fields.end());
        cols.sort();
        db.exec(QStringLiteral("drop table if exists two_rows"));
        db.exec(QStringLiteral("create table two_rows (%1)").arg(cols.join(QLatin1Char(','))));
        for (int i = 1; i <= 2; ++i) {
            kav::Params p;
            for (int c = 0; c < cols.size(); ++c)
                p.push_back(i);
            db.exec(QStringLiteral("insert into two_rows values (%1)")
                        .arg(QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                p);
        }
        kav::bindPrintRows(rep, db.rows(QStringLiteral("select * from two_rows")));
        for (const QString& m : masters)
            EXPECT_EQ(rep.printedRows(m), 2) << m.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

} // namespace
