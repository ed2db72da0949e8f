/*
 * Supplies the building blocks of a report window: a period with preset ranges, a category tree
 * behind a click box, a warehouse box, number formats, and the ways out of a grid by preview or
 * export. The derived window places the pieces in its own bar and implements runQuery(), which F2,
 * a chosen preset and, by default, a confirmed category all lead to. The category picker and the
 * warehouse box are optional and start null, so the functions that read their codes check for that
 * first.
 */
#include "reports/forms/report_window.h"
#include "posting/print/print_data_sets.h"

#include "core/combo_lists.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/session.h"
#include "docui/document_print.h"
#include "masterdata/forms/list_print.h"
#include "posting/print/print_binding.h"
#include "report/report.h"
#include "widgets/category_tree.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/date_box.h"
#include "widgets/date_presets.h"
#include "widgets/grid_export.h"
#include "widgets/grid_model.h"
#include "widgets/report/report_windows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

// Both ends of the period accept 1900-01-01 to 9999-12-31.
QDateEdit* dateEdit()
{
    QDateEdit* e = dateBox();
    e->setMinimumDate(QDate(1900, 1, 1));
    e->setMaximumDate(QDate(9999, 12, 31));
    return e;
}

// A read-only box that reports clicks (the category box opens its tree).
class ClickBox : public QLineEdit {
public:
    std::function<void()> clicked;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // The base class handles the press first, so focus and cursor are settled before the
        // callback opens a panel over the window.
        QLineEdit::mousePressEvent(e);
        if (clicked)
            clicked();
    }
};

} // namespace

// The date boxes are created without a parent and belong to no layout yet: the derived constructor
// has to call addPeriod(), whose layout takes them over.
ReportWindow::ReportWindow(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
{
    tdate1 = dateEdit();
    tdate2 = dateEdit();
    btnMenu = new QToolButton(this);
    btnMenu->setText(QStringLiteral("▼"));
    // Both dates are set before the query runs, so it never sees a half-changed period. runQuery()
    // is pure virtual here; it is reached only from the menu, after the derived window is built.
    PopupMenu_Date = datePresetMenu(this, [this](const QDate& from, const QDate& to) {
        tdate1->setDate(from);
        tdate2->setDate(to);
        runQuery();
    });
    // The presets drop down at the button's left edge, 26 pixels under its top.
    connect(btnMenu, &QToolButton::clicked, this,
        [this] { PopupMenu_Date->popup(btnMenu->mapToGlobal(QPoint(0, 26))); });
}

// Returning true marks F2 as handled; false leaves the key to the caller.
bool ReportWindow::extraKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        runQuery();
        return true;
    }
    return false;
}

void ReportWindow::addPeriod(QHBoxLayout* row, const QString& caption)
{
    row->addWidget(label(caption));
    row->addWidget(tdate1);
    row->addWidget(label(QStringLiteral("至")));
    row->addWidget(tdate2);
    row->addWidget(btnMenu);
}

ReportPeriod ReportWindow::period() const
{
    return { tdate1->date(), tdate2->date() };
}

void ReportWindow::resetPeriod()
{
    const ReportPeriod p = currentMonth();
    tdate1->setDate(p.from);
    tdate2->setDate(p.to);
}

// Builds the box and a hidden panel owned by the window, and returns the panel so that the caller
// can place it in its own layout. A window that never calls this keeps tsplb and DBTreeView null,
// which resetCategory() and categoryCode() allow for.
QWidget* ReportWindow::makeCategoryPicker(QHBoxLayout* row, const QString& caption)
{
    auto* box = new ClickBox;
    box->setReadOnly(true);
    box->clicked = [this] { RzPanel_GClass->setVisible(true); };
    tsplb = box;
    row->addWidget(label(caption));
    row->addWidget(tsplb);

    RzPanel_GClass = new QWidget(this);
    RzPanel_GClass->setObjectName(QStringLiteral("RzPanel_GClass"));
    DBTreeView = new CategoryTree(RzPanel_GClass);
    // The name goes into the box for display only; the query takes the code from the tree's
    // current item through categoryCode(). The panel is hidden before categoryChosen() runs the
    // query.
    btnOk2 = button(QStringLiteral("确定"), [this] {
        tsplb->setText(DBTreeView->currentValue(QStringLiteral("gc_name")).toString());
        RzPanel_GClass->hide();
        categoryChosen();
    });
    btnExit2 = button(QStringLiteral("退出"), [this] { RzPanel_GClass->hide(); });
    // A double click goes through the button, so both ways of choosing share one path.
    connect(DBTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { btnOk2->click(); });
    auto* lay = new QVBoxLayout(RzPanel_GClass);
    lay->addWidget(DBTreeView, 1);
    lay->addLayout(buttonRow({ btnOk2, btnExit2 }));
    RzPanel_GClass->hide();
    return RzPanel_GClass;
}

void ReportWindow::categoryChosen()
{
    runQuery();
}

// The root is made current last, so after a reset categoryCode() gives the root's gc_sn. An empty
// tree is left without this step, and a window without a picker does nothing.
void ReportWindow::resetCategory()
{
    if (!DBTreeView)
        return;
    DBTreeView->load(session_.db().rows(QStringLiteral("select * from qmv_goodsclass order by gc_key")));
    DBTreeView->selectFirstLeaf();
    if (DBTreeView->topLevelItemCount() > 0)
        DBTreeView->setCurrentItem(DBTreeView->topLevelItem(0));
}

// Empty when the window has no category picker.
QString ReportWindow::categoryCode() const
{
    if (!DBTreeView)
        return QString();
    return DBTreeView->currentValue(QStringLiteral("gc_sn")).toString();
}

// Without binding the box lists the warehouses under the all item. With binding it keeps those
// whose ck_asn contains the operator's a_sn at any position, for example %12% for the code 12; the
// pattern is passed as a bound parameter. allItemUnderBinding decides whether the caption of the
// all item or an empty one is handed over. comCk must exist before the call.
void ReportWindow::fillWarehouses(bool allItemUnderBinding)
{
    ComboList items;
    const QString all = QStringLiteral("所有仓库");
    if (!reportsBindWarehouses(session_))
        items = setComList(session_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
            QStringLiteral("id"), all);
    else
        items = setCkComList(session_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
            QStringLiteral("id"), QStringLiteral("where ck_asn like ?"), allItemUnderBinding ? all : QString(),
            { QStringLiteral("%") + session_.login.a_sn + QStringLiteral("%") });
    fillCombo(comCk, items, 0);
}

// Gives -1, the code that stands for no particular warehouse, when the window has no box or the
// box is empty.
QString ReportWindow::warehouseCode() const
{
    return comCk && comCk->count() > 0 ? currentComSn(comCk) : QStringLiteral("-1");
}

// The formats read the settings when a cell shows: a kept window formats by
// the settings of its showing.
CellFormat ReportWindow::amountFormat() const
{
    // The lambda holds this window, so a format may be used only while the window lives. The seven
    // formats below work the same way and differ in the setter they pass.
    return cellFormat([this] { return session_.settings.numberFormat(); }, setJeColFormat);
}

CellFormat ReportWindow::amountSumFormat() const
{
    return cellFormat([this] { return session_.settings.numberFormat(); }, setHjjeSumFormat);
}

CellFormat ReportWindow::quantityFormat() const
{
    return cellFormat([this] { return session_.settings.numberFormat(); }, setSlColFormat);
}

CellFormat ReportWindow::quantitySumFormat() const
{
    return cellFormat([this] { return session_.settings.numberFormat(); }, setSlSumFormat);
}

CellFormat ReportWindow::bandAmountFormat() const
{
    return cellFormat([this] { return session_.settings.numberFormat(); }, setJeBandColFormat);
}

CellFormat ReportWindow::bandAmountSumFormat() const
{
    return cellFormat([this] { return session_.settings.numberFormat(); }, setJeBandSumFormat);
}

CellFormat ReportWindow::bandQuantityFormat() const
{
    return cellFormat([this] { return session_.settings.numberFormat(); }, setSlBandColFormat);
}

CellFormat ReportWindow::bandQuantitySumFormat() const
{
    return cellFormat([this] { return session_.settings.numberFormat(); }, setSlBandSumFormat);
}

// Order matters here: the guard is set up before the template is loaded, the variables are applied
// next, and the rows are bound last, just before the preview. The caller's variables are set after
// the company's.
void ReportWindow::previewList(const QString& file, const DataGrid& grid, const ReportVariables& vars, bool dataSet,
    const QStringList& companyLeftOut)
{
    try {
        Report report;
        guardPrintFigures(report, session_, grid.priceBasis(), grid.heldBackFields());
        report.loadFromFile(reportTemplatePath(session_.programDir(), file));
        ReportVariables all = companyVariables(session_.settings.company);
        // Names are compared without regard to case, so companyLeftOut need not match the spelling
        // of the company variables.
        all.values.removeIf([&](const QPair<QString, QString>& v) {
            return companyLeftOut.contains(v.first, Qt::CaseInsensitive);
        });
        for (const auto& [name, value] : vars.values)
            all.set(name, value);
        report.applyVariables(all);
        const GridQuery& q = grid.model()->query();
        // A figure the grid holds back (a cost without the cost-price right)
        // prints empty (the guard above): the template would print it from
        // the bound rows.
        bindPrintRows(report, dataSet ? session_.db().rows(q.sql(), q.sqlParams()) : shownRows(grid));
        previewReport(report, this);
    } catch (const ReportError& e) {
        prompt().info(e.message());
    }
}

// With choice the whole job goes to printStoredDocument() and nothing below runs. Without it the
// document is bound to the given template and previewed directly, and a ReportError becomes a
// message.
void ReportWindow::previewDocument(const ReportDocument& doc, bool choice)
{
    const DocumentPrint print { doc.number, doc.headerKind, doc.lineKind, doc.templateFile };
    if (choice) {
        printStoredDocument(session_, prompt(), this, print);
        return;
    }
    try {
        Report report;
        bindStoredDocument(report, session_, print);
        previewReport(report, this);
    } catch (const ReportError& e) {
        prompt().info(e.message());
    }
}

bool ReportWindow::exportTo(const DataGrid& grid, const QString& path)
{
    return exportSheet(grid.sheetData(), path, prompt());
}

// The flag picks the file kinds the dialog offers, and empty tells it what to do with a grid that
// has no rows.
void ReportWindow::exportGridCommand(const DataGrid& grid, bool xlsOnly, EmptyGrid empty)
{
    exportGridDialog(grid, prompt(), this, xlsOnly ? WorkbookKinds::XlsOnly : WorkbookKinds::Both, empty);
}

} // namespace kav
