// The exports that write a file per page beside the chosen one write files
// the save dialog never asked about: each takes its name only while no file
// holds it, else the next free one, and the HTML index links the names taken.
#include "account_set.h"
#include "core/free_name.h"
#include "report/report.h"
#include "report/report_export.h"
#include "shipped_samples.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class ReportPageNamesTest : public ::testing::Test {
protected:
    kav::Db& db() { return prog.db(); }
    kavtest::AccountSet prog;
};

TEST_F(ReportPageNamesTest, PageFilesTakeTheNextFreeNameAndTheIndexLinksThem)
{
    struct Case {
        const char* name;
        const char* suffix;
        std::function<bool(kav::Report&, const QString&)> run;
        std::function<QStringList(const QString&, int)> pages;
        // A page as the export writes it.
        std::function<bool(const QString&)> isPage;
    };
    const Case cases[] = {
        { "jpeg", ".jpg", [](kav::Report& r, const QString& p) { return kav::exportJpeg(r, p, 96); },
            [](const QString& p, int n) { return kav::jpegFileNames(p, n); },
            [](const QString& f) { return QImage(f, "JPG").width() > 0; } },
        { "html", ".html", [](kav::Report& r, const QString& p) { return kav::exportHtml(r, p, true); },
            [](const QString& p, int n) { return kav::htmlPageFileNames(p, n); },
            [](const QString& f) { return bytesOf(f).contains("<div class=\"page\" id=\"page"); } },
    };
    kav::Report rep;
    kavtest::bindSamples(rep, db(), QStringLiteral("spxshzb.fr3"), 70);
    const int n = rep.pageCount();
    ASSERT_GT(n, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir d;
        const QString out = d.filePath(QStringLiteral("汇总") + QLatin1String(c.suffix));
        const QStringList wanted = c.pages(out, n);
        // Files of the operator's under the first two pages' names, the
        // second's next free name taken as well.
        const QStringList theirs { wanted[0], wanted[1], kav::nthFreeName(wanted[1], 2) };
        for (int i = 0; i < theirs.size(); ++i)
            writeFile(theirs[i], "their file " + QByteArray::number(i));
        ASSERT_TRUE(c.run(rep, out));

        for (int i = 0; i < theirs.size(); ++i)
            EXPECT_EQ(bytesOf(theirs[i]), "their file " + QByteArray::number(i)) << theirs[i].toStdString();
        QStringList taken = wanted;
        taken[0] = kav::nthFreeName(wanted[0], 2);
        taken[1] = kav::nthFreeName(wanted[1], 3);
        QStringList expected;
        for (const QString& f : theirs + taken)
            expected << QFileInfo(f).fileName();
        if (QLatin1String(c.name) == QLatin1String("html"))
            expected << QFileInfo(out).fileName();
        expected.sort();
        EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        for (const QString& f : taken)
            EXPECT_TRUE(c.isPage(f)) << f.toStdString();
        if (QLatin1String(c.name) != QLatin1String("html"))
            continue;
        // The index links the pages by the names they took, each a file there.
        const QString index = QString::fromUtf8(bytesOf(out));
        static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
        QStringList links;
        for (auto it = href.globalMatch(index); it.hasNext();)
            links << it.next().captured(1);
        QStringList names;
        for (const QString& f : taken)
            names << QFileInfo(f).fileName().toHtmlEscaped();
        EXPECT_EQ(links, names);
        for (const QString& link : links)
            EXPECT_TRUE(QFileInfo(QDir(d.path()).filePath(link)).isFile()) << link.toStdString();
    }
}

} // namespace
