#include "stock/forms/kcpd.h"

#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/frame_menus.h"
#include "docui/serial_choice_panel.h"
#include "posting/print/print_binding.h"
#include "stock/kcpd_doc.h"
#include "widgets/column_length.h"
#include "widgets/data_grid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace kav {

namespace {

DocFrameForm::Captions captions()
{
    DocFrameForm::Captions c = DocFrameForm::Captions::tabs(QStringLiteral("库存盘点"), QStringLiteral("库存盘点单"),
        QStringLiteral("待审核盘点单"), QStringLiteral("库存盘点查询"));
    c.numberLabel = QStringLiteral("单号：");
    c.resetFreesWarehouse = true; // a new draft opens the warehouse choice, left lines or not
    c.resetLeavesTotals = true; // ... and shows lines left under its number without totals or line buttons
    c.approveItem = QStringLiteral("审核单据(&Z)");
    c.pendingKeyLabel = QStringLiteral("单据编号：");
    c.dateButton = QStringLiteral("更改日期");
    c.serialLink = QStringLiteral("查看串号");
    c.pendingLinesLabel = DocFrameForm::Captions::PendingLinesLabel::None;
    c.pendingMenuViewDeleteApprove = true;
    c.entryPrintPreviewOnly = true;
    // The shared window's lines menu; a stocktake has no barcode panel to
    // show or hide.
    c.entryMenu = frameEntryMenu();
    c.barcodePanelToggle = false;
    // Enter moves no focus and acts on no row (a double click does): the
    // window's keys are its function keys and Esc.
    c.enterActsOnRows = false;
    c.enterMovesFocus = false;
    // The query tab's lower panel is sized by the window's height, as the
    // pending tab's.
    c.queryLinesPlaced = true;
    return c;
}

QLineEdit* totalBox(QWidget* parent)
{
    auto* t = new QLineEdit(parent);
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignRight);
    t->setMaximumWidth(120);
    return t;
}

} // namespace

TF_Kcpd::TF_Kcpd(Session& session, QWidget* parent, Prompt* prompt)
    : DocFrameForm(session, stocktakeKind(), captions(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Kcpd"));
    buildFrame();
    btnAddOld->setText(QStringLiteral("产品添加(F2)"));
    // No party and no goods totals view: documents and lines only.
    for (QWidget* w : { static_cast<QWidget*>(tGhsName), static_cast<QWidget*>(lKhName1),
             static_cast<QWidget*>(tKhName1), static_cast<QWidget*>(btn_UnChkAll), static_cast<QWidget*>(btn_Lxdy),
             static_cast<QWidget*>(rHzb), static_cast<QWidget*>(comSort) })
        w->hide();
    btnUnChkAfter = new QPushButton(QStringLiteral("取消盘点之后的全部单据"), cxTab3);
    queryButtons->insertWidget(0, btnUnChkAfter);
    connect(btnUnChkAfter, &QPushButton::clicked, this, &TF_Kcpd::btnUnChkAfterClick);
    setupGrids();
}

TF_Kcpd::~TF_Kcpd() = default;

void TF_Kcpd::buildEntryHeader(QGridLayout* g)
{
    g->addWidget(new QLabel(QStringLiteral("盘点仓库："), cxTab1), 0, 0);
    g->addWidget(comCk, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("开单日期："), cxTab1), 0, 2);
    g->addWidget(dateCg, 0, 3);
    g->setColumnStretch(1, 2);
}

void TF_Kcpd::buildEntryBottom(QGridLayout* g)
{
    tkcsl = totalBox(cxTab1);
    tpdsl = totalBox(cxTab1);
    g->addWidget(new QLabel(QStringLiteral("库存数量："), cxTab1), 0, 0);
    g->addWidget(tkcsl, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("盘点数量："), cxTab1), 0, 2);
    g->addWidget(tpdsl, 0, 3);
    addHandlerBox(g, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("备         注："), cxTab1), 1, 2);
    holdStated(tnote, 100);
    g->addWidget(tnote, 1, 3);
    g->setColumnStretch(3, 3);
    btnDjbz->hide();
}

void TF_Kcpd::resetEntryHeader()
{
    // The entry tab's reset (on showing and after every save) also sets the
    // query period: the first day of this month to today.
    const QDate now = QDate::currentDate();
    tdate11->setDate(QDate(now.year(), now.month(), 1));
    tdate12->setDate(now);
    // A new stocktake starts at 0, whatever lines another operator holds
    // under the same provisional number.
    tkcsl->setText(QString::number(0.0, 'f', 2));
    tpdsl->setText(QString::number(0.0, 'f', 2));
}

void TF_Kcpd::applyKindRights()
{
    btnAddNew->hide();
    btnUnChkAfter->setVisible(hasRight(session_, QStringLiteral("kcgl"), 7));
    // The stocktake's lists print for every operator: the cost right only
    // hides their costing columns.
    btn_Prin->setEnabled(true);
    btn_Prin3->setEnabled(true);
}

void TF_Kcpd::updateBottomJe()
{
    DocFrameForm::updateBottomJe();
    // Every operator's lines under the number count.
    const kcpd::Totals t = kcpd::totals(session_, djh());
    tkcsl->setText(QString::number(t.book, 'f', 2));
    tpdsl->setText(QString::number(t.counted, 'f', 2));
}

void TF_Kcpd::btnUnChkAfterClick()
{
    if (!btn_UnChk->isEnabled())
        return;
    if (view() != View::Documents) {
        prompt_->warn(kind().onlyDocViewUnapprove);
        return;
    }
    if (cxGrid31View->rowCount() == 0)
        return;
    const kcpd::CascadeResult r = kcpd::unapproveAfterLatest(session_, *prompt_);
    if (!r.asked)
        return;
    prompt_->info(kcpd::cascadeReport(r));
}

SqlQuery TF_Kcpd::pendingListQuery(const PendingFilter& f) const
{
    return kcpd::pendingQuery(session_, f.key, f.descending);
}

SqlQuery TF_Kcpd::pendingLinesQuery(const QString& number) const
{
    return kind().lists.docLines(session_, number);
}

// ------------------------------------------------------------------ grids

std::vector<GridColumn> TF_Kcpd::entryColumns() const
{
    const CellFormat q = qtyFormat();
    GridColumn counted(QStringLiteral("pd_sl"), QStringLiteral("盘点数量"), 80);
    counted.formatted(q).sum().footerFormat = qtySumFormat();
    GridColumn book(QStringLiteral("kc_sl"), QStringLiteral("库存数量"), 80);
    book.formatted(q).sum().footerFormat = qtySumFormat();
    return { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60), counted, book,
        GridColumn(QStringLiteral("g_xlh"), QStringLiteral("手机串号"), 160) };
}

namespace {

// Counted, booked and their difference with sums.
std::vector<GridColumn> quantities(const CellFormat& q, const CellFormat& sum)
{
    std::vector<GridColumn> c;
    for (const auto& [field, caption] :
        { std::pair { "pd_sl", "盘点数量" }, std::pair { "kc_sl", "库存数量" }, std::pair { "cysl", "差异数量" } }) {
        GridColumn col(QString::fromUtf8(field), QString::fromUtf8(caption), 80);
        col.formatted(q).sum().footerFormat = sum;
        c.push_back(col);
    }
    return c;
}

} // namespace

std::vector<GridColumn> TF_Kcpd::valueColumns() const
{
    // The cost of the difference, for those who see costs.
    const bool cost = session_.settings.canSeeCbj;
    GridColumn value(QStringLiteral("pd_zje"), QStringLiteral("盈亏金额"), 90);
    value.formatted(amountFormat()).allow(cost).sum().footerFormat = amountSumFormat();
    return { GridColumn(QStringLiteral("pd_dj"), QStringLiteral("核算单价"), 80).formatted(amountFormat()).allow(cost),
        value };
}

std::vector<GridColumn> TF_Kcpd::pendingColumns() const
{
    std::vector<GridColumn> c { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("pd_rq"), QStringLiteral("盘点日期"), 130) };
    for (const GridColumn& q : quantities(qtyFormat(), qtySumFormat()))
        c.push_back(q);
    c.push_back(GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90));
    c.push_back(GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70));
    c.push_back(GridColumn(QStringLiteral("pd_note"), QStringLiteral("备注"), 150));
    return c;
}

std::vector<GridColumn> TF_Kcpd::pendingLineColumns() const
{
    std::vector<GridColumn> c { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45) };
    for (const GridColumn& q : quantities(qtyFormat(), qtySumFormat()))
        c.push_back(q);
    for (const GridColumn& v : valueColumns())
        c.push_back(v);
    return c;
}

std::vector<GridColumn> TF_Kcpd::ledgerColumns() const
{
    // The lines of the selected stocktake: its number is shown above them,
    // the count stands under the goods code.
    std::vector<GridColumn> c = pendingLineColumns();
    c.erase(c.begin());
    c.front().count();
    return c;
}

std::vector<GridColumn> TF_Kcpd::docViewColumns() const
{
    std::vector<GridColumn> c { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("pd_rq"), QStringLiteral("盘点日期"), 130) };
    for (const GridColumn& q : quantities(qtyFormat(), qtySumFormat()))
        c.push_back(q);
    c.push_back(GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90));
    c.push_back(GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70));
    c.push_back(GridColumn(QStringLiteral("pd_checker"), QStringLiteral("审核人"), 70));
    c.push_back(GridColumn(QStringLiteral("pd_chkrq"), QStringLiteral("审核日期"), 90));
    c.push_back(GridColumn(QStringLiteral("pd_note"), QStringLiteral("备注"), 150));
    return c;
}

std::vector<GridColumn> TF_Kcpd::detailColumns() const
{
    std::vector<GridColumn> c { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("pd_rq"), QStringLiteral("盘点日期"), 130),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60) };
    for (const GridColumn& q : quantities(qtyFormat(), qtySumFormat()))
        c.push_back(q);
    for (const GridColumn& v : valueColumns())
        c.push_back(v);
    c.push_back(GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90));
    c.push_back(GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70));
    c.push_back(GridColumn(QStringLiteral("pd_checker"), QStringLiteral("审核人"), 70));
    c.push_back(GridColumn(QStringLiteral("pd_chkrq"), QStringLiteral("审核日期"), 90));
    return c;
}

std::vector<GridColumn> TF_Kcpd::summaryColumns() const
{
    // The window has no goods totals view; its grid stays hidden.
    return detailColumns();
}

// ------------------------------------------------------- dialogs and print

DocPickerDialog* TF_Kcpd::picker()
{
    // Made for each use, the previous one freed.
    delete picker_;
    picker_ = new DocPickerDialog(session_, kind(), QStringLiteral("盘点商品添加"), this, prompt_);
    picker_->setObjectName(QStringLiteral("TF_Kcpd_Add"));
    picker_->openEditor = [this](const LineEditorTarget& t) { return openLineEditor(t); };
    picker_->setKindColumns([this](DocPickerDialog& p) {
        p.setStockGoodsColumns(QStringLiteral("记录数："));
        // Staged counts beside the book quantity they were made against
        // (kept in ts_dj); they change through the line editor only.
        const CellFormat q = qtyFormat();
        GridColumn book(QStringLiteral("ts_dj"), QStringLiteral("库存数量"), 80);
        book.formatted(q).sum().footerFormat = qtySumFormat();
        GridColumn counted(QStringLiteral("ts_sl"), QStringLiteral("盘点数量"), 80);
        counted.formatted(q).sum().footerFormat = qtySumFormat();
        p.cxGrid1View->setColumns({ GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
            GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150),
            GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50), book, counted });
    });
    // The form takes its lines back with no move of the focus.
    picker_->confirmFocusesHandler = false;
    // A goods row is added by the button, F8, its menu item or a double click; Enter in the list does nothing.
    picker_->enterAddsFromList = false;
    return picker_;
}

bool TF_Kcpd::openLineEditor(const LineEditorTarget& target)
{
    DocLineEditorDialog d(session_, kind(), target, QStringLiteral("盘点商品设置"), this, prompt_);
    d.setObjectName(QStringLiteral("TF_Kcpd_Sele"));
    // A count and its serial numbers, typed or ticked among those in stock
    // in the warehouse; it shows no history (nor a note, as its kind says).
    d.pages->removeTab(d.pages->indexOf(d.gridHistory));
    d.gridHistory->hide();
    for (QLabel* l : d.findChildren<QLabel*>()) {
        // The quantity typed is what was counted.
        if (l->buddy() == d.tsl)
            l->setText(QStringLiteral("盘点数量："));
    }
    // Every serial of the goods starts ticked; a new count moves the listed
    // ones (those in stock here, already its proposal) into the memo, which
    // takes their ticks off.
    SerialChoicePanel* serials
        = d.addSerialChoice(SerialChoice::Listing::InStock, SerialChoice::Opening::TickEveryWarehouse);
    if (target.mode == LineEditMode::StageAdd)
        serials->btnSeleClick();
    return d.exec() == QDialog::Accepted;
}

ReportVariables TF_Kcpd::draftVariables() const
{
    ReportVariables v = companyVariables(session_.settings.company);
    v.set(QStringLiteral("ckName"), comCk->currentText());
    v.set(QStringLiteral("jhDate"), docDate());
    v.set(QStringLiteral("Note"), tnote->text());
    return v;
}

void TF_Kcpd::detailViewMenu(QMenu& menu)
{
    // Shown but never active here: a stocktake is un-approved from the
    // document view only.
    menu.addAction(QStringLiteral("取消审核(&Z)"))->setEnabled(false);
}

bool TF_Kcpd::extraKey(QKeyEvent* e)
{
    const int tab = cxPage->currentIndex();
    // F2 on the query tab enters it anew: the document table, no key text.
    if (e->key() == Qt::Key_F2 && tab == 2) {
        tKey3->clear();
        rDjb->click();
        return true;
    }
    // F2 on the pending tab enters it anew: an empty search box, searched.
    if (e->key() == Qt::Key_F2 && tab == 1) {
        tchkKey->clear();
        pendingTabEntered();
        btnSearch2Click();
        return true;
    }
    // Saving and closing belong to the entry tab: F5 and Esc do nothing elsewhere.
    if ((e->key() == Qt::Key_F5 || e->key() == Qt::Key_Escape) && tab != 0)
        return true;
    return DocFrameForm::extraKey(e);
}

void TF_Kcpd::openDateChange(const QString& number)
{
    changeStockDocumentDate(number, QStringLiteral("pd_rq"), QStringLiteral("pd_note"));
}

} // namespace kav
