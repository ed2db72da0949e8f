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

void attachPopup(DataGrid* grid, QMenu* menu)
{
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid->view(), &QWidget::customContextMenuRequested, grid, [grid, menu](const QPoint& p) {
        if (grid->rowCount() > 0)
            menu->popup(grid->view()->viewport()->mapToGlobal(p));
    });
}

bool hasRow(const DataGrid* grid)
{
    return grid->rowCount() > 0 && grid->currentRow() >= 0;
}

} // namespace

TF_Fyjsr::TF_Fyjsr(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setWindowTitle(QStringLiteral("费用及收入"));
    const NumberFormatSettings nf = session.settings.numberFormat();
    const CellFormat money = cellFormat(setJeColFormat(nf));
    const CellFormat total = cellFormat(setHjjeSumFormat(nf));
    auto moneyColumn = [&](const char* field, const char* caption) {
        GridColumn c(QLatin1String(field), QString::fromUtf8(caption), 90);
        c.formatted(money).sum().footerFormat = total;
        return c;
    };
    auto col = [](const char* field, const char* caption, int width) {
        return GridColumn(QLatin1String(field), QString::fromUtf8(caption), width);
    };
    tabs = new QTabWidget(this);

    auto* page1 = new QWidget;
    bar1 = new PeriodBar(page1, [this] { btnSearch1Click(); });
    comFylx = new QComboBox(page1);
    comDept = new QComboBox(page1);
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
    auto* tools1 = new QHBoxLayout;
    for (QPushButton* b :
        { btn_Zjsr, btn_Zjfy, btn_Modi, btn_Dele, btn_Check, btn_ChaKan, btn_Export0, btn_Prin, btn_Exit })
        tools1->addWidget(b);
    tools1->addStretch();
    gridPending = new DataGrid(session.db(), page1);
    gridPending->setColumns(
        { col("gl_djh", "单据号", 110).count(), col("fy_rq", "日期", 120), moneyColumn("fy_je", "金额"),
            col("de_name", "部门", 90), col("fy_kmmc", "账户名称", 90), col("fy_lx", "费用类型", 90),
            col("u_name", "经办人", 70), col("a_name", "操作员", 70), col("fy_note", "备注", 160) });
    keepCurrentRow(gridPending);
    connect(gridPending, &DataGrid::activated, this, [this](int) { btn_ModiClick(); });
    popupPending = new QMenu(this);
    connect(popupPending->addAction(QStringLiteral("审核(&Z)")), &QAction::triggered, this, [this] { btnRChkClick(); });
    attachPopup(gridPending, popupPending);
    auto* l1 = new QVBoxLayout(page1);
    l1->addWidget(bar1);
    l1->addLayout(tools1);
    l1->addWidget(gridPending, 1);
    tabs->addTab(page1, QStringLiteral("费用及收入"));

    auto* page2 = new QWidget;
    bar2 = new PeriodBar(page2, [this] { btnSearch2Click(); });
    comFylx2 = new QComboBox(page2);
    comDept2 = new QComboBox(page2);
    tkey = new QLineEdit(page2);
    tkey->setPlaceholderText(QStringLiteral("明细表可以查询经办人"));
    refuseSearchChars(tkey);
    bar2->addField(QStringLiteral("项目类型："), comFylx2);
    bar2->addField(QStringLiteral("部门名称："), comDept2);
    bar2->addField(QStringLiteral("单据号/账户/备注："), tkey, 1);
    rMxb = new QRadioButton(QStringLiteral("明细表"), page2);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), page2);
    rMxb->setChecked(true);
    connect(rMxb, &QRadioButton::clicked, this, [this] { btnSearch2Click(); });
    connect(rHzb, &QRadioButton::clicked, this, [this] { btnSearch2Click(); });
    btn_UnChk = button(QStringLiteral("取消审核"), [this] { btn_UnChkClick(); });
    btn_ChaKan2 = button(QStringLiteral("查看单据"), [this] { btn_ChaKan2Click(); });
    btn_Export = button(QStringLiteral("导出"),
        [this] { exportGridDialog(rMxb->isChecked() ? *gridDetail : *gridSummary, *prompt_, this); });
    cxButton2 = button(QStringLiteral("打印"), [this] { cxButton2Click(); });
    btn_Exit2 = button(QStringLiteral("退出"), [this] { reject(); });
    auto* tools2 = new QHBoxLayout;
    tools2->addWidget(rMxb);
    tools2->addWidget(rHzb);
    for (QPushButton* b : { btn_UnChk, btn_ChaKan2, btn_Export, cxButton2, btn_Exit2 })
        tools2->addWidget(b);
    tools2->addStretch();
    gridDetail = new DataGrid(session.db(), page2);
    gridDetail->setColumns(
        { col("gl_djh", "单据号", 110).count(), col("fy_rq", "日期", 120), moneyColumn("fy_je", "金额"),
            col("de_name", "部门名称", 90), col("fy_kmmc", "账户名称", 90), col("fy_lx", "费用类型", 90),
            col("a_name", "操作员", 70), col("u_name", "经办人", 70), col("fy_note", "备注", 160) });
    keepCurrentRow(gridDetail);
    gridSummary = new DataGrid(session.db(), page2);
    gridSummary->setColumns({ col("de_name", "部门名称", 120).count(), col("fy_lx", "项目名称", 120),
        moneyColumn("fyje", "总金额"), col("fy_note", "附加说明", 200) });
    popupDetail = new QMenu(this);
    connect(popupDetail->addAction(QStringLiteral("取消审核(&Z)")), &QAction::triggered, this,
        [this] { btn_UnChkClick(); });
    attachPopup(gridDetail, popupDetail);
    views = new QStackedWidget(page2);
    views->addWidget(gridDetail);
    views->addWidget(gridSummary);
    auto* l2 = new QVBoxLayout(page2);
    l2->addWidget(bar2);
    l2->addLayout(tools2);
    l2->addWidget(views, 1);
    tabs->addTab(page2, QStringLiteral("费用及收入统计"));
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

void TF_Fyjsr::FormActivate()
{
    bar1->setMonthToDate();
    bar2->setMonthToDate();
    tkey->clear();
    ComboList types = setComList(session_, QStringLiteral("qmv_fylx"), QStringLiteral("fy_lx"), QStringLiteral("fy_lx"),
        QStringLiteral("id"), Expenses::kAllTypes);
    ComboList depts = setComList(session_, QStringLiteral("qmv_dept"), QStringLiteral("de_name"),
        QStringLiteral("de_sn"), QStringLiteral("id"), Expenses::kAllDepartments);
    fillCombo(comFylx, types, 0);
    fillCombo(comFylx2, types, 0);
    fillCombo(comDept, depts, 0);
    fillCombo(comDept2, depts, 0);
    rMxb->setChecked(true);
    {
        const QSignalBlocker block(tabs);
        tabs->setCurrentIndex(1);
    }
    btnSearch2Click();
    const bool mayApprove = hasRight(session_, RightModule::wlzk, 14);
    btn_Check->setEnabled(mayApprove);
    btn_UnChk->setEnabled(mayApprove);
    popupPending->actions().at(0)->setEnabled(mayApprove);
    popupDetail->actions().at(0)->setEnabled(mayApprove);
}

bool TF_Fyjsr::extraKey(QKeyEvent* e)
{
    if (e->key() != Qt::Key_F2)
        return false;
    if (tabs->currentIndex() == 0)
        btnSearch1Click();
    else
        btnSearch2Click();
    return true;
}

Expenses::Filter TF_Fyjsr::filter1() const
{
    return { bar1->from(), bar1->to(), comFylx->currentText(), currentComSn(comDept), {} };
}

Expenses::Filter TF_Fyjsr::filter2() const
{
    return { bar2->from(), bar2->to(), comFylx2->currentText(), currentComSn(comDept2), tkey->text() };
}

void TF_Fyjsr::btnSearch1Click()
{
    pendingQuery_ = logic_.pendingQuery(filter1());
    gridPending->setQuery(pendingQuery_.sql, pendingQuery_.params);
}

void TF_Fyjsr::btnSearch2Click()
{
    if (rMxb->isChecked()) {
        views->setCurrentWidget(gridDetail);
        statsQuery_ = logic_.detailQuery(filter2());
        gridDetail->setQuery(statsQuery_.sql, statsQuery_.params);
    } else {
        views->setCurrentWidget(gridSummary);
        statsQuery_ = logic_.summaryQuery(filter2());
        gridSummary->setQuery(statsQuery_.sql, statsQuery_.params);
    }
}

void TF_Fyjsr::afterEditor(qint64 printId)
{
    session_.dlg.openMode.clear();
    session_.dlg.callerMode.clear();
    btnSearch1Click();
    if (printId > 0)
        previewVoucher(session_, *prompt_, this, QStringLiteral("fyd.fr3"), logic_.voucher(printId));
}

void TF_Fyjsr::addEntry(Expenses::Kind kind)
{
    session_.dlg.openMode = QStringLiteral("fy_add");
    session_.dlg.callerMode.clear();
    ExpenseEditor editor(session_, kind, QString(), this, prompt_);
    editor.exec();
    if (session_.settings.cs_shdj() && session_.dlg.callerMode == QLatin1String("ok"))
        logic_.checkDj(session_.dlg.openMode);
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
    const QString flag = gridPending->currentText(QStringLiteral("fy_flag"));
    if (flag != QLatin1String("1") && flag != QLatin1String("2"))
        return;
    session_.dlg.openMode = QStringLiteral("fy_modi");
    ExpenseEditor editor(session_, flag == QLatin1String("1") ? Expenses::Kind::Expense : Expenses::Kind::Income,
        gridPending->currentText(QStringLiteral("gl_djh")), this, prompt_);
    editor.exec();
    afterEditor(editor.printId());
}

void TF_Fyjsr::btn_DeleClick()
{
    if (!hasRow(gridPending) || gridPending->currentText(QStringLiteral("fy_flag")).isEmpty())
        return;
    if (logic_.remove(gridPending->currentText(QStringLiteral("gl_djh"))))
        btnSearch1Click();
}

void TF_Fyjsr::btn_CheckClick()
{
    QStringList numbers;
    for (int i = 0; i < gridPending->rowCount(); ++i)
        numbers << gridPending->text(i, QStringLiteral("gl_djh"));
    if (logic_.approveAll(numbers))
        btnSearch1Click();
}

void TF_Fyjsr::btnRChkClick()
{
    if (hasRow(gridPending) && logic_.approve(gridPending->currentText(QStringLiteral("gl_djh"))))
        btnSearch1Click();
}

void TF_Fyjsr::btn_UnChkClick()
{
    if (!rMxb->isChecked() || !hasRow(gridDetail))
        return;
    if (logic_.unapprove(gridDetail->currentText(QStringLiteral("gl_djh"))))
        btnSearch2Click();
}

void TF_Fyjsr::btn_ChaKanClick()
{
    if (hasRow(gridPending))
        previewVoucher(session_, *prompt_, this, QStringLiteral("fyd.fr3"),
            logic_.voucher(gridPending->currentText(QStringLiteral("id")).toLongLong()));
}

void TF_Fyjsr::btn_ChaKan2Click()
{
    if (rMxb->isChecked() && hasRow(gridDetail))
        previewVoucher(session_, *prompt_, this, QStringLiteral("fyd.fr3"),
            logic_.voucher(gridDetail->currentText(QStringLiteral("id")).toLongLong()));
}

void TF_Fyjsr::btn_PrinClick()
{
    previewPeriodList(
        session_, *prompt_, this, QStringLiteral("fyjsrdsh.fr3"), pendingQuery_, bar1->from(), bar1->to());
}

void TF_Fyjsr::cxButton2Click()
{
    previewPeriodList(session_, *prompt_, this,
        rMxb->isChecked() ? QStringLiteral("fyjsrmxb.fr3") : QStringLiteral("fyjsrhzb.fr3"), statsQuery_, bar2->from(),
        bar2->to());
}

} // namespace kav
