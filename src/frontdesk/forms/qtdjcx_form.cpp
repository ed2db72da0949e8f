/*
 * Shows the stored configuration sheets in an upper grid and the part lines of the current one in
 * a lower grid, and lets the operator submit, recall, delete, preview or export from there. The
 * base window owns the widgets and runs the search; this class supplies the list statement through
 * listQuery and fills the lines through showLines. Recall, delete and submit first take a copy of
 * the current row, then hand it to SavedSheets. If that is refused, the copy is used again to
 * decide whether the list has gone stale and must be reopened.
 */
#include "frontdesk/forms/qtdjcx_form.h"

#include "core/prompt.h"
#include "core/session.h"
#include "frontdesk/forms/pz_grid.h"
#include "frontdesk/forms/qt_main_form.h"
#include "masterdata/forms/list_print.h"
#include "widgets/data_grid.h"
#include "widgets/grid_export.h"
#include "widgets/grid_shown.h"

#include <QLabel>
#include <QMenu>

namespace kav {

// SavedSheets gets the base's prompt_ and not the prompt argument, which may be null. The base is
// constructed before logic_, so prompt_ is already set here.
TF_Qtdjcx::TF_Qtdjcx(Session& session, TF_QtMainForm* desk, Prompt* prompt)
    : SheetListWindow(session, desk, prompt,
        { QStringLiteral("TF_Qtdjcx"), QStringLiteral("暂存配置单据查询"),
            QStringLiteral("按客户信息信息/单据号查询："), QStringLiteral("配置单内容明细：") })
    , logic_(session, *prompt_)
    , desk_(desk)
{
    const CellFormat money = moneyFormat();
    // The state column shown is pzflag, while currentShownSaved tests the separate field pz_flag.
    cxGrid11View->setColumns(
        { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(QStringLiteral("单据数：")),
            GridColumn(QStringLiteral("pz_xsrq"), QStringLiteral("开单日期"), 130),
            GridColumn(QStringLiteral("pz_yfje"), QStringLiteral("应收金额"), 90).formatted(money).sum(),
            GridColumn(QStringLiteral("pz_sfje"), QStringLiteral("实收金额"), 90).formatted(money).sum(),
            GridColumn(QStringLiteral("pz_yhje"), QStringLiteral("优惠金额"), 90).formatted(money).sum(),
            GridColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 120),
            GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90),
            GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 80),
            GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 80),
            GridColumn(QStringLiteral("pzflag"), QStringLiteral("状态"), 80),
            GridColumn(QStringLiteral("pz_note"), QStringLiteral("备注"), 150) });
    cxGrid12View->setColumns(
        { GridColumn(QStringLiteral("gc_name"), QStringLiteral("分类名称"), 90).count(QStringLiteral("单据数：")),
            GridColumn(QStringLiteral("g_sn"), QStringLiteral("配件编号"), 90),
            GridColumn(QStringLiteral("g_name"), QStringLiteral("配件名称"), 180),
            GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
            GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
            GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
            GridColumn(QStringLiteral("pz_dj"), QStringLiteral("单价"), 80),
            GridColumn(QStringLiteral("pz_sl"), QStringLiteral("数量"), 60),
            GridColumn(QStringLiteral("pz_zje"), QStringLiteral("总金额"), 90).sum(),
            GridColumn(QStringLiteral("bx_mc"), QStringLiteral("保修说明"), 140) });

    // layOut connects row changes to showLines, a pure virtual in the base, so it is called from
    // this constructor and not from the base's.
    layOut({ button(QStringLiteral("装机提交"), [this] { btn_ZjtjClick(); }),
        button(QStringLiteral("取单"), [this] { btnQudanClick(); }),
        button(QStringLiteral("删除"), [this] { btn_DeleClick(); }),
        button(QStringLiteral("查看"), [this] { btn_YulanClick(); }),
        button(QStringLiteral("导出"),
            [this] { exportGridDialog(*cxGrid11View, *prompt_, this, WorkbookKinds::XlsOnly); }),
        button(QStringLiteral("退出"), [this] { reject(); }) });

    // The menu repeats the tool bar except for 取单 and 退出, which are reachable only as buttons.
    connect(popup->addAction(QStringLiteral("装机提交(&X)")), &QAction::triggered, this, &TF_Qtdjcx::btn_ZjtjClick);
    popup->addSeparator();
    connect(popup->addAction(QStringLiteral("删除单据(&Y)")), &QAction::triggered, this, &TF_Qtdjcx::btn_DeleClick);
    connect(popup->addAction(QStringLiteral("查看单据(&Z)")), &QAction::triggered, this, &TF_Qtdjcx::btn_YulanClick);
    connect(popup->addAction(QStringLiteral("导出Excel(&E)")), &QAction::triggered, this,
        [this] { exportGridDialog(*cxGrid11View, *prompt_, this, WorkbookKinds::XlsOnly); });
    connect(cxGrid11View, &DataGrid::activated, this, &TF_Qtdjcx::btn_YulanClick);
}

// The base keeps the returned statement, so a later reopen repeats this search even if the filter
// boxes have changed.
SqlQuery TF_Qtdjcx::listQuery(const QDate& from, const QDate& to, const QString& key) const
{
    return logic_.listQuery(from, to, key);
}

// Only the text "0" counts as saved. An empty list gives false, so the handlers do not reload
// because of a missing row.
bool TF_Qtdjcx::currentShownSaved() const
{
    return cxGrid11View->rowCount() > 0 && cxGrid11View->currentText(QStringLiteral("pz_flag")) == QLatin1String("0");
}

// An empty result means that the list has no rows; the button handlers use it as their signal to
// do nothing.
QString TF_Qtdjcx::currentNumber() const
{
    return cxGrid11View->rowCount() == 0 ? QString() : cxGrid11View->currentText(QStringLiteral("gl_djh"));
}

// Runs on each row change and after each reopen. With an empty list the number label is emptied
// and the lines statement is still set, with the empty number.
void TF_Qtdjcx::setPzccnr()
{
    const QString djh = currentNumber();
    khmsg->setText(djh);
    const SqlQuery q = SavedSheets::linesQuery(djh);
    cxGrid12View->setQuery(q.sql, q.params);
}

// Copies the SavedSheets::kColumns fields of the current row as displayed, so that logic_ can
// later tell whether the stored sheet still matches what the operator saw.
ShownRow TF_Qtdjcx::currentSheet() const
{
    return currentShown(*cxGrid11View, QStringLiteral("qmv_pzzc"), SavedSheets::kColumns);
}

void TF_Qtdjcx::btnQudanClick()
{
    const QString djh = currentNumber();
    SavedSheets::Recalled r;
    // A refusal or a No leaves the list and its current sheet as they are,
    // unless another operator recalled, deleted, changed or submitted the
    // sheet meanwhile: then the list shows it as it is now.
    if (djh.isEmpty())
        return;
    // Both values are read before recall, since they must describe the row the operator acted on.
    const ShownRow sheet = currentSheet();
    const bool shownSaved = currentShownSaved();
    if (!logic_.recall(sheet, desk_ ? desk_->logic().number() : QString(), r)) {
        // A row not shown as saved needs no reload after a refusal, so the staleness check is
        // skipped for it.
        if (shownSaved && !logic_.isAsShown(sheet))
            reopen();
        return;
    }
    // The desk takes the sheet before accept ends this dialog. Without a desk the recall still
    // closes the window.
    if (desk_)
        desk_->takeRecalledSheet(r);
    accept();
}

void TF_Qtdjcx::btn_DeleClick()
{
    const QString djh = currentNumber();
    const ShownRow sheet = currentSheet();
    const bool shownSaved = currentShownSaved();
    // Evaluation stops early: a successful removal reopens at once, and isAsShown is asked only
    // after a failed one on a row shown as saved. For a pz_flag other than "0", a refusal
    // therefore changes nothing on screen.
    if (!djh.isEmpty() && (logic_.remove(sheet) || (shownSaved && !logic_.isAsShown(sheet))))
        reopen();
}

void TF_Qtdjcx::btn_ZjtjClick()
{
    // The copy must be complete before submit, whose callback reopens the list and may leave
    // another row current. On success submit returns true, so the condition below fails and the
    // list is not reopened a second time.
    const QString djh = currentNumber();
    const ShownRow sheet = currentSheet();
    const bool shownSaved = currentShownSaved();
    // The list and the lines are shown again before "提交成功"; a refusal or
    // a No leaves them as they are, unless the sheet shown as saved was
    // submitted, recalled, changed or deleted by another operator meanwhile.
    if (!djh.isEmpty() && !logic_.submit(sheet, [this] { reopen(); }) && shownSaved && !logic_.isAsShown(sheet))
        reopen();
}

// Previews the current sheet whatever its state; unlike the other handlers it never reopens the
// list. The rows and the variables are both fetched by the same number.
void TF_Qtdjcx::btn_YulanClick()
{
    const QString djh = currentNumber();
    if (djh.isEmpty())
        return;
    previewListReport(
        session_, *prompt_, this, QStringLiteral("pzmb.fr3"), logic_.printRows(djh), logic_.printVariables(djh));
}

} // namespace kav
