/*
 * Three dialogs deal with differences between stored stock and the ledger balance. The check
 * window lists the differing rows and opens the other two: one recomputes the ledger from a chosen
 * day, the other synchronises the rows listed at that moment. Both get a callback that repeats the
 * check window's search, and they pass it on to StockCheck, which does the actual work while a
 * progress dialog is in place.
 */
#include "stock/forms/kccx_hd.h"

#include "core/number_format.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/grid_export.h"
#include "widgets/progress_dialog.h"
#include "widgets/search_length.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

namespace {

// Without word wrap the longest line of these texts would dictate the width of the dialog. The
// label needs no owner here, as the layout it is added to gives it a parent.
QLabel* explanation(const QString& text)
{
    QLabel* l = ModalDialog::label(text);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: blue"));
    return l;
}

} // namespace

TF_kccx_Hd::TF_kccx_Hd(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setObjectName(QStringLiteral("TF_kccx_Hd"));
    setWindowTitle(QStringLiteral("库存核对"));
    // Read once at construction, so a changed number format shows only in a newly created window.
    const NumberFormatSettings nf = session.settings.numberFormat();
    // The quantities show as they are stored; only their footer sums take
    // the quantity style.
    auto qty = [&](const char* f, const char* c) {
        GridColumn col(QString::fromUtf8(f), QString::fromUtf8(c), 90);
        col.footerFormat = cellFormat(setSlSumFormat(nf));
        return col;
    };
    grid = new DataGrid(session.db(), this);
    // kc_sl and gl_kc, the two quantities being compared, get footer sums; kc_zsl gets none and is
    // shown or withheld in FormActivate.
    grid->setColumns({ GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("所在仓库"), 80), qty("kc_sl", "当前库存").sum(),
        qty("kc_zsl", "帐面库存(含未入库)"), qty("gl_kc", "结存数量").sum() });
    tKey = new QLineEdit;
    refuseSearchChars(tKey);
    holdSearch(tKey, QStringList { QStringLiteral("qmv_goods.g_sn"), QStringLiteral("qmv_goods.g_name"), QStringLiteral("qmv_goods.g_jm"), QStringLiteral("qmv_goods.gg_name"), QStringLiteral("qmv_goods.g_sptm") });
    comCk = new QComboBox;
    btnJs = button(QStringLiteral("重新计算"), [this] { btnJsClick(); });
    btnTb = button(QStringLiteral("库存同步"), [this] { btnTbClick(); });
    auto* top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("请输入商品名称或编号或规格颜色或仓库名称：")));
    top->addWidget(tKey, 1);
    top->addWidget(label(QStringLiteral("当前仓库：")));
    top->addWidget(comCk);
    top->addWidget(button(QStringLiteral("查询(F2)"), [this] { btnSearchClick(); }));
    top->addWidget(btnJs);
    top->addWidget(btnTb);
    top->addWidget(button(QStringLiteral("导出"), [this] { btnExportClick(); }));
    top->addWidget(button(QStringLiteral("退出"), [this] { reject(); }));
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(grid, 1);
    lay->addWidget(
        explanation(QStringLiteral("说明：下表中列出的是库存数量与进销存统计表中的结存数量不符的信息。"
                                   "出现库存数量不符的信息时，可以通过重新计算功能，重新计算进销存统计表的结存数量。"
                                   "重新计算后库存数量仍然不符时，可以使用库存同步功能进行库存调整。")));
    resize(1000, 560);
}

// The warehouse combo must be filled before the search, which reads its current code. The book
// stock mode is asked for on each activation, so the kc_zsl column follows the setting of the
// moment.
void TF_kccx_Hd::FormActivate()
{
    tKey->clear();
    fillCombo(comCk, logic_.warehouses(), 0);
    grid->setColumnAllowed(QStringLiteral("kc_zsl"), logic_.bookStockMode());
    btnSearchClick();
}

// Also serves as the reload callback of the two dialogs opened from here; a reload therefore uses
// the key and warehouse standing in this window.
void TF_kccx_Hd::btnSearchClick()
{
    const SqlQuery q = logic_.check(toSafeText(tKey->text().trimmed()), currentComSn(comCk));
    grid->setQuery(q.sql, q.params);
}

std::vector<StockCheckRow> TF_kccx_Hd::listedRows() const
{
    std::vector<StockCheckRow> out;
    for (int i = 0; i < grid->rowCount(); ++i) {
        StockCheckRow r;
        r.goods = grid->text(i, QStringLiteral("g_sn"));
        r.warehouse = grid->text(i, QStringLiteral("ck_sn"));
        r.warehouseName = grid->text(i, QStringLiteral("ck_name"));
        r.kc_sl = grid->value(i, QStringLiteral("kc_sl")).toDouble();
        r.kc_zsl = grid->value(i, QStringLiteral("kc_zsl")).toDouble();
        r.gl_kc = grid->value(i, QStringLiteral("gl_kc")).toDouble();
        r.gl_kczje = grid->value(i, QStringLiteral("gl_kczje")).toDouble();
        out.push_back(r);
    }
    return out;
}

// The recomputation takes its day and warehouse from its own dialog, not from the rows or the
// warehouse selected here. exec() blocks until that dialog closes, so the captured window outlives
// the callback.
void TF_kccx_Hd::btnJsClick()
{
    TF_Kccx_Js dlg(session_, this, prompt_, [this] { btnSearchClick(); });
    dlg.exec();
}

void TF_kccx_Hd::btnTbClick()
{
    if (grid->rowCount() == 0)
        return;
    // The rows are copied before the dialog opens. When the callback refills the grid, the list
    // being synchronised stays as it was.
    TF_Kccx_Tb dlg(session_, this, prompt_, listedRows(), [this] { btnSearchClick(); });
    dlg.exec();
}

void TF_kccx_Hd::btnExportClick()
{
    exportGridDialog(*grid, *prompt_, this);
}

// ------------------------------------------------------------ recomputation

TF_Kccx_Js::TF_Kccx_Js(Session& session, QWidget* parent, Prompt* prompt, std::function<void()> reload)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , reload_(std::move(reload))
{
    setObjectName(QStringLiteral("TF_Kccx_Js"));
    setWindowTitle(QStringLiteral("重新计算结存数据"));
    tdate1 = new QDateEdit;
    // Affects the display only; btnOKClick formats the date itself for the recomputation.
    tdate1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate1->setCalendarPopup(true);
    comCk = new QComboBox;
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("开始计算日期："), tdate1);
    form->addRow(QStringLiteral("当前仓库："), comCk);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(
        explanation(QStringLiteral("1、从开始计算日期起，重新计算进销存统计表中的结存数量、成本均价和库存总值。\n"
                                   "2、重新计算商品的库存合计和销售总数。\n"
                                   "3、重新计算会修改数据并且不可恢复，请在计算之前做好数据备份。")));
    lay->addLayout(buttonRow({ button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }),
        button(QStringLiteral("退出(Esc)"), [this] { reject(); }) }));
}

void TF_Kccx_Js::FormActivate()
{
    const QDate today = QDate::currentDate();
    // Offers the first day of the previous month: on 15 January this goes to 1 January, then to 1
    // December of the year before. Starting from day 1 also keeps addMonths from having to shorten
    // a date such as the 31st.
    tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    fillCombo(comCk, logic_.warehouses(), 0);
}

// Closes the dialog whatever the outcome, with only the result code telling success from failure.
// reload_ may be empty, since the constructor defaults it, and calling an empty std::function
// throws, so it has to be tested before use. The progress dialog lives only as long as this call.
void TF_Kccx_Js::btnOKClick()
{
    ProgressDialog progress(this);
    if (logic_.recompute(tdate1->date().toString(QStringLiteral("yyyy-MM-dd")), currentComSn(comCk), &progress, reload_))
        accept();
    else
        reject();
}

// ------------------------------------------------------------ synchronisation

TF_Kccx_Tb::TF_Kccx_Tb(
    Session& session, QWidget* parent, Prompt* prompt, std::vector<StockCheckRow> rows, std::function<void()> reload)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , rows_(std::move(rows))
    , reload_(std::move(reload))
{
    setObjectName(QStringLiteral("TF_Kccx_Tb"));
    setWindowTitle(QStringLiteral("库存同步"));
    comKctb = new QComboBox;
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("选择数据同步方式："), comKctb);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(explanation(
        QStringLiteral("1、用结存数量替换库存数量：把库存数量改为进销存统计表中的结存数量。\n"
                       "2、用库存数量替换结存数量：在进销存统计表中增加一条同步记录，使结存数量等于库存数量。\n"
                       "3、同步会修改数据并且不可恢复，请在同步之前做好数据备份。")));
    lay->addLayout(buttonRow({ button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }),
        button(QStringLiteral("退出(Esc)"), [this] { reject(); }) }));
}

// Clearing first keeps a second activation from listing the directions twice; the choice then
// returns to the first one.
void TF_Kccx_Tb::FormActivate()
{
    comKctb->clear();
    comKctb->addItems(logic_.syncDirections());
    comKctb->setCurrentIndex(0);
}

// The direction is passed as its displayed text, so the combo must hold the entries of
// syncDirections() unchanged. rows_ carries the quantities as they were listed when the dialog was
// opened; they are not read again here. As with the recomputation, the dialog closes on failure
// too.
void TF_Kccx_Tb::btnOKClick()
{
    ProgressDialog progress(this);
    if (logic_.synchronise(comKctb->currentText(), rows_, &progress, reload_))
        accept();
    else
        reject();
}

} // namespace kav
