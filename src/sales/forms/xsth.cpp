#include "sales/forms/xsth.h"

#include "core/combo_lists.h"
#include "core/lookups.h"
#include "core/number_text.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/document_print.h"
#include "docui/party_panel.h"
#include "sales/forms/sales_columns.h"
#include "sales/xsth.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

DocFrameForm::Captions captions()
{
    DocFrameForm::Captions c = TradeDocForm::returnCaptions(QStringLiteral("销售退货"), QStringLiteral("客户名称："),
        { QStringLiteral("说明："), QStringLiteral("“待审核”的退货单不会使库存变化，"),
            QStringLiteral("不影响帐务，且允许修改。“已审核”的单据会影响"), QStringLiteral("帐务，且不允许修改。") });
    c.pickerNeedsWarehouse = true;
    c.barcodePanelToggle = false;
    // A new draft shows lines left under its number with the amounts 0 and
    // the customer box open, as for an empty one.
    c.resetLeavesTotals = true;
    c.resetFreesWarehouse = true; // a new draft opens the warehouse choice, left lines or not
    // The query's key box starts its search on Enter.
    c.queryEnterSearches = true;
    // The pending return's lines have no menu; entering the pending tab keeps
    // its boxes.
    c.pendingLinesMenu.clear();
    c.pendingEntryClearsBoxes = false;
    // The pending return's lines carry no label of their customer.
    c.pendingLinesLabel = DocFrameForm::Captions::PendingLinesLabel::None;
    // F2 opens the goods picker whatever tab shows.
    c.f2PickerOnEveryTab = true;
    // Enter moves no focus and acts on no row (a double click does): the
    // window's keys are its function keys and Esc.
    c.enterActsOnRows = false;
    c.enterMovesFocus = false;
    // The window sees F2 before the lines do: the picker opens on a price or
    // quantity cell too; a double click on any cell of a line opens its line
    // editor.
    c.linesKeysToWindow = true;
    c.lineDoubleClickOnEditable = true;
    return c;
}

TradeDocForm::Options options()
{
    TradeDocForm::Options o = SalesDocForm::salesOptions();
    o.dateLabel = QStringLiteral("收货日期：");
    o.settlementText = QStringLiteral("余款记入应收帐款");
    o.picker = QStringLiteral("TF_Xsth_Add");
    o.pickerCaption = QStringLiteral("增加商品(销售退货)");
    o.partyButtonHidesAccount = true;
    // The customer list of the pending tab (the query tab has no customer box).
    o.partyListOnTabs = true;
    o.partyListTypingUnticks = true;
    o.partyListPlain = true;
    o.pendingPickerTakesParty = true;
    o.amountBoxesFormatted = true;
    o.partyListSearch = { QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn"),
        QStringLiteral("kh_tele"), QStringLiteral("kh_address") };
    return o;
}

} // namespace

TF_Xsth::TF_Xsth(Session& session, QWidget* parent, Prompt* prompt)
    : SalesDocForm(session, salesReturnKind(), captions(), options(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Xsth"));
    buildFrame();
    btnAddOld->setText(QStringLiteral("添加商品(F2)"));
    btnAddNew->hide();
    btn_Date->setText(QStringLiteral("更改"));
    btn_Lxdy->hide();
    btn_UnChkAll->hide();
    tKey3->setToolTip(QStringLiteral("回车键开始查询"));

    buildCustomerPanel();
    setupGrids();
}

TF_Xsth::~TF_Xsth() = default;

void TF_Xsth::resetEntryHeader()
{
    // A new draft forgets a whole-document return that was saved or given up.
    session_.dlg.zdthRequested.clear();
    LSN2->hide();
    tsn2->hide();
    SalesDocForm::resetEntryHeader();
    tkh->setEnabled(true);
    btnSeleKh->setVisible(true);
    btnSeleKh->setEnabled(true);
}

void TF_Xsth::FormActivate()
{
    const bool skip = activateSkip_ == QLatin1String("1");
    // The new draft of the activation forgets the slot; the handed-over bill fills it.
    const QString sale = session_.dlg.zdthRequested;
    SalesDocForm::FormActivate();
    if (!skip && !sale.isEmpty())
        fillFromSale(sale, false);
}

// The whole-return mark is emptied once the form has closed, not before the
// close question: a Cancel keeps the form open on the copied bill, and an
// emptied mark would save the return without marking that bill returned,
// so it could be returned a second time.
void TF_Xsth::reject()
{
    SalesDocForm::reject();
    if (!isVisible())
        session_.dlg.zdthRequested.clear();
}

// A return's goods are picked for its customer: none chosen, none picked.
bool TF_Xsth::beforePicker()
{
    if (tkh->text().trimmed().isEmpty()) {
        prompt_->warn(xsth::kNoCustomer);
        return false;
    }
    return true;
}

DocHeaderInput TF_Xsth::headerInput() const
{
    DocHeaderInput in = SalesDocForm::headerInput();
    in.sourceNo.clear();
    in.extra.insert(xsth_keys::sourceSale, session_.dlg.zdthRequested);
    in.extra.insert(return_keys::sourceId, session_.dlg.zdthRequested.isEmpty() ? 0 : saleId_);
    return in;
}

void TF_Xsth::applyKindRights()
{
    SalesDocForm::applyKindRights();
    btnAddNew->hide();
    const bool prices = session_.settings.canSeeXsj;
    // The pending list shows sale amounts and costs alike.
    btn_Prin->setEnabled(session_.settings.canSeeCbj && prices);
}

double TF_Xsth::payableAmount() const
{
    return xsth::payable(session_, djh());
}

void TF_Xsth::updateBottomJe()
{
    SalesDocForm::updateBottomJe();
    // Customer and warehouse stay as they are while the return has lines.
    const bool lines = gridLines->rowCount() > 0;
    tkh->setEnabled(!lines);
    btnSeleKh->setEnabled(!lines);
}

// ---------------------------------------------------- whole-document return

void TF_Xsth::btnZdthClick()
{
    if (!btnAddOld->isEnabled())
        return;
    if (comCk->count() == 0) {
        prompt_->warn(QStringLiteral("请添加仓库信息！"));
        return;
    }
    if (gridLines->rowCount() > 0) {
        prompt_->warn(xsth::kSaveFirst);
        return;
    }
    if (tkh->text().trimmed().isEmpty()) {
        prompt_->warn(xsth::kNoCustomer);
        return;
    }
    const QString sale = chooseReturnSource(
        QStringLiteral("TF_Xsdjcx"), QStringLiteral("“销售单据查询”已经打开，请先关闭“顾客退货”窗口再选择退货单据！"));
    if (!sale.isEmpty())
        fillFromSale(sale, true);
}

void TF_Xsth::fillFromSale(const QString& sale, bool invoice)
{
    const WholeReturn whole = xsth::wholeReturn(session_);
    const QString refusal = whole.refusal(sale);
    if (!refusal.isEmpty()) {
        prompt_->warn(refusal);
        session_.dlg.zdthRequested.clear();
        return;
    }
    const std::optional<WholeReturnHeader> src = whole.header(sale);
    if (!src) {
        session_.dlg.zdthRequested.clear();
        return;
    }
    cxPage->setCurrentIndex(0);
    session_.dlg.zdthRequested = sale;
    saleId_ = src->id;
    setParty(src->party, src->partyName);
    fillHandlers();
    takeReturnSourceHeader(*src);
    // A bill chosen here dates the return today (the date step gives the
    // empty draft a number of today) and takes the first account; one handed
    // over at the activation keeps the date and account as they are.
    if (invoice) {
        dateCg->setDate(QDate::currentDate());
        comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
        tfpno->setText(src->invoiceNo);
        tfpje->setText(plainNumberText(src->invoiceAmount));
    }
    const int t = session_.settings.totalDecimals();
    tyfje->setText(QString::number(src->due, 'f', t));
    tsfje->setText(QString::number(src->paid, 'f', t));
    // Lines copied into this draft before from the same bill are not copied twice.
    jsn->setText(whole.copyLines(sale, djh(), docDate()));
    openGridViewData(djh());
    updateBottomJe();
    btnSeleKh->hide();
}

// ------------------------------------------------------------------ grids

SalesColumnRules TF_Xsth::columnRules() const
{
    SalesColumnRules r = SalesDocForm::columnRules();
    r.negatedDetail = true;
    // Every discount column and box of the return takes the price-column
    // rule: an empty cs_jhzk shows them.
    r.discount = r.queryDiscount;
    // The return's grids show the colour whatever the colour setting says.
    r.colour = true;
    return r;
}

std::vector<GridColumn> TF_Xsth::docViewColumns() const
{
    std::vector<GridColumn> c = SalesDocForm::docViewColumns();
    for (GridColumn& col : c)
        if (col.field == QLatin1String("th_note"))
            col.caption = QStringLiteral("备注 ");
    return c;
}

std::vector<GridColumn> TF_Xsth::entryColumns() const
{
    std::vector<GridColumn> c = SalesDocForm::entryColumns();
    for (GridColumn& col : c)
        col.editable = false;
    return c;
}

std::vector<GridColumn> TF_Xsth::pendingLineColumns() const
{
    const std::vector<GridColumn> shared = SalesDocForm::pendingLineColumns();
    std::vector<GridColumn> c;
    for (const char* field :
        { "g_sn", "g_name", "gg_name", "color_name", "dw_name", "th_cbj", "th_lsj", "th_dj", "th_dzl", "th_sl",
            "th_zcb", "th_je", "th_tax", "th_taxdj", "th_taxje", "th_zje", "g_xlh", "a_name", "th_bz" })
        for (const GridColumn& col : shared)
            if (col.field == QString::fromUtf8(field)) {
                c.push_back(col);
                c.back().editable = false;
            }
    return c;
}

std::vector<GridColumn> TF_Xsth::ledgerColumns() const
{
    SalesColumnRules r = columnRules();
    r.retail = false;
    const std::vector<GridColumn> shared = salesLedgerColumns(r);
    std::vector<GridColumn> c;
    for (const char* field : { "g_sn", "g_name", "gg_name", "color_name", "dw_name", "gl_cbj", "gl_dj", "gl_dzl",
             "gl_sl", "gl_zcb", "gl_je", "gl_tax", "gl_taxdj", "gl_taxje", "gl_zje", "g_xlh", "gl_bz", "a_name" })
        for (const GridColumn& col : shared)
            if (col.field == QString::fromUtf8(field))
                c.push_back(col);
    return c;
}

std::vector<GridColumn> TF_Xsth::summaryLineColumns() const
{
    SalesColumnRules r = columnRules();
    r.retail = false;
    return salesGoodsRowColumns(r);
}

// ------------------------------------------------------- dialogs and print

void TF_Xsth::configurePicker(DocPickerDialog* picker)
{
    // What is offered follows the return setting (cs_xt), not these boxes.
    picker->chkCk->hide();
    picker->chkGhs->hide();
    picker->setKindColumns([this](DocPickerDialog& p) { configureSalesReturnPicker(p, columnRules()); });
    // Enter in a goods list adds nothing; its staged list's menu offers
    // "删除全部" before "删除".
    picker->enterAddsFromList = false;
    picker->menuDeleteAllSecond = true;
}

bool TF_Xsth::openLineEditor(const LineEditorTarget& target)
{
    DocLineEditorDialog d(session_, kind(), target, QStringLiteral("商品信息(销售退货)"), this, prompt_);
    d.setObjectName(QStringLiteral("TF_Xsth_Sele"));
    const SalesColumnRules rules = columnRules();
    const bool fixed = !session_.settings.flag(QStringLiteral("cs_xgdj"));
    configureSalesEditor(d, rules, fixed, SalesSerialPage::Returned);
    // A fixed price stays fixed: typed into the price with tax, a price
    // would set the price from it, and the return would carry a sale price
    // the setting does not let the operator change.
    if (fixed && rules.sale)
        d.ttaxdj->setEnabled(false);
    // The retail price is a box of the return line (a line copied from a bill
    // keeps the bill's); no price after discount is shown.
    d.showRetailAndDiscounted(false, false);
    // The price in 元, the price with tax as "含税价："; a remark of 60
    // characters; two buttons only, 确定 and 退出.
    auto* yuan = new QLabel(QStringLiteral("元"), d.tgpjjj->parentWidget());
    yuan->setBuddy(d.tgpjjj);
    yuan->setVisible(d.tgpjjj->isVisibleTo(&d));
    d.tgpjjj->parentWidget()->layout()->addWidget(yuan);
    holdStated(d.tnote, 60);
    d.btnPic->hide();
    d.tgsj->setVisible(rules.retail);
    for (QLabel* l : d.findChildren<QLabel*>())
        if (l->buddy() == d.tgsj)
            l->setVisible(rules.retail);
    return runLineEditor(d, target);
}

// Viewing a saved return on the query tab leaves the current customer as it
// is. That slot is also the customer the entry tab's draft is saved under:
// taking the viewed return's customer into it would save the draft under a
// customer its box does not show.
ReportVariables TF_Xsth::draftVariables() const
{
    return xsth::draftPrintVariables(session_, headerInput(), numberBoxText(tyfje).toDouble(), paidAmount());
}

// ------------------------------------------------------------------- keys

bool TF_Xsth::extraKey(QKeyEvent* e)
{
    // F7, like F2, acts from every tab while neither customer list shows.
    if (!RzPanelKh->isVisible() && !(partyList && partyList->isVisible()) && e->key() == Qt::Key_F7) {
        btnZdthClick();
        return true;
    }
    return SalesDocForm::extraKey(e);
}

} // namespace kav
