/*
 * Builds a two-tab reminder dialog: a stock alarm list per warehouse and a list of customer debts.
 * The constructor creates the widgets and their connections, and FormActivate then resets the
 * filters and runs the first stock query. After that the buttons, F2, tab changes and the pick
 * list lead to alarmQuery or receivableQuery, which take SQL from logic_ and hand it to a grid.
 * filling_ silences the change signals while code sets the tab or the warehouses itself. The
 * chosen customer's code travels through session_.dlg.curKhSn, and atLogin_ switches the extras of
 * the login variant.
 */
#include "stock/forms/reminders_form.h"

#include "core/number_format.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "docui/party_panel.h"
#include "masterdata/forms/list_print.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/grid_export.h"
#include "widgets/search_length.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

RemindersForm::RemindersForm(Session& session, QWidget* parent, Prompt* prompt, bool atLogin)
    : ModalDialog(session, parent, prompt)
    , logic_(session, atLogin)
    , atLogin_(atLogin)
{
    setWindowTitle(QStringLiteral("今日事件提醒"));
    pcMain = new QTabWidget(this);
    // The alarm page has to be added first, because FormActivate selects it by index 0.
    pcMain->addTab(buildAlarmTab(), QStringLiteral("商品库存量报警"));
    tabKh = buildReceivableTab();
    pcMain->addTab(tabKh, QStringLiteral("我方收款提醒"));
    lFoot = new QLabel(this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pcMain, 1);
    lay->addWidget(lFoot);
    // Connected after both pages are in: QTabWidget makes the first added page current and emits
    // this signal, which would otherwise start a query during construction.
    connect(pcMain, &QTabWidget::currentChanged, this, [this](int index) {
        if (filling_)
            return;
        // A tab the user turns to starts unfiltered. With the name box emptied first,
        // receivableQuery asks for all customers, whatever code is still in curKhSn.
        if (pcMain->widget(index) == tabKh) {
            tKhName->clear();
            receivableQuery();
        } else {
            fillWarehouses();
            tkey->clear();
            alarmQuery();
        }
    });
    resize(900, 520);
}

QWidget* RemindersForm::buildAlarmTab()
{
    auto* page = new QWidget;
    const NumberFormatSettings nf = session_.settings.numberFormat();
    // The figures show as they are stored; only the footer sum of the stock
    // takes the quantity style.
    GridColumn kc(QStringLiteral("kc"), QStringLiteral("当前库存"), 80);
    kc.footerFormat = cellFormat(setSlSumFormat(nf));
    gridKc = new DataGrid(session_.db(), page);
    gridKc->setColumns(
        { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).label(QStringLiteral("商品合计：")),
            GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160).count(QString()),
            GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
            GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
            GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60), kc.sum(),
            GridColumn(QStringLiteral("g_zdkc"), QStringLiteral("最低库存"), 80) });
    tkey = new QLineEdit;
    refuseSearchChars(tkey);
    holdSearch(tkey, QStringList { QStringLiteral("qmv_goods.g_sn"), QStringLiteral("qmv_goods.g_name"), QStringLiteral("qmv_goods.g_jm"), QStringLiteral("qmv_goods.gg_name") });
    comCk = new QComboBox;
    comCk->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("输入商品相关信息进行查询：")));
    top->addWidget(tkey, 1);
    top->addWidget(label(QStringLiteral("当前仓库：")));
    top->addWidget(comCk);
    top->addWidget(button(QStringLiteral("查询(F2)"), [this] { alarmQuery(); }));
    top->addWidget(button(QStringLiteral("导出"), [this] { btnExportClick(); }));
    if (atLogin_)
        top->addWidget(button(QStringLiteral("打印"), [this] { btnPrinClick(); }));
    top->addWidget(button(QStringLiteral("退出"), [this] { reject(); }));
    auto* lay = new QVBoxLayout(page);
    lay->addLayout(top);
    lay->addWidget(gridKc, 1);
    // Refilling the combo changes its index too; without the flag each such step would run a query
    // on a half-filled list.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            alarmQuery();
    });
    if (atLogin_) {
        auto* menu = new QMenu(this);
        connect(menu->addAction(QStringLiteral("导出到Excel(&E)")), &QAction::triggered, this,
            &RemindersForm::btnExportClick);
        connect(menu->addAction(QStringLiteral("打印(&Z)")), &QAction::triggered, this, &RemindersForm::btnPrinClick);
        gridKc->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        // A table view gives the position in viewport coordinates, so it is the viewport, not the
        // view, that maps it to the screen. The one menu, owned by the dialog, is reused for each
        // click.
        connect(gridKc->view(), &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& p) {
            if (gridKc->rowCount() > 0)
                menu->popup(gridKc->view()->viewport()->mapToGlobal(p));
        });
    }
    return page;
}

// Builds the receivable page together with its customer pick list, which is a child of the dialog,
// so the page's bounds do not limit it. It reads logic_ for the list's customers, and FormActivate
// later reloads and hides khList, so this must have run before the first activation.
QWidget* RemindersForm::buildReceivableTab()
{
    auto* page = new QWidget;
    gridKh = new DataGrid(session_.db(), page);
    gridKh->setColumns({ GridColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 150).count(),
        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 110),
        GridColumn(QStringLiteral("k_rq"), QStringLiteral("开单日期"), 120),
        GridColumn(QStringLiteral("k_ljje"), QStringLiteral("欠款金额"), 90),
        GridColumn(QStringLiteral("k_fkfs"), QStringLiteral("收款方式"), 80),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70).allow(atLogin_),
        GridColumn(QStringLiteral("k_djtxt"), QStringLiteral("单据类型"), 130),
        GridColumn(QStringLiteral("k_note"), QStringLiteral("备注"), 160) });
    tKhName = new QLineEdit;
    refuseSearchChars(tKhName);
    holdSearch(tKhName, QStringList { QStringLiteral("qmv_khxx.kh_sn"), QStringLiteral("qmv_khxx.kh_name"), QStringLiteral("qmv_khxx.kh_jm"), QStringLiteral("qmv_khxx.kh_tele") });
    chkAll = new QCheckBox(QStringLiteral("查询全部客户"));
    auto* top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("客户名称：")));
    top->addWidget(tKhName, 1);
    top->addWidget(button(QStringLiteral("..."), [this] {
        chkAll->setChecked(false);
        // The list keeps to what was typed only where typing filters it.
        khList->showBelow(tKhName, atLogin_ ? QString() : tKhName->text());
    }));
    top->addWidget(chkAll);
    top->addWidget(button(QStringLiteral("查询(F2)"), [this] { receivableQuery(); }));
    top->addWidget(button(QStringLiteral("导出"), [this] { btnExportClick(); }));
    top->addWidget(button(QStringLiteral("退出"), [this] { reject(); }));
    auto* lay = new QVBoxLayout(page);
    lay->addLayout(top);
    lay->addWidget(gridKh, 1);

    // The plain pick list: found by name, short code or code.
    PartyPanel::Options list { PartyKind::Customer, {}, false, false, logic_.customers() };
    list.searchKey = false;
    list.typeColumns = false;
    list.searchFields = { QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn") };
    khList = new PartyPanel(session_, list, this);
    khList->btnModi->hide();
    // The code must be stored before the query runs: receivableQuery filters by curKhSn and only
    // checks that the name box holds something.
    connect(khList, &PartyPanel::chosen, this, [this](const QString& code, const QString& name) {
        tKhName->setText(name);
        session_.dlg.curKhSn = code;
        receivableQuery();
    });
    // Only the stock panel's variant opens the list from the keyboard; after login it is reached
    // through the "..." button, which shows it unfiltered.
    if (!atLogin_) {
        showListOnKeys(tKhName, [this] {
            chkAll->setChecked(false);
            khList->showBelow(tKhName, tKhName->text());
        });
    }
    // clicked is emitted for the user's action and not for setChecked, so the calls that untick
    // the box when the list opens do not come through here.
    connect(chkAll, &QCheckBox::clicked, this, [this](bool on) {
        if (!on)
            return;
        tKhName->clear();
        session_.dlg.curKhSn.clear();
        khList->hide();
        receivableQuery();
    });
    return page;
}

// Leaves filling_ false whatever it was before, so it cannot be nested inside a section that still
// needs the flag set.
void RemindersForm::fillWarehouses()
{
    filling_ = true;
    fillCombo(comCk, logic_.warehouses(), 0);
    filling_ = false;
}

// Resets the window and loads the first list. The warehouses must be filled before alarmQuery,
// which does nothing on an empty combo, and the stock count can be taken only after it.
void RemindersForm::FormActivate()
{
    filling_ = true;
    // Moves to the alarm tab before the other one may be hidden, so an operator without the right
    // is not left on the receivables. The flag keeps the tab handler from querying meanwhile.
    pcMain->setCurrentIndex(0);
    const bool receivables = hasRight(session_, RightModule::wlzk, 3);
    pcMain->setTabVisible(pcMain->indexOf(tabKh), receivables);
    filling_ = false;
    fillWarehouses();
    tkey->clear();
    tKhName->clear();
    khList->reload();
    khList->hide();
    receivableCount_.clear();
    alarmQuery();
    // Set here alone: later searches and warehouse changes refill the grid but leave the footer's
    // stock count as it was on activation.
    stockCount_ = Reminders::stockCountText(gridKc->rowCount());
    showFoot();
}

void RemindersForm::showFoot()
{
    // The receivable count shows once the receivable list has been read;
    // before, its caption stands there alone.
    lFoot->setText(stockCount_ + QStringLiteral("    ")
        + (receivableCount_.isEmpty() ? QStringLiteral("欠款提醒：") : receivableCount_));
}

// Lists the alarms for the chosen warehouse and the typed text. With no warehouse in the combo it
// returns early and the grid keeps its rows.
void RemindersForm::alarmQuery()
{
    if (comCk->count() == 0)
        return;
    const SqlQuery q = logic_.stockAlarm(currentComSn(comCk), toSafeText(tkey->text().trimmed()));
    gridKc->setQuery(q.sql, q.params);
}

// Turns the name box into an optional customer. An empty box or "全部客户" gives no customer; other
// text, say a name set by the pick list, gives the code in curKhSn. The text itself is not passed
// on, so the code has to be in place before the call.
void RemindersForm::receivableQuery()
{
    const QString typed = tKhName->text().trimmed();
    std::optional<QString> customer;
    if (!typed.isEmpty() && typed != QStringLiteral("全部客户"))
        customer = session_.dlg.curKhSn;
    const SqlQuery q = logic_.receivables(customer);
    gridKh->setQuery(q.sql, q.params);
    // Counted after the grid has its new query, so the footer follows the filter: with one
    // customer chosen it counts that customer's rows only.
    receivableCount_ = Reminders::receivableCountText(gridKh->rowCount());
    showFoot();
}

// Serves the buttons of both tabs by exporting the grid of the current one. The login variant
// offers both workbook kinds, the other only xls.
void RemindersForm::btnExportClick()
{
    DataGrid* grid = pcMain->currentWidget() == tabKh ? gridKh : gridKc;
    exportGridDialog(*grid, *prompt_, this, atLogin_ ? WorkbookKinds::Both : WorkbookKinds::XlsOnly);
}

void RemindersForm::btnPrinClick()
{
    // The print button and menu item exist only after login, but the method is public, so it
    // checks the variant itself as well as for an empty grid.
    if (!atLogin_ || gridKc->rowCount() == 0)
        return;
    previewGridReport(session_, *prompt_, this, QStringLiteral("sjtxkc.fr3"), *gridKc,
        { { QStringLiteral("ckName"), comCk->currentText() } }, QStringLiteral("sjtxkc"));
}

// Returns true for a key dealt with here. Esc and F5 belong to the pick list only while it is
// open, so the first Esc closes the list and not the window; F2 repeats the query of the current
// tab.
bool RemindersForm::extraKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && khList->isVisible()) {
        khList->hide();
        return true;
    }
    if (e->key() == Qt::Key_F5 && khList->isVisible()) {
        khList->choose();
        return true;
    }
    if (e->key() == Qt::Key_F2) {
        if (pcMain->currentWidget() == tabKh)
            receivableQuery();
        else
            alarmQuery();
        return true;
    }
    return false;
}

} // namespace kav
