#include "accounts/forms/xjyh.h"

#include "accounts/forms/accounts_print.h"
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

namespace {

enum EntryKind { PaymentOut, PaymentIn, Transfer };

// The pop-up of a grid on a right-button release over a non-empty list.
void attachPopup(DataGrid* grid, QMenu* menu)
{
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid->view(), &QWidget::customContextMenuRequested, grid, [grid, menu](const QPoint& p) {
        if (grid->rowCount() > 0)
            menu->popup(grid->view()->viewport()->mapToGlobal(p));
    });
}

QLineEdit* keyBox(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setPlaceholderText(QStringLiteral("单据号、单据类型、往来单位、备注信息进行查询"));
    ModalDialog::refuseSearchChars(e);
    return e;
}

} // namespace

TF_Xjyh::TF_Xjyh(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setWindowTitle(QStringLiteral("现金银行"));
    const NumberFormatSettings nf = session.settings.numberFormat();
    const CellFormat money = cellFormat(setJeColFormat(nf));
    const CellFormat total = cellFormat(setHjjeSumFormat(nf));
    auto moneyColumn = [&](const char* field, const char* caption) {
        GridColumn c(QLatin1String(field), QString::fromUtf8(caption), 90);
        c.formatted(money).sum().footerFormat = total;
        return c;
    };

    tabs = new QTabWidget(this);

    // ---- page 1: pending entries
    auto* page1 = new QWidget;
    bar1 = new PeriodBar(page1, [this] { btnSearch1Click(); });
    comYhzh = new QComboBox(page1);
    tKey1 = keyBox(page1);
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
    btn_Export0 = button(QStringLiteral("导出"), [this] { btn_Export0Click(); });
    btn_Prin = button(QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Exit = button(QStringLiteral("退出"), [this] { reject(); });
    auto* tools1 = new QHBoxLayout;
    for (QPushButton* b : { btn_ChaKan, btn_Chuk, btn_Rukuan, btn_Yhzz, btn_Modi, btn_Dele, btn_Check, btn_Qcjz,
             btn_Export0, btn_Prin, btn_Exit })
        tools1->addWidget(b);
    tools1->addStretch();
    cxGrid2View = new DataGrid(session.db(), page1);
    cxGrid2View->setColumns({ GridColumn(QStringLiteral("xj_rq"), QStringLiteral("日期"), 120).count(),
        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 110),
        GridColumn(QStringLiteral("xj_dlx"), QStringLiteral("单据类型"), 90), moneyColumn("xj_je", "发生金额"),
        GridColumn(QStringLiteral("xj_kmmc"), QStringLiteral("账户名称"), 90),
        GridColumn(QStringLiteral("ghs_name"), QStringLiteral("往来单位"), 120),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("xj_note"), QStringLiteral("备注"), 160) });
    keepCurrentRow(cxGrid2View);
    connect(cxGrid2View, &DataGrid::activated, this, [this](int) { btn_ModiClick(); });
    barPopupMenu1 = new QMenu(this);
    connect(
        barPopupMenu1->addAction(QStringLiteral("审核(&Z)")), &QAction::triggered, this, [this] { btn_CheckClick(); });
    QAction* layout1 = barPopupMenu1->addAction(gridLayoutCaption(session));
    connect(layout1, &QAction::triggered, this,
        [this] { runGridLayoutCommand(session_, QStringLiteral("xjyh"), *cxGrid2View, *prompt_, this); });
    connect(
        barPopupMenu1, &QMenu::aboutToShow, this, [this, layout1] { layout1->setText(gridLayoutCaption(session_)); });
    attachPopup(cxGrid2View, barPopupMenu1);
    auto* l1 = new QVBoxLayout(page1);
    l1->addWidget(bar1);
    l1->addLayout(tools1);
    l1->addWidget(cxGrid2View, 1);
    tabs->addTab(page1, QStringLiteral("现金银行"));

    // ---- page 2: approved rows
    auto* page2 = new QWidget;
    bar2 = new PeriodBar(page2, [this] { btnSearch2Click(); });
    comYhzh2 = new QComboBox(page2);
    tKey2 = keyBox(page2);
    bar2->addField(QStringLiteral("账户名称："), comYhzh2);
    bar2->addField(QStringLiteral("单号/单据类型等："), tKey2, 1);
    rMxb = new QRadioButton(QStringLiteral("明细表"), page2);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), page2);
    rMxb->setChecked(true);
    btn_UnChk = button(QStringLiteral("取消审核"), [this] { btn_UnChkClick(); });
    btn_Cxjs = button(QStringLiteral("重新计算"), [this] { btn_CxjsClick(); });
    btn_Export = button(QStringLiteral("导出"), [this] { btn_ExportClick(); });
    btn_Prin2 = button(QStringLiteral("打印"), [this] { btn_Prin2Click(); });
    btn_Exit2 = button(QStringLiteral("退出"), [this] { reject(); });
    auto* tools2 = new QHBoxLayout;
    tools2->addWidget(rMxb);
    tools2->addWidget(rHzb);
    for (QPushButton* b : { btn_UnChk, btn_Cxjs, btn_Export, btn_Prin2, btn_Exit2 })
        tools2->addWidget(b);
    tools2->addStretch();
    cxGrid3View = new DataGrid(session.db(), page2);
    cxGrid3View->setColumns({ GridColumn(QStringLiteral("xj_rq"), QStringLiteral("日期"), 120).count(),
        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 110),
        GridColumn(QStringLiteral("xj_dlx"), QStringLiteral("单据类型"), 90), moneyColumn("xj_je", "发生金额"),
        GridColumn(QStringLiteral("xj_ljje"), QStringLiteral("累计余额"), 90).formatted(money),
        GridColumn(QStringLiteral("xj_kmmc"), QStringLiteral("账户名称"), 90),
        GridColumn(QStringLiteral("ghs_name"), QStringLiteral("往来单位"), 120),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("xj_note"), QStringLiteral("备注"), 160) });
    keepCurrentRow(cxGrid3View);
    cxGrid1View = new DataGrid(session.db(), page2);
    cxGrid1View->setColumns({ GridColumn(QStringLiteral("xj_kmmc"), QStringLiteral("账户名称"), 160).count(),
        moneyColumn("sfje", "发生金额"), moneyColumn("ljje", "累计余额") });
    barPopupMenu2 = new QMenu(this);
    connect(barPopupMenu2->addAction(QStringLiteral("取消审核(&Z)")), &QAction::triggered, this,
        [this] { btn_UnChkClick(); });
    QAction* layout2 = barPopupMenu2->addAction(gridLayoutCaption(session));
    connect(layout2, &QAction::triggered, this,
        [this] { runGridLayoutCommand(session_, QStringLiteral("xjyhtj"), *cxGrid3View, *prompt_, this); });
    connect(
        barPopupMenu2, &QMenu::aboutToShow, this, [this, layout2] { layout2->setText(gridLayoutCaption(session_)); });
    attachPopup(cxGrid3View, barPopupMenu2);
    views = new QStackedWidget(page2);
    views->addWidget(cxGrid3View);
    views->addWidget(cxGrid1View);
    connect(rMxb, &QRadioButton::clicked, this, [this] { btnSearch2Click(); });
    connect(rHzb, &QRadioButton::clicked, this, [this] { btnSearch2Click(); });
    auto* l2 = new QVBoxLayout(page2);
    l2->addWidget(bar2);
    l2->addLayout(tools2);
    l2->addWidget(views, 1);
    tabs->addTab(page2, QStringLiteral("现金银行统计"));
    connect(tabs, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0)
            btnSearch1Click();
        else
            btnSearch2Click();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    resize(1100, 620);
}

void TF_Xjyh::fillAccounts()
{
    ComboList items = setComList(session_, QStringLiteral("qmv_yhzh"), QStringLiteral("yh_name"),
        QStringLiteral("yh_sn"), QStringLiteral("id"), CashJournal::kAllAccounts);
    fillCombo(comYhzh, items, 0);
    fillCombo(comYhzh2, items, 0);
}

void TF_Xjyh::FormActivate()
{
    bar1->setMonthToDate();
    bar2->setMonthToDate();
    {
        const QSignalBlocker block(tabs);
        tabs->setCurrentIndex(1);
    }
    rMxb->setChecked(true);
    tKey1->clear();
    tKey2->clear();
    loadGridLayout(session_, QStringLiteral("xjyh"), *cxGrid2View);
    loadGridLayout(session_, QStringLiteral("xjyhtj"), *cxGrid3View);
    fillAccounts();
    btnSearch2Click();
    const bool mayApprove = hasRight(session_, RightModule::wlzk, 15);
    btn_Check->setEnabled(mayApprove);
    btn_UnChk->setEnabled(mayApprove);
    barPopupMenu1->actions().at(0)->setEnabled(mayApprove);
    barPopupMenu2->actions().at(0)->setEnabled(mayApprove);
}

bool TF_Xjyh::extraKey(QKeyEvent* e)
{
    if (e->key() != Qt::Key_F2)
        return false;
    if (tabs->currentIndex() == 0)
        btnSearch1Click();
    else
        btnSearch2Click();
    return true;
}

CashJournal::Filter TF_Xjyh::filter1() const
{
    return { bar1->from(), bar1->to(), comYhzh->currentText(), tKey1->text() };
}

CashJournal::Filter TF_Xjyh::filter2() const
{
    return { bar2->from(), bar2->to(), comYhzh2->currentText(), tKey2->text() };
}

void TF_Xjyh::btnSearch1Click()
{
    pendingQuery_ = logic_.pendingQuery(filter1());
    cxGrid2View->setQuery(pendingQuery_.sql, pendingQuery_.params);
}

void TF_Xjyh::btnSearch2Click()
{
    if (rMxb->isChecked()) {
        views->setCurrentWidget(cxGrid3View);
        statsQuery_ = logic_.detailQuery(filter2());
        cxGrid3View->setQuery(statsQuery_.sql, statsQuery_.params);
    } else {
        views->setCurrentWidget(cxGrid1View);
        statsQuery_ = logic_.summaryQuery(filter2());
        cxGrid1View->setQuery(statsQuery_.sql, statsQuery_.params);
    }
}

QString TF_Xjyh::selectedPending(const QString& field) const
{
    if (cxGrid2View->rowCount() == 0 || cxGrid2View->currentRow() < 0)
        return {};
    return cxGrid2View->currentText(field);
}

void TF_Xjyh::btn_ChaKanClick()
{
    const QString id = selectedPending(QStringLiteral("id"));
    if (!id.isEmpty())
        previewVoucher(session_, *prompt_, this, QStringLiteral("xjyhd.fr3"), logic_.voucher(id.toLongLong()));
}

void TF_Xjyh::addEntry(int kind)
{
    session_.dlg.openMode = QStringLiteral("add");
    if (kind == Transfer) {
        TF_Xjyh_Zz editor(session_, this, prompt_);
        editor.exec();
    } else {
        CashPaymentEditor editor(
            session_, kind == PaymentOut ? CashEntries::Direction::Out : CashEntries::Direction::In, -1, this, prompt_);
        editor.exec();
    }
    // The editor leaves the new entry's number; "add" when nothing was saved.
    const QString saved = session_.dlg.openMode;
    session_.dlg.openMode.clear();
    if (session_.settings.cs_shdj() && saved != QLatin1String("add") && !saved.isEmpty())
        logic_.checkDj(saved);
    btnSearch1Click();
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

void TF_Xjyh::btn_ModiClick()
{
    const QString number = selectedPending(QStringLiteral("gl_djh"));
    if (number.isEmpty() || !logic_.mayModify(number))
        return;
    const bool out = number.left(2).toUpper() == QLatin1String("XC");
    session_.dlg.openMode = QStringLiteral("modi");
    CashPaymentEditor editor(session_, out ? CashEntries::Direction::Out : CashEntries::Direction::In,
        selectedPending(QStringLiteral("id")).toLongLong(), this, prompt_);
    editor.exec();
    session_.dlg.openMode.clear();
    btnSearch1Click();
}

void TF_Xjyh::btn_DeleClick()
{
    const QString number = selectedPending(QStringLiteral("gl_djh"));
    if (!number.isEmpty() && logic_.remove(number))
        btnSearch1Click();
}

void TF_Xjyh::btn_CheckClick()
{
    const QString number = selectedPending(QStringLiteral("gl_djh"));
    if (!number.isEmpty() && logic_.approve(number))
        btnSearch1Click();
}

void TF_Xjyh::btn_QcjzClick()
{
    TF_Yhzh accounts(session_, this, prompt_);
    accounts.exec();
    fillAccounts();
    btnSearch1Click();
}

void TF_Xjyh::btn_UnChkClick()
{
    if (!rMxb->isChecked() || cxGrid3View->rowCount() == 0 || cxGrid3View->currentRow() < 0)
        return;
    if (logic_.unapprove(cxGrid3View->currentText(QStringLiteral("gl_djh"))))
        btnSearch2Click();
}

void TF_Xjyh::btn_CxjsClick()
{
    if (logic_.recompute(comYhzh2->currentText(), bar2->from()))
        btnSearch2Click();
}

void TF_Xjyh::btn_PrinClick()
{
    previewPeriodList(session_, *prompt_, this, QStringLiteral("xjyhdsh.fr3"), pendingQuery_, bar1->from(), bar1->to());
}

void TF_Xjyh::btn_Prin2Click()
{
    previewPeriodList(session_, *prompt_, this,
        rMxb->isChecked() ? QStringLiteral("xjyhmxb.fr3") : QStringLiteral("xjyhhzb.fr3"), statsQuery_, bar2->from(),
        bar2->to());
}

void TF_Xjyh::btn_Export0Click()
{
    exportGridDialog(*cxGrid2View, *prompt_, this);
}

void TF_Xjyh::btn_ExportClick()
{
    exportGridDialog(rMxb->isChecked() ? *cxGrid3View : *cxGrid1View, *prompt_, this, WorkbookKinds::XlsOnly);
}

} // namespace kav
