/*
 * Keeps a queue of goods whose barcode labels are to be printed, with a number of labels for each.
 * Goods enter it by the code typed in tgsn or by selecting rows in a search panel that covers the
 * queue grid; both ways go through logic_ and end in afterAdd. Changing and deleting pass the row
 * as the grid shows it, so a change made by another PC can be noticed, and the grid is then read
 * again. Printing sends the labels logic_ prepares to a report preview, and the same template can
 * be opened in the designer.
 */
#include "masterdata/goods/forms/tmdy.h"
#include "widgets/report/report_windows.h"

#include "core/number_format.h"
#include "core/prompt.h"
#include "core/session.h"
#include "docui/party_panel.h"
#include "masterdata/forms/list_print.h"
#include "report/report.h"
#include "widgets/data_grid.h"
#include "widgets/search_length.h"

#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

TF_Tmdy::TF_Tmdy(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setObjectName(QStringLiteral("TF_Tmdy"));
    setWindowTitle(QStringLiteral("条码打印"));
    const CellFormat money = cellFormat(setJeColFormat(session.settings.numberFormat()));

    tgsn = new QLineEdit;
    tgsn->setToolTip(QStringLiteral("回车键开始查询"));
    refuseSearchChars(tgsn);
    holdSearch(tgsn, QStringList { QStringLiteral("qmv_goods.g_sn"), QStringLiteral("qmv_goods.g_name"), QStringLiteral("qmv_goods.g_jm"), QStringLiteral("qmv_goods.gg_name"), QStringLiteral("qmv_goods.g_sptm") });
    btnSele = new QToolButton;
    btnSele->setText(QStringLiteral("…"));
    tsl = lineEdit(3);
    // The validator keeps typing within 0 to 999, but an empty box is still possible, so logic_
    // can be handed an empty text.
    tsl->setValidator(new QIntValidator(0, 999, tsl));
    auto* add = new QHBoxLayout;
    add->addWidget(label(QStringLiteral("输入要添加商品的相关信息进行查找(F2)：")));
    add->addWidget(tgsn, 1);
    add->addWidget(btnSele);
    add->addWidget(label(QStringLiteral("打印数量(F3)：")));
    add->addWidget(tsl);
    add->addWidget(button(QStringLiteral("增加(F4)"), [this] { btnAddClick(); }));

    auto* tools = new QHBoxLayout;
    tools->addWidget(button(QStringLiteral("修改"), [this] { btnModiClick(); }));
    tools->addWidget(button(QStringLiteral("删除"), [this] { btnDeleClick(); }));
    tools->addWidget(button(QStringLiteral("退出"), [this] { reject(); }));
    tools->addWidget(button(QStringLiteral("打印"), [this] { btnPrintClick(); }));
    tools->addWidget(button(QStringLiteral("条码设置"), [this] { btnDesignClick(); }));
    tools->addStretch();

    gridTm = new DataGrid(session.db(), this);
    gridTm->setColumns(
        { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100).label(QStringLiteral("商品合计：")),
            GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180).count(QString()),
            GridColumn(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 130),
            GridColumn(QStringLiteral("g_sj"), QStringLiteral("零售价"), 80).formatted(money),
            GridColumn(QStringLiteral("tm_sl"), QStringLiteral("数量"), 60) });

    // The goods panel, over the queue while the operator looks for goods.
    RzPanel_Goods = new QFrame(this);
    RzPanel_Goods->setFrameShape(QFrame::Box);
    // The panel belongs to no layout and floats over the queue grid; without a filled background
    // the grid could show through around its widgets.
    RzPanel_Goods->setAutoFillBackground(true);
    gridGoods = new DataGrid(session.db(), RzPanel_Goods);
    gridGoods->setColumns(
        { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100).label(QStringLiteral("商品合计:")),
            GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180).count(QString()),
            GridColumn(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 130),
            GridColumn(QStringLiteral("g_sj"), QStringLiteral("零售价"), 80).formatted(money) });
    // Activating a row only fetches its code into the box. Nothing is queued yet: the operator
    // goes on to the quantity and then adds.
    connect(gridGoods, &DataGrid::activated, this, [this](int) {
        tgsn->setText(gridGoods->currentText(QStringLiteral("g_sn")));
        RzPanel_Goods->hide();
        tsl->setFocus();
    });
    auto* panelLay = new QVBoxLayout(RzPanel_Goods);
    panelLay->addWidget(gridGoods, 1);
    auto* panelFoot = new QHBoxLayout;
    auto* hint = new QVBoxLayout;
    hint->addWidget(label(QStringLiteral("可以按住[CTRL]或[Shift]键,")));
    hint->addWidget(label(QStringLiteral("用鼠标点击列表中的商品实现多选")));
    panelFoot->addLayout(hint);
    panelFoot->addStretch();
    panelFoot->addWidget(button(QStringLiteral("确定(F5)"), [this] { btnGoodsOKClick(); }));
    panelFoot->addWidget(button(QStringLiteral("退出(Esc)"), [this] { RzPanel_Goods->hide(); }));
    panelLay->addLayout(panelFoot);
    RzPanel_Goods->hide();

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(add);
    lay->addLayout(tools);
    lay->addWidget(gridTm, 1);

    // Every key released in the code box shows the goods, an arrow or Shift
    // as much as a letter; but Esc, F4 and F5, which put the goods away
    // (F4 and F5 after adding): their release would bring the goods back
    // over the queue at once, so Esc would seem to do nothing and the queue
    // just added to would stay covered.
    showListOnKeyRelease(tgsn, [this] { tgsnKeyUp(); }, { Qt::Key_Escape, Qt::Key_F4, Qt::Key_F5 });
    connect(tgsn, &QLineEdit::returnPressed, this, &TF_Tmdy::tgsnKeyUp);
    connect(btnSele, &QToolButton::clicked, this, &TF_Tmdy::btnSeleClick);
    // Entering the quantity or the queue puts the goods panel away.
    tsl->installEventFilter(this);
    gridTm->view()->installEventFilter(this);
    resize(820, 520);
}

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: that would throw away
// the code and number of labels typed and not yet queued.
void TF_Tmdy::FormActivate()
{
    tgsn->clear();
    tsl->setText(QStringLiteral("1"));
    gridTm->setQuery(BarcodeLabels::queueSql());
    // Loads the goods without a search; tgsnKeyUp narrows them afterwards through the grid's
    // filter.
    gridGoods->setQuery(BarcodeLabels::goodsSql());
    tgsn->setFocus();
}

bool TF_Tmdy::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && (watched == tsl || watched == gridTm->view()))
        RzPanel_Goods->hide();
    // Hiding the panel is only a side effect, so the event goes on to the base and the focus
    // change is not swallowed here.
    return ModalDialog::eventFilter(watched, e);
}

void TF_Tmdy::tgsnKeyUp()
{
    // The panel covers the queue grid.
    RzPanel_Goods->setGeometry(gridTm->geometry());
    // The geometry is copied on each call, just above, so the panel still covers the queue after
    // the window was resized. raise() is needed because the two are siblings and the grid could
    // otherwise lie on top.
    RzPanel_Goods->show();
    RzPanel_Goods->raise();
    gridGoods->setFilter(BarcodeLabels::goodsSearch(tgsn->text()));
}

void TF_Tmdy::btnSeleClick()
{
    if (tgsn->text().isEmpty())
        tgsnKeyUp();
}

void TF_Tmdy::afterAdd()
{
    // Shared by both ways of adding and by a successful delete. The quantity is left alone, so
    // several goods can be queued one after another with the same number of labels.
    RzPanel_Goods->hide();
    gridTm->reload();
    tgsn->clear();
    tgsn->setFocus();
}

void TF_Tmdy::btnAddClick()
{
    // The panel goes away whether or not the code is accepted. After a refusal the code and
    // quantity stay in their boxes to be corrected.
    RzPanel_Goods->hide();
    if (logic_.addByCode(tgsn->text(), tsl->text()))
        afterAdd();
}

void TF_Tmdy::btnGoodsOKClick()
{
    if (gridGoods->rowCount() == 0)
        return;
    // One quantity serves the whole selection: three selected rows with 5 in the box pass three
    // codes and the single text "5".
    QStringList codes;
    for (int row : gridGoods->selectedRows())
        codes << gridGoods->text(row, QStringLiteral("g_sn"));
    if (logic_.addGoods(codes, tsl->text()))
        afterAdd();
}

void TF_Tmdy::btnModiClick()
{
    if (gridTm->rowCount() == 0 || gridTm->currentRow() < 0)
        return;
    // The id is noted before the dialog opens because reload() reads the queue afresh, and
    // locate() needs it to find the same row again even if its position has changed.
    const qint64 id = gridTm->currentValue(QStringLiteral("id")).toLongLong();
    TF_Tmdy_Modi dlg(session_, this, prompt_,
        gridTm->shownRow(gridTm->currentRow(), QStringLiteral("qmv_tm"), BarcodeLabels::queueColumns()));
    // Saved, or refused because another PC changed the queue meanwhile: the
    // list shows the queue as it now stands.
    dlg.exec();
    gridTm->reload();
    gridTm->locate(QStringLiteral("id"), id);
}

void TF_Tmdy::btnDeleClick()
{
    if (gridTm->rowCount() == 0 || gridTm->currentRow() < 0)
        return;
    // Only a successful delete clears the code box. After a refusal just the queue is read again,
    // and a code being typed is kept.
    if (logic_.remove(gridTm->shownRow(gridTm->currentRow(), QStringLiteral("qmv_tm"), BarcodeLabels::queueColumns())))
        afterAdd();
    else
        gridTm->reload();
}

void TF_Tmdy::btnPrintClick()
{
    if (gridTm->rowCount() == 0)
        return;
    previewListReport(session_, *prompt_, this, BarcodeLabels::templateFile(), logic_.prepareLabels());
}

void TF_Tmdy::btnDesignClick()
{
    // A ReportError raised while opening the template ends here as a message, and the label window
    // stays open.
    try {
        designReportFile(reportTemplatePath(session_.programDir(), BarcodeLabels::templateFile()), this);
    } catch (const ReportError& e) {
        prompt_->info(e.message());
    }
}

void TF_Tmdy::saveKey()
{
    // The save key confirms the selected goods while the panel is open; with the panel closed
    // there is nothing to save, since queue changes are stored as they are made.
    if (RzPanel_Goods->isVisible())
        btnGoodsOKClick();
}

void TF_Tmdy::escapeKey()
{
    // Escape works in two steps: the first press closes only the goods panel, the next one the
    // window.
    if (RzPanel_Goods->isVisible())
        RzPanel_Goods->hide();
    else
        reject();
}

bool TF_Tmdy::extraKey(QKeyEvent* e)
{
    if (RzPanel_Goods->isVisible())
        return false;
    switch (e->key()) {
    case Qt::Key_F4:
        btnAddClick();
        return true;
    case Qt::Key_F3:
        // Resets the number to 1 and selects it, so the first digit typed replaces it: typing 12
        // gives 12, not 112.
        tsl->setText(QStringLiteral("1"));
        tsl->setFocus();
        tsl->selectAll();
        return true;
    case Qt::Key_F2:
        tgsn->clear();
        tgsn->setFocus();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- number

TF_Tmdy_Modi::TF_Tmdy_Modi(Session& session, QWidget* parent, Prompt* prompt, const ShownRow& row)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , row_(row)
{
    setObjectName(QStringLiteral("TF_Tmdy_Modi"));
    setWindowTitle(QStringLiteral("条码数量"));
    tsl = new QSpinBox;
    // The range has to be set before the value: QSpinBox starts with 0 to 99 and clamps, so a
    // stored 150 would otherwise show as 99.
    tsl->setRange(-999999, 999999);
    // The stored number may carry decimals, so it is read as a double and rounded: 12.00 gives 12
    // and 2.6 gives 3.
    tsl->setValue(qRound(row.value(QStringLiteral("tm_sl")).toDouble()));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号："), label(row.value(QStringLiteral("g_sn"))));
    form->addRow(QStringLiteral("条码数量："), tsl);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label(QStringLiteral("请输入所选商品要打印条码的数量")));
    lay->addLayout(form);
    lay->addLayout(buttonRow({ button(QStringLiteral("保存(F5)"), [this] { btnSaveClick(); }),
        button(QStringLiteral("退出(Esc)"), [this] { reject(); }) }));
    resize(300, 150);
}

void TF_Tmdy_Modi::btnSaveClick()
{
    // A refusal has two outcomes. If the row no longer stands as it was shown, the dialog closes
    // and the queue is read again; if it is unchanged, the dialog stays open for another number.
    if (logic_.setCount(row_, tsl->value()))
        accept();
    else if (rowState(session_.db(), row_) != RowState::AsShown)
        reject(); // the list reads the queue again
}

} // namespace kav
