// The files a print preview's exports offer: a document under its number
// (XS26121610001.pdf, .xlsx, .html, .jpg, .rtf), as drafted on the entry tab
// and as saved; a list under its report's title.
#include "account_set.h"
#include "app/register_forms.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "report/report.h"
#include "sales/forms/spxs.h"
#include "widgets/data_grid.h"
#include "widgets/report/report_export_dialog.h"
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

#include <functional>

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

    // The file name the preview of `report` offers for each export (pdf,
    // xlsx, html, jpg, rtf), as its button's save dialog shows it.
    static QStringList offered(kav::Report& report)
    {
        kav::ReportPreview pv(report);
        pv.show();
        QStringList names;
        for (QToolButton* b : { pv.btnPdf, pv.btnExcel, pv.btnHtml, pv.btnJpeg, pv.btnRtf }) {
            QString inDialog;
            // The options come first where the export has some, then the save dialog.
            std::function<void()> answer = [&inDialog, &answer] {
                QWidget* modal = QApplication::activeModalWidget();
                if (auto* options = qobject_cast<kav::ExportChoiceDialog*>(modal)) {
                    options->accept();
                    QTimer::singleShot(0, answer);
                } else if (auto* fd = qobject_cast<QFileDialog*>(modal)) {
                    const QStringList chosen = fd->selectedFiles();
                    inDialog = chosen.isEmpty() ? QString() : QFileInfo(chosen.first()).fileName();
                    fd->reject();
                }
            };
            QTimer::singleShot(0, answer);
            b->click();
            names << inDialog;
        }
        pv.hide();
        return names;
    }

    static QStringList withSuffixes(const QString& name)
    {
        QStringList out;
        for (const char* s : { ".pdf", ".xlsx", ".html", ".jpg", ".rtf" })
            out << name + QLatin1String(s);
        return out;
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
    QStringList files;
    f.previewHook = [&](kav::Report& r) { files = offered(r); };

    // The draft on the entry tab.
    f.printDraft(true);
    EXPECT_EQ(files, withSuffixes(number));

    // Saved, from the pending tab.
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    f.cxPage->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_EQ(f.cxGrid2View->rowCount(), 1);
    const QString saved = f.cxGrid2View->text(0, "gl_djh");
    files.clear();
    f.btn_ChaKanClick();
    EXPECT_EQ(files, withSuffixes(saved));

    // The pending list prints under its report's title.
    files.clear();
    QString title;
    f.previewHook = [&](kav::Report& r) {
        title = r.reportTemplate().title;
        files = offered(r);
    };
    f.btn_PrinClick();
    ASSERT_FALSE(title.isEmpty());
    EXPECT_EQ(files, withSuffixes(title));
    f.close();
}

} // namespace
