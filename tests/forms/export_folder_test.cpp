// Where the save dialogs of exports open: a list's Excel workbook (the dialog
// every grid export shows) and a report preview's PDF open in the folder the
// operator last saved an export into, else in the user's documents folder;
// the workbook's file name box stays empty.
#include "report/report.h"
#include "widgets/export_folder.h"
#include "widgets/grid_export.h"
#include "widgets/report/report_preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

struct Shown {
    QString folder; // the folder the dialog lists
    QString name; // its file name box
};

// Runs `command`, reads the file dialog it opens, and saves into `saveAs`
// (a file name) or cancels when that is empty.
Shown dialogOf(const std::function<void()>& command, const QString& saveAs = QString())
{
    Shown shown;
    QTimer::singleShot(0, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(fd, nullptr);
        shown.folder = fd->directory().absolutePath();
        if (auto* box = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            shown.name = box->text();
        if (saveAs.isEmpty()) {
            fd->reject();
            return;
        }
        fd->selectFile(saveAs);
        static_cast<QDialog*>(fd)->accept(); // as the dialog's save button does
    });
    command();
    QCoreApplication::processEvents();
    return shown;
}

// A home folder of its own for each case, so the user's documents folder and
// settings are the test's.
class ExportFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true); // settings under the test's home

        QDir(home.path()).mkpath(QStringLiteral("Documents"));
        ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents());
        report.loadFromFile(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report/khgl.fr3"));
    }
    void TearDown() override
    {
        QStandardPaths::setTestModeEnabled(false);
        qputenv("HOME", oldHome);
    }

    QString documents() const { return home.filePath(QStringLiteral("Documents")); }
    Shown excel(const QString& saveAs = QString())
    {
        return dialogOf([] { kav::chooseWorkbookToSave(nullptr); }, saveAs);
    }
    Shown pdf(const QString& saveAs = QString())
    {
        kav::ReportPreview pv(report);
        pv.show();
        const Shown s = dialogOf([&] { pv.btnPdf->click(); }, saveAs);
        pv.hide();
        return s;
    }

    QByteArray oldHome;
    QTemporaryDir home;
    kav::Report report;
};

TEST_F(ExportFolderTest, TheFirstExportOpensInTheDocumentsFolderWithAnEmptyWorkbookName)
{
    const Shown workbook = excel();
    EXPECT_EQ(workbook.folder, documents());
    EXPECT_EQ(workbook.name, "");
    const Shown list = pdf();
    EXPECT_EQ(list.folder, documents());
    EXPECT_EQ(list.name, report.reportTemplate().title + ".pdf");
}

TEST_F(ExportFolderTest, EachExportOpensWhereTheLastOneWasSaved)
{
    QDir(home.path()).mkpath(QStringLiteral("报表/月末"));
    QDir(home.path()).mkpath(QStringLiteral("客户"));
    const QString monthEnd = home.filePath(QStringLiteral("报表/月末"));
    const QString customers = home.filePath(QStringLiteral("客户"));

    // A workbook saved into one folder: both dialogs open there next, the
    // workbook's name box empty again.
    excel(monthEnd + "/商品.xlsx");
    const Shown workbook = excel();
    EXPECT_EQ(workbook.folder, monthEnd);
    EXPECT_EQ(workbook.name, "");
    EXPECT_EQ(pdf().folder, monthEnd);

    // A PDF saved into another: both follow it.
    pdf(customers + "/客户资料.pdf");
    ASSERT_TRUE(QFileInfo::exists(customers + "/客户资料.pdf"));
    EXPECT_EQ(excel().folder, customers);
    EXPECT_EQ(pdf().folder, customers);

    // A cancelled dialog changes nothing; a folder that is gone is forgotten.
    excel();
    EXPECT_EQ(kav::exportStartFolder(), customers);
    ASSERT_TRUE(QDir(customers).removeRecursively());
    EXPECT_EQ(excel().folder, documents());
}

TEST_F(ExportFolderTest, WithoutADocumentsFolderTheHomeFolder)
{
    ASSERT_TRUE(QDir(documents()).removeRecursively());
    EXPECT_EQ(excel().folder, home.path());
    EXPECT_EQ(pdf().folder, home.path());
}

// A workbook name typed without its suffix names the file the export writes
// (the chosen kind's suffix added): the dialog asks before it replaces a
// workbook of that name, and only a yes gives its path.
TEST_F(ExportFolderTest, AWorkbookTypedWithoutItsSuffixIsAskedAboutBeforeItIsReplaced)
{
    const QString existing = documents() + QString::fromUtf8("/商品.xlsx");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the operator's workbook");
    }
    for (const auto answer : { QMessageBox::No, QMessageBox::Yes }) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "yes" : "no");
        QString asked;
        QTimer::singleShot(0, [&] {
            auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(fd, nullptr);
            fd->selectFile(documents() + QString::fromUtf8("/商品"));
            QTimer::singleShot(0, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    asked = box->text();
                    box->button(answer)->click();
                }
            });
            static_cast<QDialog*>(fd)->accept(); // as the dialog's save button does
            if (fd->isVisible())
                fd->reject();
        });
        const QString path = kav::chooseWorkbookToSave(nullptr);
        QCoreApplication::processEvents();
        EXPECT_TRUE(asked.contains(QString::fromUtf8("商品.xlsx"))) << asked.toStdString();
        EXPECT_EQ(path, answer == QMessageBox::Yes ? existing : QString());
    }
}

} // namespace
