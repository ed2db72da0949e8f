/*
 * Drives the report preview, the export option dialogs and the designer as live widgets over a
 * small three-band template. The preview tests bind that template and some lines to a Report, hand
 * it to the preview, then click its buttons and read its state back. The designer tests start from
 * a template file written during set-up, change it through the editing widgets or synthetic mouse
 * events, and check the edited template and, in one case, the saved file. Bands and objects are
 * addressed by zero-based index in template order.
 */
#include "report_fixture.h"
#include "widgets/report/report_design_canvas.h"
#include "widgets/report/report_designer.h"
#include "widgets/report/report_export_dialog.h"
#include "widgets/report/report_preview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using kav::Report;

namespace {

// The heights decide the page count. With 277 mm between the margins, 20 rows split into 8 under
// the title ((277 - 20) / 30), 9 on the second page, and 3 with the summary on the third. The
// angle brackets inside SUM are escaped because the text is parsed as XML.
const char* const kBands = R"(
  <band type="reportTitle" height="20"><text x="10" y="2" width="100" height="8">[comName]</text></band>
  <band type="masterData" height="30" dataset="frxDBDataset1">
    <text x="0" y="0" width="50" height="6">[frxDBDataset1."g_name"]</text>
  </band>
  <band type="summary" height="10"><text x="0" y="0" width="50" height="6">[SUM(&lt;frxDBDataset1."je"&gt;)]</text></band>
)";

class ReportFormsTest : public kavtest::ReportFixture { };

TEST_F(ReportFormsTest, PreviewNavigatesPagesAndZooms)
{
    Report rep;
    rep.setTemplate(tpl(QString::fromUtf8(kBands)));
    rep.setVariable(QStringLiteral("comName"), QStringLiteral("示例公司"));
    rep.setDataSet(Report::kLineDataSet, lines(20));
    ASSERT_EQ(rep.pageCount(), 3);

    kav::ReportPreview dlg(rep);
    dlg.show();
    EXPECT_EQ(dlg.currentPage(), 0);
    EXPECT_EQ(dlg.labPages->text(), QStringLiteral("页，共 3 页"));
    EXPECT_FALSE(dlg.btnPrev->isEnabled());
    dlg.btnNext->click();
    EXPECT_EQ(dlg.currentPage(), 1);
    EXPECT_EQ(dlg.spinPage->value(), 2);
    dlg.btnLast->click();
    EXPECT_EQ(dlg.currentPage(), 2);
    EXPECT_FALSE(dlg.btnNext->isEnabled());
    // The spin box counts from 1 and currentPage() from 0, so the value 1 takes the preview from
    // the last page back to index 0.
    dlg.spinPage->setValue(1);
    EXPECT_EQ(dlg.currentPage(), 0);

    const QSize at100 = dlg.view->size();
    dlg.setZoomText(QStringLiteral("200%"));
    // 24 pixels of the widget's width do not grow with the zoom, so they come off both widths
    // before the rest is compared as doubled. The tolerance of 2 absorbs rounding.
    EXPECT_NEAR(dlg.view->width() - 24, (at100.width() - 24) * 2, 2);

    // The page shows ink, not only paper.
    dlg.setZoomText(QStringLiteral("100%"));
    // Sampling every second pixel both ways keeps the scan short, and the low threshold of dark
    // samples avoids depending on the exact font or its smoothing.
    const QImage img = dlg.view->grab().toImage();
    int dark = 0;
    for (int y = 0; y < img.height(); y += 2) {
        for (int x = 0; x < img.width(); x += 2)
            dark += qGray(img.pixel(x, y)) < 80 ? 1 : 0;
    }
    EXPECT_GT(dark, 20);
}

TEST_F(ReportFormsTest, ThePreviewsToolBarOffersFiveExportsBesidePrint)
{
    Report rep;
    rep.setTemplate(tpl(QString::fromUtf8(kBands)));
    rep.setDataSet(Report::kLineDataSet, lines(20));
    kav::ReportPreview dlg(rep);
    dlg.show();
    // Left to right on the tool bar, after 打印.
    std::vector<QToolButton*> bar;
    for (QToolButton* b : dlg.findChildren<QToolButton*>())
        bar.push_back(b);
    // findChildren() follows the object tree, not the screen, so the buttons are sorted by x.
    // Those positions mean something only after show() has laid the tool bar out.
    std::sort(bar.begin(), bar.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
    QStringList texts;
    for (QToolButton* b : bar)
        texts << b->text();
    // Only the first six texts are compared, so buttons further right can change without breaking
    // this check.
    EXPECT_EQ(texts.mid(0, 6),
        (QStringList { QStringLiteral("打印"), QStringLiteral("导出PDF"), QStringLiteral("导出Excel"),
            QStringLiteral("导出HTML"), QStringLiteral("导出JPEG"), QStringLiteral("导出RTF") }));
    for (QToolButton* b : { dlg.btnPdf, dlg.btnExcel, dlg.btnHtml, dlg.btnJpeg, dlg.btnRtf }) {
        EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    }

    // The options each export asks before its save dialog.
    using Kind = kav::ReportExportKind;
    kav::ExportChoiceDialog excel(Kind::Excel, {});
    ASSERT_NE(excel.chkPerPage, nullptr);
    EXPECT_EQ(excel.chkPerPage->text(), QStringLiteral("每页一个工作表"));
    // A single click has to yield true, so the box must start unchecked when the dialog is given a
    // default choice.
    excel.chkPerPage->click();
    EXPECT_TRUE(excel.choice().perPage);
    kav::ExportChoiceDialog jpeg(Kind::Jpeg, {});
    ASSERT_NE(jpeg.spinDpi, nullptr);
    EXPECT_EQ(jpeg.spinDpi->minimum(), 96);
    EXPECT_EQ(jpeg.spinDpi->maximum(), 600);
    // Selecting everything makes the typed digits replace the old value. The prefixes 3 and 30 lie
    // below the minimum of 96, so the box has to tolerate them until 300 is complete.
    jpeg.spinDpi->selectAll();
    QTest::keyClicks(jpeg.spinDpi, QStringLiteral("300"));
    EXPECT_EQ(jpeg.choice().dpi, 300);

    // The export the buttons run, to a chosen file.
    QTemporaryDir dir;
    // The chosen name serves as a stem: each page gets its own file, numbered _1 to _3 before the
    // extension. At 300 dpi the 210 mm paper is 210 * 300 / 25.4 = 2480.3, so 2480 pixels wide.
    EXPECT_TRUE(dlg.exportTo(Kind::Jpeg, dir.filePath(QStringLiteral("清单.jpg")), jpeg.choice()));
    QImage first(dir.filePath(QStringLiteral("清单_1.jpg")));
    EXPECT_EQ(first.width(), int(std::lround(210 * 300 / 25.4)));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("清单_3.jpg"))));
}

// Writes the three-band template to a fresh file before each test, so edits saved by one test
// cannot reach another.
class ReportDesignerTest : public kavtest::ReportFixture {
protected:
    void SetUp() override
    {
        // The override replaces the base version, which opens the account set and creates the line
        // table, so it must be called explicitly.
        ReportFixture::SetUp();
        path = dir.filePath(QStringLiteral("design.fr3"));
        tpl(QString::fromUtf8(kBands)).save(path);
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(ReportDesignerTest, EditsObjectsBandsAndVariablesAndSavesThem)
{
    kav::ReportDesigner d(kav::ReportTemplate::load(path), path);
    d.show();
    d.selectObject(0, 0);
    d.spinX->setValue(12.5);
    d.editText->setPlainText(QStringLiteral("客户：[khName]"));
    d.comAlign->setCurrentIndex(1);
    d.editFormat->setText(QStringLiteral("fixed:2"));
    // QLineEdit emits textEdited only for user input and not for setText(), so the signal is
    // raised by hand to stand for typing.
    d.editFormat->textEdited(d.editFormat->text());

    // An object index of -1 selects the band itself. The barcode goes into this selected master
    // band, and the group header then pushes the band from index 1 to 2, where the checks after
    // reloading look for it.
    d.selectObject(1, -1);
    d.spinBandHeight->setValue(8);
    d.addObject(kav::ObjectKind::Barcode);
    d.addBand(kav::BandType::GroupHeader); // goes before the master band
    d.btnAddVar->click();
    // The template starts without variables, so the added row is row 0, with the name in column 0
    // and the default value in column 1.
    d.tblVariables->item(0, 0)->setText(QStringLiteral("khName"));
    d.tblVariables->item(0, 1)->setText(QStringLiteral("默认客户"));
    EXPECT_TRUE(d.isModified());
    ASSERT_TRUE(d.save());
    EXPECT_FALSE(d.isModified());
    EXPECT_TRUE(d.saved());

    const kav::ReportTemplate t = kav::ReportTemplate::load(path);
    EXPECT_EQ(t, d.editedTemplate());
    ASSERT_EQ(t.bands.size(), 4u);
    const kav::ReportObject& title = t.bands[0].objects[0];
    EXPECT_DOUBLE_EQ(title.x, 12.5);
    EXPECT_EQ(title.text, QStringLiteral("客户：[khName]"));
    EXPECT_EQ(title.align, kav::HAlign::Center);
    EXPECT_EQ(title.format, QStringLiteral("fixed:2"));
    EXPECT_EQ(t.bands[1].type, kav::BandType::GroupHeader);
    EXPECT_EQ(t.bands[2].type, kav::BandType::MasterData);
    EXPECT_DOUBLE_EQ(t.bands[2].height, 8);
    ASSERT_EQ(t.bands[2].objects.size(), 2u);
    EXPECT_EQ(t.bands[2].objects[1].kind, kav::ObjectKind::Barcode);
    EXPECT_EQ(t.variables, (kav::VariableList { { QStringLiteral("khName"), QStringLiteral("默认客户") } }));

    // Loading through a report prints the designer's default.
    Report rep;
    // Nothing binds khName on this report, so the printed customer can only come from the default
    // stored in the file.
    rep.loadFromFile(path);
    EXPECT_EQ(rep.pageTexts(0).first(), QStringLiteral("客户：默认客户"));
}

TEST_F(ReportDesignerTest, DraggingMovesAnObjectOnTheGrid)
{
    kav::ReportDesigner d(kav::ReportTemplate::load(path), path);
    d.show();
    kav::ReportDesignCanvas* c = d.canvas;
    const QRectF r = c->objectRect(0, 0);
    // The drag is set in millimetres and scaled to pixels, so it means 20 mm right and 5 mm down
    // at whatever scale the canvas has: from (10, 2) to (30, 7).
    const double s = c->pixelsPerMm();
    const QPointF from = r.center();
    const QPointF to = from + QPointF(20 * s, 5 * s);
    // As Qt defines it, buttons is the state after the event: held for press and move, none at
    // release. sendEvent() delivers synchronously, so a check between two events already sees the
    // first one's effect.
    auto send = [&](QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
        QMouseEvent e(type, pos, c->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(c, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    EXPECT_EQ(c->selectedBand(), 0);
    EXPECT_EQ(c->selectedObject(), 0);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    const kav::ReportObject& o = d.editedTemplate().bands[0].objects[0];
    // The comparison leaves no room for pixel rounding, so the dropped position has to land on
    // round millimetres.
    EXPECT_DOUBLE_EQ(o.x, 30);
    EXPECT_DOUBLE_EQ(o.y, 7);
    EXPECT_DOUBLE_EQ(d.spinX->value(), 30);
    EXPECT_TRUE(d.isModified());
}

TEST_F(ReportDesignerTest, DeletingTheSelectionRemovesObjectOrBand)
{
    kav::ReportDesigner d(kav::ReportTemplate::load(path), path);
    // Removing the object leaves its empty band in place, so the summary is still band 2 for the
    // next selection.
    d.selectObject(1, 0);
    d.deleteSelected();
    EXPECT_TRUE(d.editedTemplate().bands[1].objects.empty());
    d.selectObject(2, -1);
    d.deleteSelected();
    EXPECT_EQ(d.editedTemplate().bands.size(), 2u);
    EXPECT_EQ(d.editedTemplate().band(kav::BandType::Summary), nullptr);
}

} // namespace
