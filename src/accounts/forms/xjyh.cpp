/*
 * Builds the two-page cash journal window and turns its buttons, menus and filter bars into calls
 * on the CashJournal in logic_. The three query methods read the filter boxes at the moment they
 * are called, so those boxes hold the whole search state. Handlers that change entries finish with
 * reloadPending or reloadStats, so that the grids follow the database. The payment editors are
 * told their mode through session_.dlg.openMode, which is set before exec() and cleared after it.
 * In the constructor the grids must exist before buildPages, the popup menus and layOutGrids use
 * them.
 */
#include "accounts/forms/xjyh.h"

#include "accounts/forms/accounts_print.h"
#include "accounts/forms/cash_list_designs.h"
#include "accounts/forms/period_bar.h"
#include "accounts/forms/xjyh_entries.h"
#include "accounts/forms/yhzh.h"
#include "core/number_format.h"
#include "core/rights.h"
#include "core/session.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/grid_export.h"
#include "widgets/gridmsg.h"
#include "widgets/search_length.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

namespace {

// The kinds addEntry distinguishes. The header declares its parameter as int because this enum is
// local to the source file.
enum EntryKind { PaymentOut, PaymentIn, Transfer };

// Makes the search box used on both pages. The four columns given to holdSearch are the four the
// hint names, in the same order, so a change to one list belongs in the other too.
QLineEdit* keyBox(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setPlaceholderText(QStringLiteral("单据号、单据类型、往来单位、备注信息进行查询"));
    ModalDialog::refuseSearchChars(e);
    holdSearch(e, QStringList { QStringLiteral("qmv_xjyh.gl_djh"), QStringLiteral("qmv_xjyh.xj_dlx"), QStringLiteral("qmv_xjyh.ghs_name"), QStringLiteral("qmv_xjyh.xj_note") });
    // Its hint shows whole, also on the smallest screen (1024 x 768).
    QStyleOptionFrame opt;
    // The style needs the widget's own state to work out its frame. The width asked for is the
    // hint plus 8 pixels (2 * 2 + 4): a hint 300 pixels wide asks for 308, and the style turns
    // that into the width of the whole box. The height is 0 because only the width is used.
    opt.initFrom(e);
    const int text = e->fontMetrics().horizontalAdvance(e->placeholderText()) + 2 * 2 + 4;
    e->setMinimumWidth(e->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text, 0), e).width());
    return e;
}

} // namespace

// The base class is constructed first, so logic_ can bind to the inherited prompt_. It must not
// use the argument `prompt` instead, which is null by default.
TF_Xjyh::TF_Xjyh(Session& session, QWidget* parent, Prompt* prompt)
    : TwoPageWindow(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setWindowTitle(QStringLiteral("现金银行"));

    comYhzh = new QComboBox(this);
    comYhzh->setSizeAdjustPolicy(QComboBox::AdjustToContents); // "全部账户" whole
    tKey1 = keyBox(this);
    bar1->addField(QStringLiteral("账户名称："), comYhzh);
    bar1->addField(QStringLiteral("单号/单据类型等："), tKey1, 1);
    btn_ChaKan = button(QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    btn_Chuk = button(QStringLiteral("出款"), [this] { btn_ChukClick(); });
    btn_Rukuan = button(QStringLiteral("进款"), [this] { btn_RukuanClick(); });
    btn_Yhzz = button(QStringLiteral("银行转账"), [this] { btn_YhzzClick(); });
    btn_Modi = button(QStringLiteral("修改"), [this] { btn_ModiClick(); });
    btn_Dele = button(QStringLiteral("删除"), [this] { btn_DeleClick(); });
    btn_Check = button(QStringLiteral("审核"), [this] { btn_CheckClick(); });
    btn_Qcjz = button(QStringLiteral("期初建账"), [this] { btn_QcjzClick(); });
    // The lambda captures `this` and looks up cxGrid2View at the click, which is why it may be
    // written before the grid is created below.
    btn_Export0 = button(QStringLiteral("导出"), [this] { exportGridDialog(*cxGrid2View, *prompt_, this); });
    btn_Prin = button(QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Exit = button(QStringLiteral("退出"), [this] { reject(); });
    cxGrid2View = new DataGrid(session.db(), this);
    // Activating a row does the same as 修改. The row number in the signal is dropped, because
    // btn_ModiClick goes by the grid's current row.
    connect(cxGrid2View, &DataGrid::activated, this, [this](int) { btn_ModiClick(); });

    comYhzh2 = new QComboBox(this);
    comYhzh2->setSizeAdjustPolicy(QComboBox::AdjustToContents); // "全部账户" whole
    tKey2 = keyBox(this);
    bar2->addField(QStringLiteral("账户名称："), comYhzh2);
    bar2->addField(QStringLiteral("单号/单据类型等："), tKey2, 1);
    // Closer together, so that the boxes' hints have their room on a small screen.
    for (PeriodBar* bar : { bar1, bar2 })
        bar->layout()->setSpacing(3);
    btn_UnChk = button(QStringLiteral("取消审核"), [this] { btn_UnChkClick(); });
    btn_Cxjs = button(QStringLiteral("重新计算"), [this] { btn_CxjsClick(); });
    btn_Export = button(QStringLiteral("导出"), [this] {
        // The grid is chosen at the click, so the export holds the detail rows or the sums per
        // account, whichever is showing. Unlike the export of the pending list, this one is
        // restricted to XlsOnly.
        exportGridDialog(detailShown() ? *cxGrid3View : *cxGrid1View, *prompt_, this, WorkbookKinds::XlsOnly);
    });
    btn_Prin2 = button(QStringLiteral("打印"), [this] { btn_Prin2Click(); });
    btn_Exit2 = button(QStringLiteral("退出"), [this] { reject(); });
    cxGrid3View = new DataGrid(session.db(), this);
    cxGrid1View = new DataGrid(session.db(), this);

    // The lists copy the pointers as they are now. A button created after this call would be
    // handed over as null.
    buildPages(QStringLiteral("现金银行"), QStringLiteral("现金银行统计"), cxGrid2View, cxGrid3View, cxGrid1View,
        { btn_ChaKan, btn_Chuk, btn_Rukuan, btn_Yhzz, btn_Modi, btn_Dele, btn_Check, btn_Qcjz, btn_Export0, btn_Prin,
            btn_Exit },
        { btn_UnChk, btn_Cxjs, btn_Export, btn_Prin2, btn_Exit2 });
    // The names "xjyh" and "xjyhtj" must stay the same as in FormActivate, which loads the layouts
    // under them. The summary grid has neither a menu nor a layout name.
    barPopupMenu1 = popup(
        cxGrid2View, QStringLiteral("审核(&Z)"), [this] { btn_CheckClick(); }, QStringLiteral("xjyh"));
    barPopupMenu2 = popup(
        cxGrid3View, QStringLiteral("取消审核(&Z)"), [this] { btn_UnChkClick(); }, QStringLiteral("xjyhtj"));
    layOutGrids();
}

// The field names must match the columns the queries return. The detail grid has the columns of
// the pending grid plus the running balance xj_ljje; the summary grid reads sums of its own, sfje
// and ljje.
void TF_Xjyh::layOutGrids()
{
    auto col = [](const char* field, const char* caption, int width) {
        return GridColumn(QString::fromUtf8(field), QString::fromUtf8(caption), width);
    };
    cxGrid2View->refreshColumns(
        { col("xj_rq", "日期", 120).count(), col("gl_djh", "单据号", 110), col("xj_dlx", "单据类型", 90),
            moneyColumn("xj_je", "发生金额"), col("xj_kmmc", "账户名称", 90), col("ghs_name", "往来单位", 120),
            col("u_name", "经办人", 70), col("a_name", "操作员", 70), col("xj_note", "备注", 160) });
    cxGrid3View->refreshColumns({ col("xj_rq", "日期", 120).count(), col("gl_djh", "单据号", 110),
        col("xj_dlx", "单据类型", 90), moneyColumn("xj_je", "发生金额"), balanceColumn("xj_ljje", "累计余额"),
        col("xj_kmmc", "账户名称", 90), col("ghs_name", "往来单位", 120), col("u_name", "经办人", 70),
        col("a_name", "操作员", 70), col("xj_note", "备注", 160) });
    cxGrid1View->refreshColumns(
        { col("xj_kmmc", "账户名称", 160).count(), moneyColumn("sfje", "发生金额"), moneyColumn("ljje", "累计余额") });
}

// The menu is a child of the window and is destroyed with it. The caption of the layout item
// depends on the session, so it is read again each time the menu is about to show, not only when
// the menu is built.
QMenu* TF_Xjyh::popup(DataGrid* grid, const QString& item, std::function<void()> run, const QString& layoutName)
{
    auto* menu = new QMenu(this);
    connect(menu->addAction(item), &QAction::triggered, this, std::move(run));
    QAction* layout = menu->addAction(gridLayoutCaption(session_));
    connect(layout, &QAction::triggered, this,
        [this, grid, layoutName] { runGridLayoutCommand(session_, layoutName, *grid, *prompt_, this); });
    connect(menu, &QMenu::aboutToShow, this, [this, layout] { layout->setText(gridLayoutCaption(session_)); });
    attachPopup(grid, menu);
    return menu;
}

// One read serves both boxes, so the pages offer the same accounts. The filters pass on the text
// of the chosen item, not an id, and that includes the kAllAccounts entry.
void TF_Xjyh::fillAccounts()
{
    ComboList items = setComList(session_, QStringLiteral("qmv_yhzh"), QStringLiteral("yh_name"),
        QStringLiteral("yh_sn"), QStringLiteral("id"), CashJournal::kAllAccounts);
    fillCombo(comYhzh, items, 0);
    fillCombo(comYhzh2, items, 0);
}

// The account boxes are filled before the search runs, because pendingQuery and filter2 take the
// account from the box's current text.
void TF_Xjyh::FormActivate()
{
    resetPages();
    tKey1->clear();
    tKey2->clear();
    loadGridLayout(session_, QStringLiteral("xjyh"), *cxGrid2View);
    loadGridLayout(session_, QStringLiteral("xjyhtj"), *cxGrid3View);
    fillAccounts();
    btnSearch2Click();
    // One right governs approving and un-approving alike. The menus are switched together with the
    // buttons, since they offer the same two actions by another way.
    enableApproval(
        hasRight(session_, RightModule::wlzk, 15), { btn_Check, btn_UnChk }, { barPopupMenu1, barPopupMenu2 });
}

SqlQuery TF_Xjyh::pendingQuery() const
{
    return logic_.pendingQuery({ bar1->from(), bar1->to(), comYhzh->currentText(), tKey1->text() });
}

// Shared by detailQuery and summaryQuery, so that both views of the statistics page cover the same
// period, account and search text.
CashJournal::Filter TF_Xjyh::filter2() const
{
    return { bar2->from(), bar2->to(), comYhzh2->currentText(), tKey2->text() };
}

SqlQuery TF_Xjyh::detailQuery() const
{
    return logic_.detailQuery(filter2());
}

SqlQuery TF_Xjyh::summaryQuery() const
{
    return logic_.summaryQuery(filter2());
}

// Gives an empty string when the pending list has no row, so callers can test the result instead
// of asking for a row first.
QString TF_Xjyh::selectedPending(const QString& field) const
{
    if (!hasRow(cxGrid2View))
        return {};
    return cxGrid2View->currentText(field);
}

void TF_Xjyh::btn_ChaKanClick()
{
    const QString id = selectedPending(QStringLiteral("id"));
    if (!id.isEmpty())
        previewVoucher(session_, *prompt_, this, QStringLiteral("xjyhd.fr3"), logic_.voucher(id.toLongLong()));
}

// Runs the editor for one EntryKind and, if the cs_shdj setting is on, approves the entry straight
// after saving. `saved` stays 0 when the editor was left without saving, and then nothing is
// approved. The pending list is read again in either case.
void TF_Xjyh::addEntry(int kind)
{
    session_.dlg.openMode = QStringLiteral("add");
    qint64 saved = 0;
    if (kind == Transfer) {
        TF_Xjyh_Zz editor(session_, this, prompt_);
        editor.exec();
        saved = editor.savedId();
    } else {
        // The row id -1 stands for no existing row; the editor uses its row id only in "modi"
        // mode.
        CashPaymentEditor editor(
            session_, kind == PaymentOut ? CashEntries::Direction::Out : CashEntries::Direction::In, -1, this, prompt_);
        editor.exec();
        saved = editor.savedId();
    }
    // After a save the editor leaves the new number in openMode. It is cleared here so that it
    // does not linger as the mode of a later dialog.
    session_.dlg.openMode.clear();
    // The entry just saved, by its row: a new entry another copy saved under
    // the number meanwhile is not approved in its place.
    if (session_.settings.cs_shdj() && saved > 0)
        logic_.checkDj(logic_.shown(saved));
    reloadPending();
}

void TF_Xjyh::btn_ChukClick()
{
    addEntry(PaymentOut);
}

void TF_Xjyh::btn_RukuanClick()
{
    addEntry(PaymentIn);
}

void TF_Xjyh::btn_YhzzClick()
{
    addEntry(Transfer);
}

// An empty number means there is no row to modify. mayModify is asked before the editor opens, so
// a refusal costs the user no typing.
void TF_Xjyh::btn_ModiClick()
{
    const QString number = selectedPending(QStringLiteral("gl_djh"));
    if (number.isEmpty() || !logic_.mayModify(number))
        return;
    // The direction comes from the first two characters of the number, in either case: "xc0012"
    // gives "XC" and opens as a payment out. A number with another prefix opens as a payment in.
    const bool out = number.left(2).toUpper() == QLatin1String("XC");
    session_.dlg.openMode = QStringLiteral("modi");
    // Taken before the editor runs, because the reload afterwards replaces the rows and locate
    // needs the id to find this one again.
    const qint64 id = selectedPending(QStringLiteral("id")).toLongLong();
    CashPaymentEditor editor(session_, out ? CashEntries::Direction::Out : CashEntries::Direction::In, id, this, prompt_);
    editor.exec();
    session_.dlg.openMode.clear();
    // The list read again stays on the entry modified.
    reloadPending();
    cxGrid2View->locate(QStringLiteral("id"), id);
}

// Hands logic_ the row as the user saw it, not just its id. With that, an action can be refused
// when another copy has changed the row since the list was read.
ShownRow TF_Xjyh::listed(DataGrid* grid) const
{
    return hasRow(grid) ? grid->shown(QStringLiteral("qmv_xjyh"), CashJournal::shownColumns()) : ShownRow {};
}

void TF_Xjyh::btn_DeleClick()
{
    // Deleted, or refused because another copy approved, changed or deleted
    // it meanwhile: the list shows it as it is now.
    if (hasRow(cxGrid2View)) {
        logic_.remove(listed(cxGrid2View));
        reloadPending();
    }
}

void TF_Xjyh::btn_CheckClick()
{
    if (hasRow(cxGrid2View)) {
        logic_.approve(listed(cxGrid2View));
        reloadPending();
    }
}

void TF_Xjyh::btn_QcjzClick()
{
    TF_Yhzh accounts(session_, this, prompt_);
    accounts.exec();
    reloadPending();
}

// Works on the detail grid only, since a summary row stands for an account and not for a single
// entry.
void TF_Xjyh::btn_UnChkClick()
{
    if (!detailShown() || !hasRow(cxGrid3View))
        return;
    logic_.unapprove(listed(cxGrid3View));
    reloadStats();
}

// Takes only the account and the start date from the bar; the end date and the search text play no
// part in recomputing. The grids are read again only when recompute reports success.
void TF_Xjyh::btn_CxjsClick()
{
    if (logic_.recompute(comYhzh2->currentText(), bar2->from()))
        reloadStats();
}

void TF_Xjyh::btn_PrinClick()
{
    previewPeriodList(session_, *prompt_, this, QStringLiteral("xjyhdsh.fr3"), *cxGrid2View, bar1->from(), bar1->to(),
        QStringLiteral("xjyhdsh"), {}, pendingCashListDesign());
}

void TF_Xjyh::btn_Prin2Click()
{
    // Read once, so that the grid, the report file, the name and the design all belong to the same
    // view.
    const bool detail = detailShown();
    previewPeriodList(session_, *prompt_, this, detail ? QStringLiteral("xjyhmxb.fr3") : QStringLiteral("xjyhhzb.fr3"),
        detail ? *cxGrid3View : *cxGrid1View, bar2->from(), bar2->to(),
        detail ? QStringLiteral("xjyhmxb") : QStringLiteral("xjyhhzb"), {},
        detail ? cashDetailListDesign() : cashSummaryListDesign());
}

} // namespace kav
