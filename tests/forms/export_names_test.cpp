// The file a print preview's PDF export offers: a document under its number
// (XS26121610001.pdf), as drafted on the entry tab and as saved; a list under
// its report's title.
#include "account_set.h"
#include "app/register_forms.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "report/report.h"
#include "sales/forms/spxs.h"
#include "widgets/data_grid.h"
#include "widgets/report/report_preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

class ExportNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kav::registerForms();
        acc.session().login = { "100001", "admin", "100001", "qmv.mdb", QString::fromUtf8("默认帐套") };
        kav::loadSystemSettings(acc.session());
        acc.session().settings.values.insert("cs_shdj", "0");
        acc.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_lsj,g_kc,g_cgpl,g_xspl,"
                      "g_jy,dw_name,g_sptm,gc_sn,g_iszp) values ('30010001','佳能相纸A4','JNXZ',1,1,1,35,35,10,0,0,0,"
                      "'个','6930010001','',0)");
        acc.db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('30010001','100001',10,1)");
        QDir().mkpath(acc.path("report"));
        const QDir shipped(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report"));
        for (const QString& f : shipped.entryList({ "*.fr3" }, QDir::Files))
            QFile::copy(shipped.filePath(f), acc.path("report/" + f));
    }

    // The file name the preview of `report` offers, and the one its PDF
    // button's save dialog shows.
    static QString offered(kav::Report& report, QString* inDialog)
    {
        kav::ReportPreview pv(report);
        pv.show();
        QTimer::singleShot(0, [inDialog] {
            auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!fd)
                return;
            const QStringList chosen = fd->selectedFiles();
            *inDialog = chosen.isEmpty() ? QString() : QFileInfo(chosen.first()).fileName();
            fd->reject();
        });
        pv.btnPdf->click();
        pv.hide();
        return QFileInfo(pv.pdfFileOffered()).fileName();
    }

    kavtest::AccountSet acc;
    kav::ScriptedPrompt prompt;
};

TEST_F(ExportNamesTest, ASalesBillGoesOutUnderItsNumberAndAListUnderItsTitle)
{
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.show();
    f.tSptm->setText("6930010001");
    QMetaObject::invokeMethod(f.tSptm, "returnPressed");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    const QString number = f.jsn->text();
    ASSERT_TRUE(number.startsWith("XS")) << number.toStdString();
    QString file;
    QString inDialog;
    f.previewHook = [&](kav::Report& r) { file = offered(r, &inDialog); };

    // The draft on the entry tab.
    f.printDraft(true);
    EXPECT_EQ(file, number + ".pdf");
    EXPECT_EQ(inDialog, number + ".pdf");

    // Saved, from the pending tab.
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    f.cxPage->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_EQ(f.cxGrid2View->rowCount(), 1);
    const QString saved = f.cxGrid2View->text(0, "gl_djh");
    file.clear();
    inDialog.clear();
    f.btn_ChaKanClick();
    EXPECT_EQ(file, saved + ".pdf");
    EXPECT_EQ(inDialog, saved + ".pdf");

    // The pending list prints under its report's title.
    file.clear();
    QString title;
    f.previewHook = [&](kav::Report& r) {
        title = r.reportTemplate().title;
        file = offered(r, &inDialog);
    };
    f.btn_PrinClick();
    ASSERT_FALSE(title.isEmpty());
    EXPECT_EQ(file, title + ".pdf");
    f.close();
}

} // namespace
