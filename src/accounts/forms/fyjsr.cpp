/*
 * Runs the two pages for expenses and income: pending entries, which can be added, changed,
 * deleted and approved, and statistics, shown as a detail or a summary grid. The filter bars and
 * combos feed the queries, which the Expenses object builds; it also carries out approval,
 * un-approval and deletion. Actions on a listed entry pass the row as the grid shows it, then
 * reload that page's list. The editor is driven through the session's openMode and reports back
 * through callerMode, savedId() and printId(), after which afterEditor() resets the modes, reloads
 * and previews.
 */
#include "accounts/forms/fyjsr.h"

#include "accounts/departments.h"
#include "accounts/expense_types.h"
#include "accounts/forms/accounts_print.h"
#include "accounts/forms/fyjsr_add.h"
#include "accounts/forms/period_bar.h"
#include "core/number_format.h"
#include "core/rights.h"
#include "core/session.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/grid_export.h"
#include "widgets/search_length.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

TF_Fyjsr::TF_Fyjsr(Session& session, QWidget* parent, Prompt* prompt)
    : TwoPageWindow(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setWindowTitle(QStringLiteral("费用及收入"));
    comFylx = new QComboBox(this);
    comDept = new QComboBox(this);
    bar1->addField(QStringLiteral("项目类型："), comFylx);
    bar1->addField(QStringLiteral("部门名称："), comDept);
    btn_Zjsr = button(QStringLiteral("增加收入"), [this] { btn_ZjsrClick(); });
    btn_Zjfy = button(QStringLiteral("增加费用"), [this] { btn_ZjfyClick(); });
    btn_Modi = button(QStringLiteral("修改"), [this] { btn_ModiClick(); });
    btn_Dele = button(QStringLiteral("删除"), [this] { btn_DeleClick(); });
    btn_Check = button(QStringLiteral("审核全部"), [this] { btn_CheckClick(); });
    btn_ChaKan = button(QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    btn_Export0 = button(QStringLiteral("导出"), [this] { exportGridDialog(*gridPending, *prompt_, this); });
    btn_Prin = button(QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Exit = button(QStringLiteral("退出"), [this] { reject(); });
    gridPending = new DataGrid(session.db(), this);
    connect(gridPending, &DataGrid::activated, this, [this](int) { btn_ModiClick(); });
    popupPending = new QMenu(this);
    connect(popupPending->addAction(QStringLiteral("审核(&Z)")), &QAction::triggered, this, [this] { btnRChkClick(); });
    attachPopup(gridPending, popupPending);

    comFylx2 = new QComboBox(this);
    comDept2 = new QComboBox(this);
    tkey = new QLineEdit(this);
    tkey->setPlaceholderText(QStringLiteral("明细表可以查询经办人"));
    refuseSearchChars(tkey);
    holdSearch(tkey, QStringList { QStringLiteral("qmv_xjyh.gl_djh"), QStringLiteral("qmv_xjyh.xj_kmmc"), QStringLiteral("qmv_xjyh.xj_note"), QStringLiteral("qmv_xjyh.u_name"), QStringLiteral("qmv_xjyh.ghs_name") });
    bar2->addField(QStringLiteral("项目类型："), comFylx2);
    bar2->addField(QStringLiteral("部门名称："), comDept2);
    bar2->addField(QStringLiteral("单据号/账户/备注："), tkey, 1);
    btn_UnChk = button(QStringLiteral("取消审核"), [this] { btn_UnChkClick(); });
    btn_ChaKan2 = button(QStringLiteral("查看单据"), [this] { btn_ChaKan2Click(); });
    // The grid is chosen when the button is pressed, not when it is built, so the export follows
    // whichever of the two grids is on show.
    btn_Export = button(QStringLiteral("导出"),
        [this] { exportGridDialog(detailShown() ? *gridDetail : *gridSummary, *prompt_, this); });
    cxButton2 = button(QStringLiteral("打印"), [this] { cxButton2Click(); });
    btn_Exit2 = button(QStringLiteral("退出"), [this] { reject(); });
    gridDetail = new DataGrid(session.db(), this);
    gridSummary = new DataGrid(session.db(), this);
    popupDetail = new QMenu(this);
    connect(popupDetail->addAction(QStringLiteral("取消审核(&Z)")), &QAction::triggered, this,
        [this] { btn_UnChkClick(); });
    attachPopup(gridDetail, popupDetail);
    buildPages(QStringLiteral("费用及收入"), QStringLiteral("费用及收入统计"), gridPending, gridDetail, gridSummary,
        { btn_Zjsr, btn_Zjfy, btn_Modi, btn_Dele, btn_Check, btn_ChaKan, btn_Export0, btn_Prin, btn_Exit },
        { btn_UnChk, btn_ChaKan2, btn_Export, cxButton2, btn_Exit2 });
    // Comes last because it sets columns on all three grids, which have to exist by then.
    layOutGrids();
}

void TF_Fyjsr::layOutGrids()
{
    auto col = [](const char* field, const char* caption, int width) {
        return GridColumn(QString::fromUtf8(field), QString::fromUtf8(caption), width);
    };
    gridPending->refreshColumns(
        { col("gl_djh", "单据号", 110).count(), col("fy_rq", "日期", 120), moneyColumn("fy_je", "金额"),
            col("de_name", "部门", 90), col("fy_kmmc", "账户名称", 90), col("fy_lx", "费用类型", 90),
            col("u_name", "经办人", 70), col("a_name", "操作员", 70), col("fy_note", "备注", 160) });
    gridDetail->refreshColumns(
        { col("gl_djh", "单据号", 110).count(), col("fy_rq", "日期", 120), moneyColumn("fy_je", "金额"),
            col("de_name", "部门名称", 90), col("fy_kmmc", "账户名称", 90), col("fy_lx", "费用类型", 90),
            col("a_name", "操作员", 70), col("u_name", "经办人", 70), col("fy_note", "备注", 160) });
    gridSummary->refreshColumns({ col("de_name", "部门名称", 120).count(), col("fy_lx", "项目名称", 120),
        moneyColumn("fyje", "总金额"), col("fy_note", "附加说明", 200) });
}

// The combos are filled before the search runs, because the queries read their filter values from
// them. Both pages get the same two lists, each starting at its first item.
void TF_Fyjsr::FormActivate()
{
    resetPages();
    tkey->clear();
    // The type list names fy_lx for both of its fields, while the department list pairs the name
    // de_name with the code de_sn. The filters match this: a type goes into the query by its text,
    // a department by its code through currentComSn().
    ComboList types = setComList(session_, QStringLiteral("qmv_fylx"), QStringLiteral("fy_lx"), QStringLiteral("fy_lx"),
        QStringLiteral("id"), Expenses::kAllTypes);
    ComboList depts = setComList(session_, QStringLiteral("qmv_dept"), QStringLiteral("de_name"),
        QStringLiteral("de_sn"), QStringLiteral("id"), Expenses::kAllDepartments);
    fillCombo(comFylx, types, 0);
    fillCombo(comFylx2, types, 0);
    fillCombo(comDept, depts, 0);
    fillCombo(comDept2, depts, 0);
    btnSearch2Click();
    enableApproval(hasRight(session_, RightModule::wlzk, 14), { btn_Check, btn_UnChk }, { popupPending, popupDetail });
}

// The last member of the filter, the search text, is left empty: this page has no search box.
SqlQuery TF_Fyjsr::pendingQuery() const
{
    return logic_.pendingQuery({ bar1->from(), bar1->to(), comFylx->currentText(), currentComSn(comDept), {} });
}

// Shared by the detail and the summary query, so that both grids answer to the same period, type,
// department and search text.
Expenses::Filter TF_Fyjsr::filter2() const
{
    return { bar2->from(), bar2->to(), comFylx2->currentText(), currentComSn(comDept2), tkey->text() };
}

SqlQuery TF_Fyjsr::detailQuery() const
{
    return logic_.detailQuery(filter2());
}

SqlQuery TF_Fyjsr::summaryQuery() const
{
    return logic_.summaryQuery(filter2());
}

// The modes are cleared first, so that the next window opened does not act on values left by this
// editor. The list is reloaded before locate(), which has to find the changed entry in the new
// rows. The preview comes last and runs only for a positive printId.
void TF_Fyjsr::afterEditor(qint64 printId, const QString& modified)
{
    session_.dlg.openMode.clear();
    session_.dlg.callerMode.clear();
    btnSearch1Click();
    if (!modified.isEmpty())
        gridPending->locate(QStringLiteral("gl_djh"), modified);
    if (printId > 0)
        previewVoucher(session_, *prompt_, this, QStringLiteral("fyd.fr3"), logic_.voucher(printId));
}

// callerMode is emptied before the editor opens, so an "ok" found afterwards was set during this
// run and not left over from an earlier one. With the cs_shdj setting on, the saved entry is
// approved before afterEditor() reloads the list, which therefore already reflects the approval.
void TF_Fyjsr::addEntry(Expenses::Kind kind)
{
    session_.dlg.openMode = QStringLiteral("fy_add");
    session_.dlg.callerMode.clear();
    ExpenseEditor editor(session_, kind, QString(), this, prompt_);
    editor.exec();
    // The entry just saved, by its row: a new entry another copy saved under
    // the number meanwhile is not approved in its place.
    if (session_.settings.cs_shdj() && session_.dlg.callerMode == QLatin1String("ok"))
        logic_.checkDj(logic_.shown(editor.savedId()));
    afterEditor(editor.printId());
}

void TF_Fyjsr::btn_ZjfyClick()
{
    addEntry(Expenses::Kind::Expense);
}

void TF_Fyjsr::btn_ZjsrClick()
{
    addEntry(Expenses::Kind::Income);
}

void TF_Fyjsr::btn_ModiClick()
{
    if (!hasRow(gridPending))
        return;
    // fy_flag decides the kind of editor: "1" opens it for an expense, "2" for income. A row with
    // another flag is not opened at all. The row's id goes along with its number, so the editor
    // gets the identity of the listed row as well.
    const QString flag = gridPending->currentText(QStringLiteral("fy_flag"));
    if (flag != QLatin1String("1") && flag != QLatin1String("2"))
        return;
    session_.dlg.openMode = QStringLiteral("fy_modi");
    const QString number = gridPending->currentText(QStringLiteral("gl_djh"));
    ExpenseEditor editor(session_, flag == QLatin1String("1") ? Expenses::Kind::Expense : Expenses::Kind::Income,
        number, this, prompt_, gridPending->currentValue(QStringLiteral("id")).toLongLong());
    editor.exec();
    afterEditor(editor.printId(), number);
}

// Packs one grid row, with its id and the columns Expenses names, into the form the logic takes.
// These are the values the user was looking at, which is what lets the logic notice that the entry
// has changed since.
ShownRow TF_Fyjsr::listed(DataGrid* grid, int row) const
{
    return grid->shown(QStringLiteral("qmv_yyfy"), Expenses::shownColumns(), QStringLiteral("id"), row);
}

void TF_Fyjsr::btn_DeleClick()
{
    if (!hasRow(gridPending) || gridPending->currentText(QStringLiteral("fy_flag")).isEmpty())
        return;
    // Deleted, or refused because another copy approved, changed or deleted
    // it meanwhile: the list shows it as it is now.
    logic_.remove(listed(gridPending));
    btnSearch1Click();
}

// Collects the rows of the grid rather than asking the database again, so approval covers what the
// list shows: an entry added elsewhere since the last search is not among them. The list is
// reloaded only when approveAll() reports success.
void TF_Fyjsr::btn_CheckClick()
{
    std::vector<ShownRow> rows;
    for (int i = 0; i < gridPending->rowCount(); ++i)
        rows.push_back(listed(gridPending, i));
    if (logic_.approveAll(rows))
        btnSearch1Click();
}

void TF_Fyjsr::btnRChkClick()
{
    // The pending list's item approves or refuses; whatever it did, the list
    // shows the entry as it is now.
    if (hasRow(gridPending)) {
        logic_.approve(listed(gridPending));
        btnSearch1Click();
    }
}

// Both the button and the detail grid's menu end here. The summary grid holds sums per department
// and type, with no single entry to un-approve, so the call does nothing while it is on show.
void TF_Fyjsr::btn_UnChkClick()
{
    if (!detailShown() || !hasRow(gridDetail))
        return;
    logic_.unapprove(listed(gridDetail));
    btnSearch2Click();
}

void TF_Fyjsr::btn_ChaKanClick()
{
    if (hasRow(gridPending))
        previewVoucher(session_, *prompt_, this, QStringLiteral("fyd.fr3"),
            logic_.voucher(gridPending->currentText(QStringLiteral("id")).toLongLong()));
}

// Needs the detail grid for the same reason: the voucher is fetched by the id of one entry, which
// a summary row does not stand for.
void TF_Fyjsr::btn_ChaKan2Click()
{
    if (detailShown() && hasRow(gridDetail))
        previewVoucher(session_, *prompt_, this, QStringLiteral("fyd.fr3"),
            logic_.voucher(gridDetail->currentText(QStringLiteral("id")).toLongLong()));
}

void TF_Fyjsr::btn_PrinClick()
{
    previewPeriodList(session_, *prompt_, this, QStringLiteral("fyjsrdsh.fr3"), *gridPending, bar1->from(), bar1->to(),
        QStringLiteral("fyjsrdsh"));
}

void TF_Fyjsr::cxButton2Click()
{
    // Asked once and reused, so that template, grid and data-set name belong together. With the
    // detail on show they are fyjsrmxb.fr3, gridDetail and fyjsrmxb; otherwise fyjsrhzb.fr3,
    // gridSummary and fyjsrhzb. A mixed set would give the template rows under a name it does not
    // read.
    const bool detail = detailShown();
    previewPeriodList(session_, *prompt_, this,
        detail ? QStringLiteral("fyjsrmxb.fr3") : QStringLiteral("fyjsrhzb.fr3"), detail ? *gridDetail : *gridSummary,
        bar2->from(), bar2->to(), detail ? QStringLiteral("fyjsrmxb") : QStringLiteral("fyjsrhzb"));
}

} // namespace kav
