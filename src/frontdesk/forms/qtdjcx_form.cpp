#include "frontdesk/forms/qtdjcx_form.h"

#include "core/prompt.h"
#include "core/session.h"
#include "frontdesk/forms/pz_grid.h"
#include "frontdesk/forms/qt_main_form.h"
#include "masterdata/forms/list_print.h"
#include "widgets/data_grid.h"
#include "widgets/date_presets.h"
#include "widgets/grid_export.h"
#include "widgets/lower_panel.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

TF_Qtdjcx::TF_Qtdjcx(Session& session, TF_QtMainForm* desk, Prompt* prompt)
    : ModalDialog(session, desk, prompt)
    , logic_(session, *prompt_)
    , desk_(desk)
{
    setObjectName(QStringLiteral("TF_Qtdjcx"));
    setWindowTitle(QStringLiteral("暂存配置单据查询"));
    tdate11 = new QDateEdit(this);
    tdate12 = new QDateEdit(this);
    for (QDateEdit* d : { tdate11, tdate12 }) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    tMbName1 = new QLineEdit(this);
    tMbName1->setToolTip(QStringLiteral("回车键开始查询"));
    refuseSearchChars(tMbName1);
    auto* btnMenu1 = new QToolButton(this);
    btnMenu1->setText(QStringLiteral("▼"));
    QMenu* dates = datePresetMenu(this, [this](const QDate& from, const QDate& to) {
        tdate11->setDate(from);
        tdate12->setDate(to);
        btnSearch1Click();
    });
    connect(btnMenu1, &QToolButton::clicked, this,
        [btnMenu1, dates] { dates->popup(btnMenu1->mapToGlobal(QPoint(0, 26))); });
    connect(tMbName1, &QLineEdit::returnPressed, this, &TF_Qtdjcx::btnSearch1Click);
    auto* filter = new QHBoxLayout;
    filter->addWidget(label(QStringLiteral("查询日期：")));
    filter->addWidget(tdate11);
    filter->addWidget(label(QStringLiteral("至")));
    filter->addWidget(tdate12);
    filter->addWidget(btnMenu1);
    filter->addWidget(label(QStringLiteral("按客户信息信息/单据号查询：")));
    filter->addWidget(tMbName1, 1);
    filter->addWidget(button(QStringLiteral("查询(F2)"), [this] { btnSearch1Click(); }));

    const CellFormat money = moneyFormat();
    cxGrid11View = new DataGrid(session.db(), this);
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
    khmsg = new QLabel(this);
    khmsg->setStyleSheet(QStringLiteral("color:red;font-weight:bold"));
    cxGrid12View = new DataGrid(session.db(), this);
    cxGrid12View->setColumns(
        { GridColumn(QStringLiteral("gc_name"), QStringLiteral("分类名称"), 90).count(QStringLiteral("单据数：")),
            GridColumn(QStringLiteral("g_sn"), QStringLiteral("配件编号"), 90),
            GridColumn(QStringLiteral("g_name"), QStringLiteral("配件名称"), 180),
            GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
            GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
            GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
            GridColumn(QStringLiteral("pz_dj"), QStringLiteral("单价"), 80).formatted(money),
            GridColumn(QStringLiteral("pz_sl"), QStringLiteral("数量"), 60),
            GridColumn(QStringLiteral("pz_zje"), QStringLiteral("总金额"), 90).formatted(money).sum(),
            GridColumn(QStringLiteral("bx_mc"), QStringLiteral("保修说明"), 140) });

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(buttonRow({ button(QStringLiteral("装机提交"), [this] { btn_ZjtjClick(); }),
        button(QStringLiteral("取单"), [this] { btnQudanClick(); }),
        button(QStringLiteral("删除"), [this] { btn_DeleClick(); }),
        button(QStringLiteral("查看"), [this] { btn_YulanClick(); }),
        button(QStringLiteral("导出"),
            [this] { exportGridDialog(*cxGrid11View, *prompt_, this, WorkbookKinds::XlsOnly); }),
        button(QStringLiteral("退出"), [this] { reject(); }) }));
    lay->addLayout(filter);
    lay->addWidget(cxGrid11View, 1);
    // The lines below in a panel whose height follows the window's.
    auto* lower = new QWidget(this);
    auto* lowerLay = new QVBoxLayout(lower);
    lowerLay->setContentsMargins(0, 0, 0, 0);
    auto* mid = new QHBoxLayout;
    mid->addWidget(khmsg);
    mid->addWidget(label(QStringLiteral("配置单内容明细：")));
    mid->addStretch(1);
    lowerLay->addLayout(mid);
    lowerLay->addWidget(cxGrid12View);
    lay->addWidget(lower);
    fitLowerPanel(this, lower, cxGrid12View, { 273, 288, 0 });

    popup_ = new QMenu(this);
    connect(popup_->addAction(QStringLiteral("装机提交(&X)")), &QAction::triggered, this, &TF_Qtdjcx::btn_ZjtjClick);
    popup_->addSeparator();
    connect(popup_->addAction(QStringLiteral("删除单据(&Y)")), &QAction::triggered, this, &TF_Qtdjcx::btn_DeleClick);
    connect(popup_->addAction(QStringLiteral("查看单据(&Z)")), &QAction::triggered, this, &TF_Qtdjcx::btn_YulanClick);
    connect(popup_->addAction(QStringLiteral("导出Excel(&E)")), &QAction::triggered, this,
        [this] { exportGridDialog(*cxGrid11View, *prompt_, this, WorkbookKinds::XlsOnly); });
    cxGrid11View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid11View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (cxGrid11View->rowCount() > 0)
            popup_->popup(cxGrid11View->view()->viewport()->mapToGlobal(pos));
    });
    connect(cxGrid11View, &DataGrid::currentRowChanged, this, &TF_Qtdjcx::setPzccnr);
    connect(cxGrid11View, &DataGrid::activated, this, &TF_Qtdjcx::btn_YulanClick);
    resize(1000, 640);
}

void TF_Qtdjcx::FormActivate()
{
    const QDate today = QDate::currentDate();
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    tMbName1->clear();
    btnSearch1Click();
}

bool TF_Qtdjcx::extraKey(QKeyEvent* e)
{
    if (e->key() != Qt::Key_F2)
        return false;
    btnSearch1Click();
    return true;
}

QString TF_Qtdjcx::currentNumber() const
{
    return cxGrid11View->rowCount() == 0 ? QString() : cxGrid11View->currentText(QStringLiteral("gl_djh"));
}

void TF_Qtdjcx::btnSearch1Click()
{
    khmsg->clear();
    const SqlQuery q = logic_.listQuery(tdate11->date(), tdate12->date(), tMbName1->text());
    cxGrid11View->setQuery(q.sql, q.params);
    keepCurrentRow(cxGrid11View);
    setPzccnr();
}

void TF_Qtdjcx::setPzccnr()
{
    const QString djh = currentNumber();
    khmsg->setText(djh);
    const SqlQuery q = SavedSheets::linesQuery(djh);
    cxGrid12View->setQuery(q.sql, q.params);
}

void TF_Qtdjcx::btnQudanClick()
{
    const QString djh = currentNumber();
    SavedSheets::Recalled r;
    if (djh.isEmpty() || !logic_.recall(djh, r)) {
        btnSearch1Click();
        return;
    }
    if (desk_)
        desk_->takeRecalledSheet(r);
    accept();
}

void TF_Qtdjcx::btn_DeleClick()
{
    const QString djh = currentNumber();
    if (!djh.isEmpty())
        logic_.remove(djh);
    btnSearch1Click();
}

void TF_Qtdjcx::btn_ZjtjClick()
{
    const QString djh = currentNumber();
    if (!djh.isEmpty())
        logic_.submit(djh);
    btnSearch1Click();
}

void TF_Qtdjcx::btn_YulanClick()
{
    const QString djh = currentNumber();
    if (djh.isEmpty())
        return;
    previewListReport(
        session_, *prompt_, this, QStringLiteral("pzmb.fr3"), logic_.printRows(djh), logic_.printVariables(djh));
}

} // namespace kav
