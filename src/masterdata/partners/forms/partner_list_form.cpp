/*
 * Drives the customer or supplier list window: it builds the toolbar, quick search, grid and
 * context menu, then passes the work to logic_ and to dialogs that the subclass opens. The
 * buttons, menu items, F2 and double click share the same handlers. Searches set the grid's
 * filter, through logic_.quickSearch or logic_.criteriaFilter. Commands that change a party act on
 * the current row and then reload the grid. session_.dlg carries short-lived values to and from
 * the dialogs, so the handlers clear them once a dialog has closed.
 */
#include "masterdata/partners/forms/partner_list_form.h"
#include "posting/print/print_data_sets.h"
#include "widgets/report/report_windows.h"

#include "core/prompt.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "masterdata/partners/forms/ghsgl_jm.h"
#include "masterdata/partners/partner_kind.h"
#include "report/report.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/grid_export.h"
#include "widgets/search_length.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

// logic_ takes the base class's prompt_, not the constructor argument; this works because the base
// is initialised before the members.
PartnerListForm::PartnerListForm(Session& session, QWidget* parent, Prompt* prompt, const PartnerKind& kind)
    : PartnerForm(session, parent, prompt)
    , logic_(session, *prompt_, kind)
{
    const bool kh = kind.isCustomer();
    setWindowTitle(kh ? QStringLiteral("客户信息") : QStringLiteral("供货商信息"));
    tools = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("增加"));
    btnModi = new QPushButton(QStringLiteral("修改"));
    btnDele = new QPushButton(QStringLiteral("删除"));
    btnSearch = new QPushButton(QStringLiteral("查找"));
    btnPrint = new QPushButton(QStringLiteral("打印"));
    btnExport = new QPushButton(QStringLiteral("导出"));
    btnImport = new QPushButton(QStringLiteral("导入"));
    btnExit = new QPushButton(QStringLiteral("退出"));
    for (QPushButton* b : { btnAdd, btnModi, btnDele, btnSearch, btnPrint, btnExport, btnImport, btnExit }) {
        b->setAutoDefault(false);
        tools->addWidget(b);
    }
    tools->addStretch();

    auto* quick = new QHBoxLayout;
    quick->addWidget(new QLabel(
        kh ? QStringLiteral("请输入客户的相关信息进行查询：") : QStringLiteral("请输入供货商的相关信息进行查询：")));
    tkey = new QLineEdit;
    refuseSearchChars(tkey);
    holdSearch(
        tkey, kh ? QStringList { QStringLiteral("qmv_khxx.kh_sn"), QStringLiteral("qmv_khxx.kh_name"), QStringLiteral("qmv_khxx.kh_jm"), QStringLiteral("qmv_khxx.kh_lxr"), QStringLiteral("qmv_khxx.kh_tele"), QStringLiteral("qmv_khxx.kh_address") } : QStringList { QStringLiteral("qmv_ghsxx.ghs_sn"), QStringLiteral("qmv_ghsxx.ghs_name"), QStringLiteral("qmv_ghsxx.ghs_jm"), QStringLiteral("qmv_ghsxx.ghs_lxr"), QStringLiteral("qmv_ghsxx.ghs_tele"), QStringLiteral("qmv_ghsxx.ghs_address") });
    quick->addWidget(tkey, 1);
    btnQuery = new QPushButton(QStringLiteral("查询(F2)"));
    btnQuery->setAutoDefault(false);
    quick->addWidget(btnQuery);
    auto* hint = new QLabel(kh ? QStringLiteral("(被“禁用”的客户，做销售操作时将不再显示)")
                               : QStringLiteral("(被“禁用”的供货商，做采购操作时将不再显示)"));
    hint->setStyleSheet(QStringLiteral("color: blue"));
    quick->addWidget(hint);

    grid = new DataGrid(session.db(), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(quick);
    layout->addWidget(grid, 1);

    gridMenu = new QMenu(this);
    // The action is returned so that the caller can keep it, as is done for actForbid, whose check
    // mark is set later.
    auto item = [this](const QString& caption, void (PartnerListForm::*handler)()) {
        QAction* a = gridMenu->addAction(caption);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    item(QStringLiteral("增加(&S)"), &PartnerListForm::btnAddClick);
    item(QStringLiteral("修改(&T)"), &PartnerListForm::btnModiClick);
    item(QStringLiteral("删除(&U)"), &PartnerListForm::btnDeleClick);
    actForbid = item(QStringLiteral("禁用(&V)"), &PartnerListForm::actForbidClick);
    // Qt flips the mark of a checkable action before it emits triggered, so actForbidClick reads
    // the state the user wants, not the old one.
    actForbid->setCheckable(true);
    gridMenu->addSeparator();
    // The customer list offers the short code after 禁用, the supplier list
    // last.
    if (kh) {
        item(QStringLiteral("修改简码(&W)"), &PartnerListForm::actJmClick);
        gridMenu->addSeparator();
    }
    item(QStringLiteral("查找(&X)"), &PartnerListForm::btnSearchClick);
    item(QStringLiteral("全部(&Y)"), &PartnerListForm::btnAllClick);
    item(QStringLiteral("打印(&Z)"), &PartnerListForm::btnPrintClick);
    if (!kh) {
        gridMenu->addSeparator();
        item(QStringLiteral("修改简码(&W)"), &PartnerListForm::actJmClick);
    }
    // With this policy the view shows no menu of its own but emits the signal that leads to
    // showMenu.
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->view(), &QWidget::customContextMenuRequested, this, &PartnerListForm::showMenu);

    connect(btnAdd, &QPushButton::clicked, this, &PartnerListForm::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &PartnerListForm::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &PartnerListForm::btnDeleClick);
    connect(btnSearch, &QPushButton::clicked, this, &PartnerListForm::btnSearchClick);
    connect(btnPrint, &QPushButton::clicked, this, &PartnerListForm::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &PartnerListForm::btnExportClick);
    connect(btnImport, &QPushButton::clicked, this, &PartnerListForm::btnImportClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnQuery, &QPushButton::clicked, this, &PartnerListForm::btnQueryClick);
    // The row number is dropped because btnModiClick works on the grid's current row.
    connect(grid, &DataGrid::activated, this, [this](int) { btnModiClick(); });
    // The customer and supplier lists search on F2 and modify a row on a
    // double click; Enter does neither and moves no focus.
    grid->setEnterActivates(false);
    setEnterMovesFocus(false);
    resize(1000, 560);
}

void PartnerListForm::FormActivate()
{
    // columns() is pure virtual here and can't be called from the constructor, so the first
    // activation sets the columns. Later activations find them present and leave them alone.
    if (grid->model()->columns().empty())
        grid->setColumns(columns());
    // The setting is read at each activation, so a change made in the meantime shows when the
    // window comes back.
    grid->setColumnVisible(QStringLiteral("ck_name"), session_.settings.cs_shtc());
    // The search that ran last still holds: only the rows are read again.
    const SqlQuery q = logic_.listQuery();
    grid->setQuery(q.sql, q.params);
    grid->reload();
}

bool PartnerListForm::extraKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        btnQueryClick();
        return true;
    }
    return false;
}

QString PartnerListForm::currentCode() const
{
    return grid->rowCount() > 0 ? grid->currentText(logic_.kind().col("sn")) : QString();
}

void PartnerListForm::btnQueryClick()
{
    grid->setFilter(logic_.quickSearch(tkey->text()));
}

void PartnerListForm::btnAllClick()
{
    // The box must be emptied first, because btnQueryClick builds the filter from its text.
    tkey->clear();
    btnQueryClick();
}

void PartnerListForm::filterData()
{
    // PartnerSearchDialog stores criteria before calling this. Empty criteria show the whole list
    // and also clear the quick search box; otherwise the criteria become the filter and the text
    // in the box is left as it is.
    if (criteria.empty())
        btnAllClick();
    else
        grid->setFilter(logic_.criteriaFilter(criteria));
}

void PartnerListForm::btnAddClick()
{
    // callerForm is set only while the dialog runs. That relies on openAdd returning after the
    // dialog has closed, as the subclasses' modal exec calls do. An override that returned earlier
    // would have the value cleared under it.
    session_.dlg.callerForm = logic_.kind().isCustomer() ? QStringLiteral("khgl_add") : QString();
    openAdd();
    session_.dlg.callerForm.clear();
    grid->reload();
}

void PartnerListForm::btnModiClick()
{
    // The code is read before the dialog opens, and an empty list ends here. The button, the menu
    // item and the double click all arrive at this check.
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    session_.dlg.callerForm = logic_.kind().isCustomer() ? QStringLiteral("khgl_modi") : QString();
    openModi(code);
    session_.dlg.callerForm.clear();
    grid->reload();
}

void PartnerListForm::btnDeleClick()
{
    if (currentCode().isEmpty())
        return;
    // Done or refused, the list shows the parties as they now stand.
    logic_.deletePartner(currentParty());
    grid->reload();
}

ShownRow PartnerListForm::currentParty() const
{
    // The row goes along with the values the list showed, not just its code. Deleting, disabling
    // and saving the short code all pass it to logic_.
    return grid->shownRow(grid->currentRow(), logic_.kind().table, logic_.listColumns());
}

void PartnerListForm::btnSearchClick()
{
    openSearch();
}

void PartnerListForm::showMenu(const QPoint& pos)
{
    // The mark has to match the current row before the menu opens, since choosing the item flips
    // it. For a disabled party it starts checked, the click unchecks it, and setForbid receives
    // false.
    if (grid->rowCount() > 0)
        actForbid->setChecked(isTrueValue(grid->currentText(logic_.kind().col("forbid"))));
    gridMenu->popup(grid->view()->viewport()->mapToGlobal(pos));
}

void PartnerListForm::actForbidClick()
{
    if (grid->rowCount() == 0)
        return;
    logic_.setForbid(currentParty(), actForbid->isChecked());
    grid->reload();
}

void PartnerListForm::actJmClick()
{
    // With no party listed there is no row to take the short code: its
    // statement would name no id (an SQL error after the dialog was filled
    // in), so the command does nothing.
    if (grid->rowCount() == 0)
        return;
    // seleSn carries the dialog's answer: "1" means save. It is cleared beforehand so that a
    // leftover value can't pass for a confirmation, and afterwards so that it doesn't reach the
    // next window. The party is captured before the dialog opens, so the save concerns the row
    // whose name and short code were shown.
    session_.dlg.seleSn.clear();
    const ShownRow party = currentParty();
    TF_Ghsgl_Jm dlg(session_, this, prompt_);
    dlg.lName->setText(grid->currentText(logic_.kind().col("name")));
    dlg.tjm->setText(grid->currentText(logic_.kind().col("jm")));
    dlg.exec();
    if (session_.dlg.seleSn == QLatin1String("1")) {
        logic_.saveJm(party, dlg.tjm->text());
        grid->reload();
    }
    session_.dlg.seleSn.clear();
}

void PartnerListForm::btnPrintClick()
{
    if (grid->rowCount() == 0)
        return;
    // The report prints the rows the grid shows.
    const GridQuery& q = grid->model()->query();
    // A ReportError from any step, from loading the template to the preview, ends as a warning and
    // the list stays open. The grid's statement is run again with its own parameters, so the rows
    // are read afresh for printing.
    try {
        Report rep;
        guardPrintFigures(rep, session_, grid->priceBasis());
        rep.loadFromFile(reportTemplatePath(session_.programDir(), logic_.reportFile()));
        rep.applyVariables(logic_.printVariables());
        bindPrintRows(rep, session_.db().rows(q.statement(), q.statementParams()));
        previewReport(rep, this);
    } catch (const ReportError& e) {
        prompt_->warn(e.message());
    }
}

void PartnerListForm::btnExportClick()
{
    exportGridDialog(*grid, *prompt_, this);
}

void PartnerListForm::btnImportClick()
{
    // The Excel import of parties is a window of its own; it is offered once
    // it is there.
    QDialog* dlg = FormRegistry::instance().create(importForm(), session_, this);
    if (!dlg) {
        prompt_->info(QStringLiteral("此功能尚未提供"));
        return;
    }
    dlg->exec();
    // The dialog was given this window as its parent, so without the delete it could linger until
    // the list itself is destroyed.
    delete dlg;
    grid->reload();
}

} // namespace kav
